// Registration: by how much a scanned form is displaced against its reference.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Matches the projections (image/tone/projections.h) of a 1-bit image with the target's, each axis by itself. The
/// result and the ranges, which go to either side, count projection entries, not pixels; a negative range is a tenth of
/// the entries. A positive offset means that the image has the target's content further right, or down. An image of
/// another depth throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !", and projections
/// without entries `EZeroDivide` or `EInvalidOp`.
TPoint FindOffsetProjections(const TDIB& image, const TDIB& target, int xRange, int yRange, double horzStep,
                             double vertStep);

/// For 8-bit images: the placement of the target, within half of each range, with the least mean difference where the
/// two overlap. `correlationCoefficient` becomes 100 less that difference in percent. An image of fewer bits throws
/// `EQuorvaleException` "Unsupported bit depth...", and one without pixels `EIntOverflow`; the coefficient then stays.
TPoint FindCorrelationOffset(const TDIB& image, const TDIB& target, int xRange, int yRange,
                             int& correlationCoefficient);

/// For 1-bit images: where most pixels agree. For a target of the image's size that is the shift to give the *image*,
/// within half of each range. For a smaller one it is its placement, anywhere. A larger one throws `EIntOverflow`, as
/// does an image without pixels, and another depth `EQuorvaleException` "This operation requires 1 bit per pixel
/// bitmap !".
TPoint FindOffsetXor(const TDIB& image, const TDIB& target, int xRange, int yRange);

}  // namespace quorio
