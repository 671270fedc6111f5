// TIFF files, a page at a time.
//
// Black-and-white and grey pages are loaded with black at index 0, whichever way round the file stores them; pages
// with a colour map keep it, and everything else becomes 24-bit colour.
//
// The image changes only when a load succeeds. Data that cannot be read throws `ECodecError` (codecs/tiff.h), a page
// too large for an image `ELimitError`, and a stream passes on its own failures, `EOSError` for a file. A save to a
// file replaces it as base/files.h says, or appends in place, and throws `EOSError` when it cannot; the old pages then
// stay.

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/stream.h"
#include "image/core/dib.h"

namespace quorio::codecs {
class TiffReader;
}

namespace quorio {

enum class TTiffCompression : uint8_t {
    tcDefault,  ///< writing: Group 4 for 1 bit, PackBits for 4, none for 32, else JPEG. Reading: any unlisted one
    tcNone,
    tcPackbits,
    tcGroup3_1d,
    tcGroup3_2d,
    tcGroup4,
    tcZLib,
    tcJPEG,
    tcLZW,
    tcJPEG2000,  ///< not for TIFF, where it is written as `tcNone`
};
using enum TTiffCompression;

/// How a page is stored.
struct TiffStorage {
    TTiffCompression Compression = tcDefault;
    int RowsPerStrip = 0;  ///< below 1: the page is written as one strip
    std::string Author;    ///< kept in the Software tag
};

enum class SaveMode {
    Replace,  ///< start a new document
    Append,   ///< add a page to the document that is there, if any
};

/// Reads a page, counted from 0, and tells how it was stored. Throws `EQuorvaleException` "Old JPEG compression is not
/// supported!", and "The TIFF page has no usable colour map" for a palette page without one.
TiffStorage LoadTIFFFromStream(TDIB& image, Stream& stream, int page);

/// For a run of pages: a reader that stays open need not follow the chain from its start for each of them. The page
/// becomes the reader's selected one.
TiffStorage LoadTIFFPage(TDIB& image, codecs::TiffReader& reader, int page);

int CountTIFFPages(Stream& stream);

/// The fax compressions take only 1-bit images, and JPEG only those of 8 bits or more: another throws
/// `EQuorvaleException` "This TIFF compression does not suit a N-bit image". An image without pixels throws "The image
/// is empty". After a failure the stream or file is as it was before; after success the stream is at its end.
void SaveTIFFToStream(const TDIB& image, Stream& stream, SaveMode mode, const TiffStorage& storage);
void SaveTIFFToFile(const TDIB& image, const std::string& fileName, SaveMode mode, const TiffStorage& storage);

/// Adds a page in place to the pages of a file. `sync` puts what was written on the disk: the new page before the chain
/// leads to it, the link to it before the append succeeds, and after a failure the old chain before the file is cut
/// back to its old length. So a crash at any moment leaves the old pages readable. Throws as `SaveTIFFToStream`, and
/// passes on what `sync` throws; the file is then cut back as after any failure.
void AppendTIFFPage(const TDIB& image, Stream& file, const TiffStorage& storage, const std::function<void()>& sync);

}  // namespace quorio
