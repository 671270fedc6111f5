// Stores the pixels of a bitmap as a PDF image. Two colours and plain grey keep their depth; all else becomes RGB.

#pragma once

#include "pdf/images/image_xobject.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

struct TTIFFPage;

struct BitmapImport {
    /// Where the pixels came from, read during the call; it then says what they mean, not the palette. Null for a
    /// picture that is not a TIFF page.
    const TTIFFPage* Page = nullptr;
    bool Deflate = false;
    bool AllowJPEG = false;     ///< for RGB pictures above 64 pixels a side
    bool FromMetafile = false;  ///< up to 256 true colours are indexed, and one bit is always inverted
};

/// A picture that becomes JPEG throws `codecs::ECodecError` for a side beyond 65500 pixels, and a palette picture
/// `ELimitError` where it would be too large once widened to 24 bits for it.
ImageXObject DescribeBitmap(const platform::TBitmap& bitmap, const BitmapImport& import);

}  // namespace quorio::pdf
