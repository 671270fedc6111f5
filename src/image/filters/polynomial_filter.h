// Smoothing that keeps peaks and slopes better than a mean does (the filter of Savitzky and Golay): each pixel becomes
// the value, at its own place, of the polynomial that best fits its neighbours; first along rows, then along columns.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// For an 8-bit image. Throws `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for another
/// depth, `EIntOverflow` for an image without pixels, and `ERangeError` "The window does not suit a polynomial of that
/// degree" unless both windows are longer than the degree, at most 15, and stay below 2^31 when raised to it.
void PolyFilter(TDIB& image, int width, int height, int degree);

}  // namespace quorio
