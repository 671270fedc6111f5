// Black and white by one threshold for the whole image.
//
// A byte above the threshold takes `hiVal`, any other `loVal`. With `convert1Bit` the image then becomes 1-bit, white
// where the byte is 128 or more. An image that is not 8-bit is first made 8-bit grey, and stays so; a 1-bit image is
// left alone, and a 15-bit one throws `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !". An
// image without pixels throws `EIntOverflow`, unless it has 1 bit. An 8-bit image is compared by its indices, whatever
// its colour table.

#pragma once

#include <cstdint>

#include "image/core/dib.h"

namespace quorio {

/// See image/measure/threshold_selectors.h. `tmOtsuSafe` keeps to the middle half of the levels.
enum class TThresholdMethod { tmOtsu, tmLloyd, tmRidCal, tmUniErr, tmSigma, tmFBC, tmMinMax, tmOtsuSafe };
using enum TThresholdMethod;

void Threshold(TDIB& image, uint8_t value, bool convert1Bit = true, uint8_t loVal = 0, uint8_t hiVal = 255);

/// The same, but a 24-bit pixel is above the threshold when any of its channels is, which drops coloured ink.
void ThresholdRGB(TDIB& image, uint8_t value, bool convert1Bit = true, uint8_t loVal = 0, uint8_t hiVal = 255);

/// Changes only the colour table, and the other way round: an entry whose blue is above `value` becomes grey `loVal`.
void ThresholdPalette(TDIB& image, uint8_t value, uint8_t loVal, uint8_t hiVal);

/// The method's threshold, kept between `minT` and `maxT` (`minT` is tested first); 127 for a 1-bit image. To measure,
/// it makes an image of any other depth 8-bit grey in place, as `SetPixelFormat` does, and leaves it so.
uint8_t CalcAutoThreshold(TDIB& image, TThresholdMethod method, uint8_t minT = 0, uint8_t maxT = 255);

/// The same for an area of an 8-bit image, which throws `EQuorvaleException` "Invalid rect !" when it reaches outside.
/// `tmUniErr` throws as `UniformErrorThreshold` does.
uint8_t CalcAreaThreshold(const TDIB& image, const TRect& area, TThresholdMethod method, uint8_t minT, uint8_t maxT);

/// Applies that threshold and returns it.
int AutoThreshold(TDIB& image, TThresholdMethod method, uint8_t minT = 0, uint8_t maxT = 255, bool convert1Bit = true,
                  uint8_t loVal = 0, uint8_t hiVal = 255);

/// The level at which as much paper is mistaken for ink as ink for paper (Dunn, Harwood and Davis), estimated from the
/// 2 x 2 blocks in an area of an 8-bit image. Throws `EInvalidOp` when the area holds no whole block, and
/// `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for another depth or "Invalid rect !" for
/// an area that reaches outside.
int UniformErrorThreshold(const TDIB& image, const TRect& area);

}  // namespace quorio
