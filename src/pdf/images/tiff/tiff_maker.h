// Puts a minimal TIFF file, of one page and one strip, around data that is coded already.
// This is how the fax images of a document are handed out without being decoded. Data of 4 GiB or more, which a
// plain TIFF file cannot point past, throws `EIntOverflow`.

#pragma once

#include <string>

#include "base/stream.h"
#include "pdf/images/tiff/tiff_page.h"

namespace quorio::pdf {

/// Describes a 1-bit page.
struct TPDFTIFFMaker {
    std::string Source;  ///< the coded rows
    int Width = 0;
    int Height = 0;
    TTIFFCompression Compression = TTIFFCompression::ttUnknown;  ///< one of the fax codings, or LZW
    bool Reversed = false;                                       ///< black is zero
    int HorizontalDPI = 96;                                      ///< written only when both are above 0
    int VerticalDPI = 96;
    bool EncodedByteAlign = false;  ///< only Group 3 can say so

    std::string WriteTIFFToString() const;

    /// Writes from position 0, and passes on what the stream throws.
    void WriteTIFFToStream(Stream& stream) const;
};

/// A file of the page's first strip, which is taken to be Group 4 with white at zero and 96 dots per inch.
std::string MakeGroup4TIFF(const TTIFFPage& page);

/// Enough set bits for a row of `width` pixels. As Group 4 data, it is that many white rows.
std::string MakeWhiteRow(int width);

}  // namespace quorio::pdf
