// The box around the ink in a rectangle.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Ignores specks up to `maxNoiseH` wide and `maxNoiseV` high that lie apart from the rest. Gives (0, 0, 0, 0) when
/// nothing is left, or when the image has no more than one row or column of the rectangle. For 1, 8 and 24 bits;
/// another depth throws `EQuorvaleException` "Unsupported bit depth...", and an image without pixels `EIntOverflow`.
TRect FindBoundBox(const TDIB& image, const TRect& rect, int maxNoiseH, int maxNoiseV);

}  // namespace quorio
