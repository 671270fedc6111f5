// How an image meets the codecs: as rows that they decode into, and as rows that they can write.
//
// JPEG, JPEG 2000 and our TIFF pages carry no colour table, and no format but BMP takes 15- or 16-bit pixels. An image
// whose bytes would be misread is therefore written from a copy that holds its grey levels or its colours.
//
// Rows that are the image's own are borrowed: they last until the image gets other pixel memory, and must not outlive
// it.
//
// The loads and saves of GIF, JPEG, JPEG 2000 and PNG files share one contract. The image changes only when a
// load succeeds. A load reads the rest of the stream, and throws the codec's `ECodecError` for data that it cannot read
// and what the image's constructor throws for the picture's size; a stream passes on its own failures, `EOSError` for
// a file. A save throws `EQuorvaleException` "The image is empty" for an image without pixels, and the codec's
// `ECodecError` for a picture that it cannot write. A save to a file replaces it as base/files.h says, and throws
// `EOSError` when it cannot; the old file then stays.

#pragma once

#include <span>
#include <vector>

#include "codecs/pixel_rows.h"
#include "image/core/dib.h"

namespace quorio {

/// The image's own rows; not for 15 and 16 bits, which throw `EQuorvaleException` "Unsupported bit depth...". Rows to
/// be written from also throw "The image is empty" for an image without pixels.
codecs::PixelRows RowsOf(TDIB& image);
codecs::ConstPixelRows RowsOf(const TDIB& image);

/// An image to decode into. Its colour table starts with `palette`. A resolution too large for a header becomes 0,
/// but one too far below 0 throws `EIntOverflow`. Throws as the image's constructor for a size that no image can have.
TDIB NewImageFor(int width, int height, codecs::PixelLayout layout, codecs::Dpi resolution,
                 std::span<const codecs::PaletteColour> palette = {});

std::vector<codecs::PaletteColour> PaletteOf(const TDIB& image);
codecs::Dpi ResolutionOf(const TDIB& image);

/// Whether entry 0 of a 1-bit image is the brighter one.
bool IsWhiteFirst(const TDIB& image);

/// The image as 24-bit colours, or as the 8-bit indices into its colour table.
TDIB TrueColorCopy(const TDIB& image);
TDIB ByteIndexCopy(const TDIB& image);

/// Rows that show the picture without a colour table: bits, grey levels or 24-bit colours. They are the image's own
/// where those will do, so the image must outlive this object and keep its pixel memory; a copy is owned by the
/// object. Throws as `RowsOf` for an image without pixels.
class PlainRows {
public:
    explicit PlainRows(const TDIB& image);

    const codecs::ConstPixelRows& Rows() const { return FRows; }

private:
    TDIB FCopy;
    codecs::ConstPixelRows FRows;
};

}  // namespace quorio
