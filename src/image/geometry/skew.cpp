#include "image/geometry/skew.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <vector>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "base/units.h"
#include "image/core/requirements.h"
#include "image/geometry/borders.h"
#include "image/geometry/dark_pixels.h"

namespace quorio {
namespace {

constexpr double kCoarseAccuracy = 0.25;
constexpr double kRefinements[] = {0.25, 0.1, 0.01, 0.001};
constexpr int kOffsetsPerRefinement = 10;
constexpr int kLinesPerCentimetre = 20;
constexpr double kMaxLightPercentOfBorder = 50;

TRect InsideBlackBorders(const TDIB& page) {
    if (page.PixelFormat() == pf1bit) return FindBlackBorder(page, kMaxLightPercentOfBorder, 0);
    const PixelClass light{{HalfThreshold(CalcHisto(page, kWholeImage, gcLuminanceSaturated)), UINT8_MAX}};
    return RectOfSides([&](Side side) { return FindBorder(page, side, light, 0, kMaxLightPercentOfBorder); });
}

TRect DetectionArea(const TDIB& page, int skipEdgePixel) {
    if (skipEdgePixel <= kSkipBlackBorders) {
        const TRect inner = InsideBlackBorders(page);
        return inner.Left < inner.Right && inner.Top < inner.Bottom ? inner : page.ImageRect();
    }
    const auto margin = [&](int size) {
        return std::min(skipEdgePixel >= 0 ? skipEdgePixel : Round(1.0 * size * -skipEdgePixel / 100), size / 3);
    };
    const int left = margin(page.Width());
    const int top = margin(page.Height());
    return {left, top, page.Width() - 1 - left, page.Height() - 1 - top};
}

/// Tells in one look-up how many pixels of a row lie before a column. The rows of a column lie side by side, as one
/// step of all the staircases is counted at a time.
class RunningCounts {
public:
    explicit RunningCounts(const BitPlane& plane)
        : FHeight(plane.Height()), FCells((plane.WordsPerRow() * size_t{2} + 1) * FHeight) {
        Fill(plane);
    }

    /// Adds to each sum the pixels from column `left` to before `end`, in every `step`th row from `top` on.
    QUORIO_FAST_LOOP void AddRuns(int left, int end, int top, int step, std::span<int32_t> sums) const {
        const Cell* lefts = &FCells[left / kCellBits * FHeight + top];
        const Cell* ends = &FCells[end / kCellBits * FHeight + top];
        for (size_t i = 0; i < sums.size(); ++i) sums[i] += ends[i * step].Before(end) - lefts[i * step].Before(left);
    }

private:
    static constexpr unsigned kCellBits = 32;

    struct Cell {
        uint32_t Bits;
        int32_t EarlierCount;

        int Before(int x) const { return EarlierCount + std::popcount(Bits & ~(~0U >> x % kCellBits)); }
    };

    QUORIO_FAST_LOOP void Fill(const BitPlane& plane) {
        for (size_t y = 0; y < FHeight; ++y) {
            size_t at = y;
            int count = 0;
            for (const BitPlane::Word word : plane.Row(static_cast<int>(y))) {
                for (const auto half : {static_cast<uint32_t>(word >> kCellBits), static_cast<uint32_t>(word)}) {
                    FCells[at] = {half, count};
                    count += std::popcount(half);
                    at += FHeight;
                }
            }
            FCells[at] = {0, count};
        }
    }

    size_t FHeight;
    PageVector<Cell> FCells;
};

/// A slope is held as its *offset*: the rows that a line climbs across the area.
class SlopeSearch {
public:
    SlopeSearch(const BitPlane& dark, const TRect& area, int step)
        : FCounts(dark), FArea(area), FStep(step), FTried(InclusiveHeight(area) + size_t{1}) {}

    int OffsetOf(double radians) const {
        return std::clamp(Round(std::sin(radians) * InclusiveWidth(FArea)), 0, InclusiveHeight(FArea));
    }

    double BestRadians() const { return std::asin(1.0 * FBestOffset / InclusiveWidth(FArea)); }

    /// Tries about `count` offsets of the range, each falling and rising.
    void Scan(int first, int last, int count) {
        const int increment = std::max((last - first) / count, 1);
        for (int offset = first; offset <= last; offset += increment) {
            if (FTried[offset]) continue;
            FTried[offset] = true;
            Try(-offset);
            Try(offset);
        }
    }

private:
    void Try(int offset) {
        const int rows = std::abs(offset);
        const int length = InclusiveWidth(FArea) / (rows + 1);
        const int lines = (InclusiveHeight(FArea) - rows) / FStep;
        if (lines <= 0 || length == 0) return;

        FProfile.assign(lines, 0);
        for (int i = 0; i <= rows; ++i) {
            const int left = offset > 0 ? FArea.Right + 1 - (i + 1) * length : FArea.Left + i * length;
            FCounts.AddRuns(left, left + length, FArea.Top + i, FStep, FProfile);
        }
        const int64_t score = SumSquaredDeviations(FProfile);
        if (score > FBestScore) {
            FBestScore = score;
            FBestOffset = offset;
        }
    }

    RunningCounts FCounts;
    TRect FArea;
    int FStep;
    std::vector<bool> FTried;
    std::vector<int32_t> FProfile;
    int64_t FBestScore = 0;
    int FBestOffset = 0;
};

}  // namespace

double DetectSkew(const TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel) {
    if (!IsMonoGrayOrColor(page)) return 0;
    RequirePixels(page);
    const TRect area = DetectionArea(page, skipEdgePixel);
    if (step < 1) step = std::max(Round(page.YResolution() / kCentimetresPerInch / kLinesPerCentimetre), 1);
    SlopeSearch search(
        page.PixelFormat() == pf1bit ? BitPlane::Ink(page) : PixelsInRange(page, 0, MeanGray(page, area) - 1), area,
        step);

    const bool refines = accuracyAngle <= 0;
    const int slopes = Round(maxAngle / (refines ? kCoarseAccuracy : accuracyAngle));
    search.Scan(0, search.OffsetOf(DegToRad(std::abs(maxAngle))), slopes == 0 ? 1 : slopes);
    if (refines) {
        for (const double reach : kRefinements) {
            const double best = std::abs(search.BestRadians());
            search.Scan(search.OffsetOf(best - DegToRad(reach)), search.OffsetOf(best + DegToRad(reach)),
                        kOffsetsPerRefinement);
        }
    }
    return RadToDeg(search.BestRadians());
}

double DetectSkew1Bit(const TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel) {
    RequireFormat(page, pf1bit);
    return DetectSkew(page, maxAngle, accuracyAngle, step, skipEdgePixel);
}

double DetectSkew8Bit(const TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel) {
    RequireFormat(page, pf8bit);
    return DetectSkew(page, maxAngle, accuracyAngle, step, skipEdgePixel);
}

double DetectSkew24Bit(const TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel) {
    RequireFormat(page, pf24bit);
    return DetectSkew(page, maxAngle, accuracyAngle, step, skipEdgePixel);
}

int64_t SumSquaredDeviations(std::span<const int32_t> values) {
    const int64_t mean = CheckedDiv(std::accumulate(values.begin(), values.end(), int64_t{0}), std::ssize(values));
    int64_t sum = 0;
    for (const int32_t value : values) sum = CheckedAdd(sum, CheckedMul(value - mean, value - mean));
    return sum;
}

}  // namespace quorio
