/*
 * Counts pixels along one row or column, and through `CreateXHistBlack` over a rectangle. The
 * public counters for a run turn their arguments into an axis, a start and a range or bit value,
 * and hand these to one of three private counters: one reads single bits, one stored bytes, one
 * the greys worked out from colours. Taking the axis as an argument lets the horizontal and
 * vertical forms share that code. Nothing is kept between calls, and the image is changed only by
 * the last two functions, which set bits or write a test pattern.
 */
#include "image/tone/counters.h"

#include <numeric>

#include "image/core/bit_runs.h"
#include "image/core/pixel_maps.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/tone/line_sums.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

using enum Axis;

// A column has its bits in separate rows, so they are tested one at a time. A row is counted in
// one call for its set bits, and the clear ones are the rest: 7 set bits in a run of 20 leave 13
// clear.
int CountBits(const TDIB& image, Axis axis, TPoint start, int length, bool ones) {
    if (axis == Vertical) {
        // The horizontal path has no such check, so a caller that needs exactly 1 bit there must
        // make it itself.
        RequireFormat(image, pf1bit);
        return SumRun<int>(image, 1, axis, start, length, [ones](const uint8_t* row, size_t x) {
            return (PixelRow<1, const uint8_t>{row}.Get(static_cast<int>(x)) != 0) == ones;
        });
    }
    // This has to come before the row is fetched and before the subtraction, which would turn a
    // negative length into a negative count.
    if (IsEmptyInclusive(RunArea(image, axis, start, length))) return 0;
    const int setBits = CountSetBits(image.Row(start.Y), start.X, length);
    return ones ? setBits : length - setBits;
}

int CountBytes(const TDIB& image, Axis axis, TPoint start, int length, LevelRange range) {
    return SumRun<int>(image, 8, axis, start, length,
                       [range](const uint8_t* row, size_t x) { return range.Contains(row[x]); });
}

// An unknown mode is never passed to `ColorToGray`. The run still goes through `SumRun`, and each
// pixel adds 0.
int CountColors(const TDIB& image, Axis axis, TPoint start, int length, LevelRange range, TGrayConversionMode mode) {
    const bool isKnownMode = mode >= gcAverage && mode <= gcBlueComponent;
    return SumRun<int>(image, 24, axis, start, length, [=](const uint8_t* row, size_t x) {
        return isKnownMode && range.Contains(ColorToGray(ColorAt(row, x), mode));
    });
}

// A threshold of 128 gives 0 to 127. One of 0 gives 0 to -1, which holds no level; this relies on
// the bounds being wider than a byte, where -1 would wrap to 255.
constexpr LevelRange Under(int threshold) {
    return {0, threshold - 1};
}

}  // namespace

int CountBlackPixelSegment(const TDIB& image, Axis axis, TPoint start, int length) {
    switch (image.PixelFormat()) {
        // Which bit value means black depends on the image, so it is asked for here and not
        // assumed to be 0.
        case pf1bit: return CountBits(image, axis, start, length, image.GetBlackValue() != 0);
        case pf8bit: return CountBytes(image, axis, start, length, kDarkLevels);
        case pf24bit: return CountColors(image, axis, start, length, kDarkLevels, gcAverage);
        default: ThrowUnsupportedDepth();
    }
}

int CountHBlackPixelSegment(const TDIB& image, int x, int y, int width) {
    return CountBlackPixelSegment(image, Horizontal, {x, y}, width);
}

int CountVBlackPixelSegment(const TDIB& image, int x, int y, int height) {
    return CountBlackPixelSegment(image, Vertical, {x, y}, height);
}

int CountHOnePixel1Bit(const TDIB& image, int y) {
    // `CountBits` checks the format for columns only, so the row counter checks here;
    // `CountVOnePixel1Bit` can do without.
    RequireFormat(image, pf1bit);
    return CountHPixelSegment1Bit(image, 0, y, image.Width(), 1);
}

int CountVOnePixel1Bit(const TDIB& image, int x) {
    return CountVPixelSegment1Bit(image, x, 0, image.Height(), 1);
}

int CountHOnePixel8Bit(const TDIB& image, int y, uint8_t threshold) {
    // The byte counter also takes deeper images, where `Width()` bytes would cover just part of
    // the row.
    RequireFormat(image, pf8bit);
    // The range includes its end, so a threshold of 100 counts the bytes 0 to 100, while the
    // "under" counters stop at 99.
    return CountHPixelSegmentInRange8Bit(image, 0, y, image.Width(), 0, threshold);
}

