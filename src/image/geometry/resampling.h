// Turning by any angle, doubling, and fitting into another image. All work at any depth and keep the resolution.
//
// Means are taken of each channel at 24 and 32 bits, and of the pixel values otherwise. `Rotate` throws `EIntOverflow`
// for an image without pixels, and `ScaleAndCenterTo` for a target without them. A result larger than any image can be
// (a turn with `canResize`, a doubling) throws `ELimitError` as the image's constructor does, and leaves the image as
// it was.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Turns the image about its centre, clockwise for positive `degrees`, by the nearest pixel. With `canResize` it takes
/// the size of the turned picture; otherwise the corners are lost. What is uncovered takes the pixel value
/// `background`.
void Rotate(TDIB& image, double degrees, bool canResize, int background);

/// Doubles the width and the height, whatever the multiplier. New pixels are the means of their neighbours, with white
/// beyond the image. An image without a bitmap at all throws `EQuorvaleException` "DIB Duplicate error !".
void MultiplyResolution(TDIB& image, int multiplier);

/// Blanks `target` and draws the rectangle, cut to the image, as large as fits into its middle. The means are of the
/// image's pixel values and go into the target unconverted, so a target of another depth gets values that mean
/// nothing there.
void ScaleAndCenterTo(const TDIB& image, const TRect& sourceRect, TDIB& target);

}  // namespace quorio
