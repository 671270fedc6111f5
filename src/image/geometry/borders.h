// Finding the black frame that a scanner leaves around a page, or the white margin around its print.
//
// Each side is scanned line by line from the edge inward. A line belongs to the border while no more than a percentage
// of its pixels is foreign to it: light in a black border, dark in a white one. Any other line is a *hole*. The scan
// bridges `maxHoles` holes in a row (a negative number stands for about a millimetre) and ends at the next.
//
// The result is the first line inside the last border line, so an image that is border throughout gives a reversed
// rectangle. Images of 1, 8 and 24 bits are searched; any other has no border. The searches throw `EIntOverflow` for an
// image without pixels.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/color.h"
#include "image/core/dib.h"
#include "image/geometry/side.h"
#include "image/measure/histogram.h"
#include "image/tone/line_sums.h"

namespace quorio {

TRect FindBlackBorder(const TDIB& image, double maxWhitePercent, int maxHoles);
TRect FindWhiteBorder(const TDIB& image, double maxBlackPercent, int maxHoles);

/// One edge of that rectangle.
int FindBlackBorder(const TDIB& image, Side side, double maxWhitePercent, int maxHoles);
int FindBlackBorderLeft(const TDIB& image, double maxWhitePercent, int maxHoles);
int FindBlackBorderTop(const TDIB& image, double maxWhitePercent, int maxHoles);
int FindBlackBorderRight(const TDIB& image, double maxWhitePercent, int maxHoles);
int FindBlackBorderBottom(const TDIB& image, double maxWhitePercent, int maxHoles);

/// The thickness of the black at one position of a side: the pixels of the black value from the edge inward.
int BlackRunFrom(const TDIB& image, Side side, int position);

// ---- The scan itself, for callers that choose the foreign pixels

/// The pixels whose level lies in a range: the stored value at 1 and 8 bits, the grey by `Mode` at 24 bits.
struct PixelClass {
    LevelRange Levels;
    TGrayConversionMode Mode = gcLuminanceSaturated;
};

/// The pixels of the class in a run of an image of 1, 8 or 24 bits; see image/tone/counters.h for runs and what they
/// throw. Another depth throws `EQuorvaleException` "Unsupported bit depth...".
int CountPixelsOfClass(const TDIB& image, const PixelClass& pixels, Axis axis, TPoint start, int length);

/// Half of Otsu's threshold, and at least 1. A scanner's frame is darker than this, while shaded paper is not.
int HalfThreshold(const THistoValues& histo);

/// One side, at any of the three depths; another throws as `CountPixelsOfClass` does.
int FindBorder(const TDIB& image, Side side, const PixelClass& foreign, int maxHoles, double maxPercent);

/// All sides. The foreign pixels have the `value`, or a level from `min` to `max`. These throw `EQuorvaleException`
/// "This operation requires N bit per pixel bitmap !" for another depth than the N that they name.
TRect FindBorder1Bit(const TDIB& image, int value, int maxHoles, double maxPercent);
TRect FindBorder8Bit(const TDIB& image, int min, int max, int maxHoles, double maxPercent);
TRect FindBorder24Bit(const TDIB& image, int min, int max, TGrayConversionMode mode, int maxHoles, double maxPercent);

/// The pixels from `min` to `max` in a whole column or row of an 8-bit, or 24-bit, image. They throw for another depth
/// as above, and "Invalid rect !" for a line that the image has not; an image without pixels has 0 in every line.
int CountVGrayPixelInRange(const TDIB& image, int x, int min, int max);
int CountHGrayPixelInRange(const TDIB& image, int y, int min, int max);
int CountVColorPixelInRange(const TDIB& image, int x, int min, int max, TGrayConversionMode mode);
int CountHColorPixelInRange(const TDIB& image, int y, int min, int max, TGrayConversionMode mode);

}  // namespace quorio
