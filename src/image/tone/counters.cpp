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

struct Run {
    Axis Direction;
    TPoint Start;
    int Length;
};

/// Whether the run has any pixels; throws when one of them is outside the image.
bool HasPixels(const TDIB& image, const Run& run) {
    if (run.Length <= 0) return false;
    const auto [x, y] = run.Start;
    const TPoint step = PointOn(run.Direction, 0, run.Length - 1);
    RequireInside(image, {x, y, TruncSaturated(1.0 * x + step.X), TruncSaturated(1.0 * y + step.Y)});
    return true;
}

template <class Test>
int CountRun(const TDIB& image, int bits, const Run& run, Test matches) {
    RequireDepthOfAtLeast(image, bits);
    if (!HasPixels(image, run)) return 0;
    const auto [x, y] = run.Start;
    int count = 0;
    if (run.Direction == Horizontal) {
        for (int i = 0; i < run.Length; ++i) count += matches(image.Row(y), x + i);
    } else {
        for (int i = 0; i < run.Length; ++i) count += matches(image.Row(y + i), x);
    }
    return count;
}

int CountBits(const TDIB& image, const Run& run, bool ones) {
    if (run.Direction == Vertical) {
        RequireFormat(image, pf1bit);
        return CountRun(image, 1, run, [ones](const uint8_t* row, int x) {
            return (PixelRow<1, const uint8_t>{row}.Get(x) != 0) == ones;
        });
    }
    if (!HasPixels(image, run)) return 0;
    const int setBits = CountSetBits(image.Row(run.Start.Y), run.Start.X, run.Length);
    return ones ? setBits : run.Length - setBits;
}

int CountBytes(const TDIB& image, const Run& run, LevelRange range) {
    return CountRun(image, 8, run, [range](const uint8_t* row, int x) { return range.Contains(row[x]); });
}

int CountColors(const TDIB& image, const Run& run, LevelRange range, TGrayConversionMode mode) {
    const bool isKnownMode = mode >= gcAverage && mode <= gcBlueComponent;
    return CountRun(image, 24, run, [=](const uint8_t* row, int x) {
        return isKnownMode && range.Contains(ColorToGray(ColorAt(row, x), mode));
    });
}

constexpr LevelRange Under(int threshold) {
    return {0, threshold - 1};
}

}  // namespace

int CountBlackPixelSegment(const TDIB& image, Axis axis, TPoint start, int length) {
    const Run run{axis, start, length};
    switch (image.PixelFormat()) {
        case pf1bit: return CountBits(image, run, image.GetBlackValue() != 0);
        case pf8bit: return CountBytes(image, run, kDarkLevels);
        case pf24bit: return CountColors(image, run, kDarkLevels, gcAverage);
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
    RequireFormat(image, pf1bit);
    return CountHPixelSegment1Bit(image, 0, y, image.Width(), 1);
}

int CountVOnePixel1Bit(const TDIB& image, int x) {
    return CountVPixelSegment1Bit(image, x, 0, image.Height(), 1);
}

int CountHOnePixel8Bit(const TDIB& image, int y, uint8_t threshold) {
    RequireFormat(image, pf8bit);
    return CountHPixelSegmentInRange8Bit(image, 0, y, image.Width(), 0, threshold);
}

int CountHPixelSegment1Bit(const TDIB& image, int x, int y, int width, uint8_t color) {
    return CountBits(image, {Horizontal, {x, y}, width}, color != 0);
}

int CountVPixelSegment1Bit(const TDIB& image, int x, int y, int height, uint8_t color) {
    return CountBits(image, {Vertical, {x, y}, height}, color != 0);
}

int CountHPixelSegmentInRange8Bit(const TDIB& image, int x, int y, int width, uint8_t colorStart, uint8_t colorEnd) {
    return CountBytes(image, {Horizontal, {x, y}, width}, {colorStart, colorEnd});
}

int CountVPixelSegmentInRange8Bit(const TDIB& image, int x, int y, int height, uint8_t colorStart, uint8_t colorEnd) {
    return CountBytes(image, {Vertical, {x, y}, height}, {colorStart, colorEnd});
}

int CountHPixelSegmentUnderThreshold8Bit(const TDIB& image, int x, int y, int width, uint8_t threshold) {
    return CountBytes(image, {Horizontal, {x, y}, width}, Under(threshold));
}

int CountVPixelSegmentUnderThreshold8Bit(const TDIB& image, int x, int y, int height, uint8_t threshold) {
    return CountBytes(image, {Vertical, {x, y}, height}, Under(threshold));
}

int CountHPixelSegmentInRange24Bit(const TDIB& image, int x, int y, int width, uint8_t colorStart, uint8_t colorEnd,
                                   TGrayConversionMode mode) {
    return CountColors(image, {Horizontal, {x, y}, width}, {colorStart, colorEnd}, mode);
}

int CountVPixelSegmentInRange24Bit(const TDIB& image, int x, int y, int height, uint8_t colorStart, uint8_t colorEnd,
                                   TGrayConversionMode mode) {
    return CountColors(image, {Vertical, {x, y}, height}, {colorStart, colorEnd}, mode);
}

int CountHPixelSegmentUnderThreshold24Bit(const TDIB& image, int x, int y, int width, uint8_t threshold,
                                          TGrayConversionMode mode) {
    return CountColors(image, {Horizontal, {x, y}, width}, Under(threshold), mode);
}

int CountVPixelSegmentUnderThreshold24Bit(const TDIB& image, int x, int y, int height, uint8_t threshold,
                                          TGrayConversionMode mode) {
    return CountColors(image, {Vertical, {x, y}, height}, Under(threshold), mode);
}

int CountBlackPixels(const TDIB& image, const TRect& rect) {
    RequireMonoGrayOrColor(image);
    const std::vector<int> rows = CreateXHistBlack(image, rect, true);
    return Narrow<int>(std::accumulate(rows.begin(), rows.end(), int64_t{0}));
}

double CountBlackPixelsPercentage(const TDIB& image, const TRect& rect) {
    const int count = CountBlackPixels(image, rect);
    return IsEmptyInclusive(rect) ? 0 : count / static_cast<double>(RectArea(rect)) * 100;
}

void SetHOnePixelSegment(TDIB& image, int x, int y, int width) {
    if (HasPixels(image, {Horizontal, {x, y}, width})) FillBits(image.Row(y), x, width, 0xFF);
}

void TestPatternBytes(TDIB& image) {
    for (int y = 0; y < image.Height(); ++y) {
        const MutableByteSpan row = image.RowBytes(y);
        for (size_t i = 0; i < row.size(); ++i) row[i] = (i + y) % 2 == 0 ? 0xFF : 0x00;
    }
}

}  // namespace quorio
