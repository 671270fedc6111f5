// Decodes the strips of a TIFF page into a bitmap, for the pages that PDF cannot take as they are because they have
// more samples than colours.
//
// One sample of 1 or 8 bits gives a bitmap of that depth. Of 8-bit colour samples, RGB gives 24 bits, and CMYK gives 32
// with the bytes black, yellow, magenta, cyan; further samples are dropped. What a strip lacks comes out as set bits.

#pragma once

#include <optional>

#include "pdf/images/tiff/tiff_page.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

/// For uncompressed strips and for LZW strips. Nothing for tiles, for any other samples, and for an impossible size.
/// An LZW strip that decodes to more than a stream may hold throws `ELimitError`.
std::optional<platform::TBitmap> SimpleExtract(const TTIFFPage& page);
std::optional<platform::TBitmap> CompDecode(const TTIFFPage& page);

}  // namespace quorio::pdf
