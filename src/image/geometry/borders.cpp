/*
 * Finds where a dark or light border ends by counting, line by line, the pixels that do not belong
 * to it. The black and white searches first derive a `PixelClass` of foreign pixels from the
 * image, while the searches named by depth take it from their arguments. Both hand it to
 * `FindBorder`, which scans one side, and `CountPixelsOfClass` picks the counter for the depth and
 * direction. The sides are scanned independently of each other.
 */
#include "image/geometry/borders.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/ink_search.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/counters.h"

namespace quorio {
namespace {

int CountInLine(const TDIB& image, const PixelClass& pixels, Axis axis, int line) {
    return CountPixelsOfClass(image, pixels, axis, PointOn(axis, line, 0), LineLength(image, axis));
}

// The check belongs here because `CountInLine` accepts all three depths and would count an image
// of the wrong one without complaint.
int CountInLineAs(TPixelFormat format, const TDIB& image, const PixelClass& pixels, Axis axis, int line) {
    RequireFormat(image, format);
    return CountInLine(image, pixels, axis, line);
}

TRect FindAllSides(const TDIB& image, const PixelClass& foreign, int maxHoles, double maxPercent) {
    return RectOfSides([&](Side side) { return FindBorder(image, side, foreign, maxHoles, maxPercent); });
}

PixelClass OfValue(int value) {
    return {{value, value}};
}

/// All but the levels below the half threshold or, without `lowEnd`, all but as many of the highest levels.
PixelClass AllButExtreme(const TDIB& image, bool lowEnd) {
    // The histogram uses the grey mode that `PixelClass` has by default, so the threshold and the
    // later counts measure the same grey. A half threshold of 50 makes the class 50 to 255 or,
    // without `lowEnd`, 0 to 205.
    const int half = HalfThreshold(CalcHisto(image, kWholeImage, gcLuminanceSaturated));
    return {lowEnd ? LevelRange{half, kWhiteLevel} : LevelRange{0, kWhiteLevel - half}};
}

PixelClass ForeignToBlack(const TDIB& image) {
    if (image.PixelFormat() == pf1bit) return OfValue(image.GetWhiteValue());
    return AllButExtreme(image, image.PixelFormat() == pf24bit || image.GetWhiteValue() == kWhiteLevel);
}

// With black stored as 0 the white lies at the high end, so the foreign levels are the lower ones;
// another black value turns the range round.
PixelClass ForeignToWhite(const TDIB& image) {
    if (image.PixelFormat() == pf1bit) return OfValue(image.GetBlackValue());
    return AllButExtreme(image, image.GetBlackValue() != 0);
}

}  // namespace

TRect FindBlackBorder(const TDIB& image, double maxWhitePercent, int maxHoles) {
    const TRect whole = image.ImageRect();
    return IsMonoGrayOrColor(image) ? FindAllSides(image, ForeignToBlack(image), maxHoles, maxWhitePercent) : whole;
}

TRect FindWhiteBorder(const TDIB& image, double maxBlackPercent, int maxHoles) {
    const TRect whole = image.ImageRect();
    return IsMonoGrayOrColor(image) ? FindAllSides(image, ForeignToWhite(image), maxHoles, maxBlackPercent) : whole;
}

// At 8 and 24 bits each call takes a histogram of its own, whereas the overload for the whole
// rectangle needs one for all four sides.
int FindBlackBorder(const TDIB& image, Side side, double maxWhitePercent, int maxHoles) {
    const int edge = EdgeOf(image.ImageRect(), side);
    return IsMonoGrayOrColor(image) ? FindBorder(image, side, ForeignToBlack(image), maxHoles, maxWhitePercent) : edge;
}

int FindBlackBorderLeft(const TDIB& image, double maxWhitePercent, int maxHoles) {
    return FindBlackBorder(image, Side::Left, maxWhitePercent, maxHoles);
}

int FindBlackBorderTop(const TDIB& image, double maxWhitePercent, int maxHoles) {
    return FindBlackBorder(image, Side::Top, maxWhitePercent, maxHoles);
}

int FindBlackBorderRight(const TDIB& image, double maxWhitePercent, int maxHoles) {
    return FindBlackBorder(image, Side::Right, maxWhitePercent, maxHoles);
}

int FindBlackBorderBottom(const TDIB& image, double maxWhitePercent, int maxHoles) {
    return FindBlackBorder(image, Side::Bottom, maxWhitePercent, maxHoles);
}

int BlackRunFrom(const TDIB& image, Side side, int position) {
    const TPoint start = PointAtDepth(image, side, position, 0);
    // One pixel inward: (1, 0) from the left side, (0, -1) from the bottom.
    const TPoint step = PointOn(AxisOf(side), Inward(side), 0);
    return CountBlackPixelsLine(image, start.X, start.Y, step.X, step.Y);
}

int CountPixelsOfClass(const TDIB& image, const PixelClass& pixels, Axis axis, TPoint start, int length) {
    RequireMonoGrayOrColor(image);
    // A range wholly outside the levels must be turned away before the clamp, which would make 300
    // to 400 into 255 to 255 and count white pixels. One that is partly outside is cut, so -20 to
    // 90 counts as 0 to 90. The run itself goes unchecked on this return.
    if (pixels.Levels.Low > kWhiteLevel || pixels.Levels.High < 0) return 0;
    const uint8_t low = ClampToByte(pixels.Levels.Low);
    const uint8_t high = ClampToByte(pixels.Levels.High);
    const bool isRow = axis == Axis::Horizontal;
    // Only the lower bound reaches the 1-bit counters, so a class for such an image has to be a
    // single value.
    if (image.PixelFormat() == pf1bit)
        return (isRow ? CountHPixelSegment1Bit : CountVPixelSegment1Bit)(image, start.X, start.Y, length, low);
    if (image.PixelFormat() == pf8bit) {
        const auto count = isRow ? CountHPixelSegmentInRange8Bit : CountVPixelSegmentInRange8Bit;
        return count(image, start.X, start.Y, length, low, high);
    }
    const auto count = isRow ? CountHPixelSegmentInRange24Bit : CountVPixelSegmentInRange24Bit;
    return count(image, start.X, start.Y, length, low, high, pixels.Mode);
}

int HalfThreshold(const THistoValues& histo) {
    // A page of pure black and white has the threshold 0, and nothing would be darker than that.
    return std::max(RoundedQuotient(OtsuThreshold(histo), 2), 1);
}

int FindBorder(const TDIB& image, Side side, const PixelClass& foreign, int maxHoles, double maxPercent) {
    RequirePixels(image);
    const Axis axis = AxisOf(side);
    const int tolerance = Round(LineLength(image, axis) * maxPercent / 100);
    if (maxHoles < 0) maxHoles = Round(DepthResolution(image, side) / kRoughMillimetresPerInch);

    int thickness = 0;
    // `depth - thickness` is the number of holes since the last border line. With `maxHoles` 2 and
    // two border lines, two holes, a border line and then only holes, the line at depth 4 is still
    // examined and raises `thickness` to 5; the scan stops at depth 8, and the trailing holes are
    // not part of the border.
    for (int depth = 0; depth < LineCount(image, axis) && depth - thickness <= maxHoles; ++depth) {
        if (CountInLine(image, foreign, axis, LineAtDepth(image, side, depth)) <= tolerance) thickness = depth + 1;
    }
    return LineAtDepth(image, side, thickness);
}

// Any `value` other than 1 is searched as 0.
TRect FindBorder1Bit(const TDIB& image, int value, int maxHoles, double maxPercent) {
    RequireFormat(image, pf1bit);
    return FindAllSides(image, OfValue(value == 1 ? 1 : 0), maxHoles, maxPercent);
}

TRect FindBorder8Bit(const TDIB& image, int min, int max, int maxHoles, double maxPercent) {
    RequireFormat(image, pf8bit);
    return FindAllSides(image, {{min, max}}, maxHoles, maxPercent);
}

TRect FindBorder24Bit(const TDIB& image, int min, int max, TGrayConversionMode mode, int maxHoles, double maxPercent) {
    RequireFormat(image, pf24bit);
    return FindAllSides(image, {{min, max}, mode}, maxHoles, maxPercent);
}

int CountVGrayPixelInRange(const TDIB& image, int x, int min, int max) {
    return CountInLineAs(pf8bit, image, {{min, max}}, Axis::Vertical, x);
}

int CountHGrayPixelInRange(const TDIB& image, int y, int min, int max) {
    return CountInLineAs(pf8bit, image, {{min, max}}, Axis::Horizontal, y);
}

int CountVColorPixelInRange(const TDIB& image, int x, int min, int max, TGrayConversionMode mode) {
    return CountInLineAs(pf24bit, image, {{min, max}, mode}, Axis::Vertical, x);
}

int CountHColorPixelInRange(const TDIB& image, int y, int min, int max, TGrayConversionMode mode) {
    return CountInLineAs(pf24bit, image, {{min, max}, mode}, Axis::Horizontal, y);
}

}  // namespace quorio
