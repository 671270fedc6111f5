// Black and white by more than one global level: a level for each tile of the page, or one level after the clearest
// pixels have pulled their neighbours along. A 1-bit image stays as it is; any other becomes 8-bit first, as `MakeGrey`
// makes it and with what it throws.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include <cstdint>

#include "image/tone/binary_output.h"
#include "image/tone/threshold.h"

namespace quorio {

/// Finds the method's level for each tile, widened by `overlapPercent` on each side and kept from `minT` to `maxT`,
/// and interpolates between the tiles' centres. Throws `ERangeError` for a negative count of tiles, and `EZeroDivide`
/// or `EInvalidOp` for none, before anything changes.
void MultiThreshold(TDIB& image, TThresholdMethod method, int columns, int rows, double overlapPercent,
                    uint8_t minT = 0, uint8_t maxT = 255, BinaryOutput output = {});

/// From the most extreme pixels to the middle greys, each hands what it lacks of being typical ink or paper to its
/// undecided neighbours. Then the image is split at `level`.
void ThresholdSpreadingError(TDIB& image, uint8_t level, int windowSize, BinaryOutput output = {});

/// The same spreading, but the image stays grey; gives the sum of the changes. Typical is each side's mean grey for
/// `useMeanValue`, else its mean distance from `level`; `correctWithVariance` moves it inwards by a standard deviation.
int64_t SpreadThresholdError(TDIB& image, uint8_t level, int windowW, int windowH, bool useMeanValue,
                             bool correctWithVariance);

}  // namespace quorio