int CountHPixelSegment1Bit(const TDIB& image, int x, int y, int width, uint8_t color) {
    return CountBits(image, Horizontal, {x, y}, width, color != 0);
}

int CountVPixelSegment1Bit(const TDIB& image, int x, int y, int height, uint8_t color) {
    return CountBits(image, Vertical, {x, y}, height, color != 0);
}

int CountHPixelSegmentInRange8Bit(const TDIB& image, int x, int y, int width, uint8_t colorStart, uint8_t colorEnd) {
    return CountBytes(image, Horizontal, {x, y}, width, {colorStart, colorEnd});
}

int CountVPixelSegmentInRange8Bit(const TDIB& image, int x, int y, int height, uint8_t colorStart, uint8_t colorEnd) {
    return CountBytes(image, Vertical, {x, y}, height, {colorStart, colorEnd});
}

int CountHPixelSegmentUnderThreshold8Bit(const TDIB& image, int x, int y, int width, uint8_t threshold) {
    return CountBytes(image, Horizontal, {x, y}, width, Under(threshold));
}

int CountVPixelSegmentUnderThreshold8Bit(const TDIB& image, int x, int y, int height, uint8_t threshold) {
    return CountBytes(image, Vertical, {x, y}, height, Under(threshold));
}

int CountHPixelSegmentInRange24Bit(const TDIB& image, int x, int y, int width, uint8_t colorStart, uint8_t colorEnd,
                                   TGrayConversionMode mode) {
    return CountColors(image, Horizontal, {x, y}, width, {colorStart, colorEnd}, mode);
}

int CountVPixelSegmentInRange24Bit(const TDIB& image, int x, int y, int height, uint8_t colorStart, uint8_t colorEnd,
                                   TGrayConversionMode mode) {
    return CountColors(image, Vertical, {x, y}, height, {colorStart, colorEnd}, mode);
}

int CountHPixelSegmentUnderThreshold24Bit(const TDIB& image, int x, int y, int width, uint8_t threshold,
                                          TGrayConversionMode mode) {
    return CountColors(image, Horizontal, {x, y}, width, Under(threshold), mode);
}

int CountVPixelSegmentUnderThreshold24Bit(const TDIB& image, int x, int y, int height, uint8_t threshold,
                                          TGrayConversionMode mode) {
    return CountColors(image, Vertical, {x, y}, height, Under(threshold), mode);
}

int CountBlackPixels(const TDIB& image, const TRect& rect) {
    RequireMonoGrayOrColor(image);
    const std::vector<int> rows = CreateXHistBlack(image, rect, /*thresholded=*/true);
    // `std::accumulate` adds in the type of its start value, so the 64-bit zero keeps the sum from
    // overflowing an `int` before it is narrowed.
    return Narrow<int>(std::accumulate(rows.begin(), rows.end(), int64_t{0}));
}

double CountBlackPixelsPercentage(const TDIB& image, const TRect& rect) {
    // Counting comes first, so an unsupported depth throws even when the rectangle is empty.
    const int count = CountBlackPixels(image, rect);
    // An empty rectangle gives 0 instead of a division by its area. The cast avoids an integer
    // division, which would make nearly every share 0: 50 of 200 pixels give 25.
    return IsEmptyInclusive(rect) ? 0 : count / static_cast<double>(RectArea(rect)) * 100;
}

void SetHOnePixelSegment(TDIB& image, int x, int y, int width) {
    // The run is checked before `Row(y)` is touched, so an empty one writes nothing.
    if (!IsEmptyInclusive(RunArea(image, Horizontal, {x, y}, width))) FillBits(image.Row(y), x, width, 0xFF);
}

void TestPatternBytes(TDIB& image) {
    for (int y = 0; y < image.Height(); ++y) {
        const MutableByteSpan row = image.RowBytes(y);
        // Adding `y` shifts the pattern by one byte per row: row 0 begins 255, 0 and row 1 begins
        // 0, 255. It alternates by bytes, not by pixels, whatever the depth.
        for (size_t i = 0; i < row.size(); ++i) row[i] = (i + y) % 2 == 0 ? 0xFF : 0x00;
    }
}

}  // namespace quorio
