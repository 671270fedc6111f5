// Summed-area tables. Each pixel value of such an image is the sum over the rectangle from (0, 0) to that pixel, so the
// sum over any rectangle takes four look-ups.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The counts of black pixels of an image of any depth, as a 32-bit image.
TDIB GetIntegralImage(const TDIB& image);

/// The black pixels that the source of `integral` has in the area, which is cut to the image.
int CountPixelsAsIntegralImage(const TDIB& integral, const TRect& area);

/// The sums of an 8-bit image's values, or of their squares, as a 24-bit image without resolution. They wrap at 2^24;
/// the sum over a rectangle is still exact if it is below that. Both throw `EQuorvaleException` "This operation
/// requires 8 bit per pixel bitmap !" for another depth.
TDIB GetRunningSum(const TDIB& image);
TDIB GetRunningSum2(const TDIB& image);

}  // namespace quorio
