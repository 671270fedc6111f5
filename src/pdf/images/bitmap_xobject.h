// Stores the pixels of a bitmap as a PDF image. Two colours and plain grey keep their depth; all else becomes RGB.

#pragma once

#include "pdf/images/image_xobject.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

struct TTIFFPage;

struct BitmapImport {
    const TTIFFPage* Page = nullptr;  ///< where the pixels came from; it then says what they mean, not the palette
    bool Deflate = false;
    bool AllowJPEG = false;     ///< for RGB pictures above 64 pixels a side
    bool FromMetafile = false;  ///< up to 256 true colours are indexed, and one bit is always inverted
};

ImageXObject DescribeBitmap(const platform::TBitmap& bitmap, const BitmapImport& import);

}  // namespace quorio::pdf
