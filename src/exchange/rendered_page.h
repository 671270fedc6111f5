// From the bitmap that a page was rendered on to the image that the host receives, in one go; see page_reduction.h
// for a page that comes band by band.

#pragma once

#include "image/core/dib.h"
#include "platform/graphics/bitmap.h"

namespace quorio {

/// Both take a 32-bit bitmap, and throw `ERangeError` "A band of rows does not fit the page that is being reduced" for
/// another. This one gives a 24-bit image.
TDIB TrueColorImage(const platform::TBitmap& page);

/// 1 bit for a page that looks black and white, 8 bits for a grey one, and 24 bits for a coloured or an empty one.
TDIB ReducedImage(const platform::TBitmap& page);

}  // namespace quorio
