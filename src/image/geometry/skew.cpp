#include "image/geometry/skew.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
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

bool HasSetPixel(const BitPlane& plane, const TRect& area) {
    for (int y = area.Top; y <= area.Bottom; ++y) {
        if (plane.NextSet(y, area.Left) <= area.Right) return true;
    }
    return false;
}

/// Tells in one look-up how many pixels of a row lie before a column, for the rows and columns of the area. A line
/// samples every `step`th row, so the rows of a column are kept by their remainder after division by the step: those of
/// one line lie side by side, as one step of all the staircases is counted at a time, many at once.
class RunningCounts {
public:
    RunningCounts(const BitPlane& plane, const TRect& area, int step)
        : FTop(area.Top),
          FStep(step),
          FFirstColumn(area.Left / kCellBits),
          FRowsPerRemainder(CeilDiv(InclusiveHeight(area), step)),
          FColumnSize(FRowsPerRemainder * size_t{static_cast<unsigned>(step)}),
          FBits((static_cast<size_t>((area.Right + 1) / kCellBits - FFirstColumn) + 1) * FColumnSize),
          FEarlierCounts(FBits.size()) {
        Fill(plane, InclusiveHeight(area));
    }

    /// Adds to each sum the pixels from column `left` to before `end`, in every `step`th row from `top` on.
    QUORIO_FAST_LOOP void AddRuns(int left, int end, int top, std::span<int32_t> sums) const {
        using Lanes = uint32_t __attribute__((vector_size(32)));
        constexpr size_t kLanes = sizeof(Lanes) / sizeof(uint32_t);
        const size_t lefts = IndexOf(left, top);
        const size_t ends = IndexOf(end, top);
        const uint32_t leftMask = MaskBefore(left);
        const uint32_t endMask = MaskBefore(end);
        // Counted by halves, nibbles and bytes, as AVX2 has no bit-count instruction for many words at once. The two
        // counts are added up together; the pixels before `left` are those of the mask less the clear ones. The vectors
        // go by reference: passed by value, they would need a calling convention that only AVX has.
        const auto addBoth = [](Lanes& sum, const Lanes& firstBits, const Lanes& secondBits) {
            Lanes first = firstBits;
            Lanes second = secondBits;
            for (Lanes* word : {&first, &second}) {
                *word -= *word >> 1 & 0x55555555;
                *word = (*word & 0x33333333) + (*word >> 2 & 0x33333333);
            }
            Lanes both = first + second;
            both = (both & 0x0F0F0F0F) + (both >> 4 & 0x0F0F0F0F);
            both += both >> 8;
            sum += (both + (both >> 16)) & 0xFF;
        };
        const auto before = static_cast<uint32_t>(std::popcount(leftMask));
        size_t i = 0;
        if (lefts == ends) {  // a short run inside one cell
            for (; i + kLanes <= sums.size(); i += kLanes) {
                Lanes bits, sum;
                std::memcpy(&bits, &FBits[ends + i], sizeof(Lanes));
                std::memcpy(&sum, &sums[i], sizeof(Lanes));
                addBoth(sum, bits & (endMask & ~leftMask), Lanes{});
                std::memcpy(&sums[i], &sum, sizeof(Lanes));
            }
        } else {
            for (; i + kLanes <= sums.size(); i += kLanes) {
                Lanes leftBits, endBits, leftCounts, endCounts, sum;
                std::memcpy(&leftBits, &FBits[lefts + i], sizeof(Lanes));
                std::memcpy(&endBits, &FBits[ends + i], sizeof(Lanes));
                std::memcpy(&leftCounts, &FEarlierCounts[lefts + i], sizeof(Lanes));
                std::memcpy(&endCounts, &FEarlierCounts[ends + i], sizeof(Lanes));
                std::memcpy(&sum, &sums[i], sizeof(Lanes));
                sum += endCounts - leftCounts - before;
                addBoth(sum, endBits & endMask, ~leftBits & leftMask);
                std::memcpy(&sums[i], &sum, sizeof(Lanes));
            }
        }
        for (; i < sums.size(); ++i) sums[i] += Before(ends + i, endMask) - Before(lefts + i, leftMask);
    }

private:
    static constexpr unsigned kCellBits = 32;

    static uint32_t MaskBefore(int x) { return ~(~0U >> x % kCellBits); }

    int Before(size_t cell, uint32_t mask) const {
        return static_cast<int>(FEarlierCounts[cell]) + std::popcount(FBits[cell] & mask);
    }

    size_t IndexOf(int x, int y) const {
        const auto row = static_cast<size_t>(y - FTop);
        const auto step = static_cast<size_t>(FStep);
        return static_cast<size_t>(x / kCellBits - FFirstColumn) * FColumnSize + row % step * FRowsPerRemainder +
               row / step;
    }

    /// Rows go by their remainder, a few at a time, so that each column is written from start to end and in pieces.
    QUORIO_FAST_LOOP void Fill(const BitPlane& plane, int rows) {
        constexpr int kGroup = 8;
        const size_t columns = FBits.size() / FColumnSize;
        const size_t halves = 2 * static_cast<size_t>(plane.WordsPerRow());
        const auto first = static_cast<size_t>(FFirstColumn);
        for (int remainder = 0; remainder < std::min(FStep, rows); ++remainder) {
            const int sampled = CeilDiv(rows - remainder, FStep);
            for (int start = 0; start < sampled; start += kGroup) {
                const int group = std::min(kGroup, sampled - start);
                std::array<std::span<const BitPlane::Word>, kGroup> words;
                std::array<uint32_t, kGroup> counts{};
                const auto bitsOf = [&](int row, size_t half) {
                    if (half >= halves) return 0U;
                    const BitPlane::Word word = words[row][half / 2];
                    return static_cast<uint32_t>(half % 2 == 0 ? word >> kCellBits : word);
                };
                for (int i = 0; i < group; ++i) words[i] = plane.Row(FTop + remainder + (start + i) * FStep);
                size_t cell = remainder * FRowsPerRemainder + start;
                for (size_t column = 0; column < columns; ++column, cell += FColumnSize) {
                    for (int i = 0; i < group; ++i) {
                        const uint32_t bits = bitsOf(i, first + column);
                        FBits[cell + i] = bits;
                        FEarlierCounts[cell + i] = counts[i];
                        counts[i] += std::popcount(bits);
                    }
                }
            }
        }
    }

    int FTop;
    int FStep;
    int FFirstColumn;
    size_t FRowsPerRemainder;
    size_t FColumnSize;
    PageVector<uint32_t> FBits;
    PageVector<uint32_t> FEarlierCounts;  ///< of the row, from the area's first cell to before this one
};

/// A slope is held as its *offset*: the rows that a line climbs across the area.
class SlopeSearch {
public:
    SlopeSearch(const BitPlane& dark, const TRect& area, int step)
        : FCounts(dark, area, step), FArea(area), FStep(step), FTried(InclusiveHeight(area) + size_t{1}) {}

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
            FCounts.AddRuns(left, left + length, FArea.Top + i, FProfile);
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
    // Without a dark pixel every slope scores alike, and the first one tried, level, is kept.
    if (page.PixelFormat() == pf1bit && !BitPlane::AnyMatching(page, page.GetBlackValue(), area)) return 0;
    const BitPlane dark =
        page.PixelFormat() == pf1bit ? BitPlane::Ink(page) : PixelsInRange(page, 0, MeanGray(page, area) - 1);
    if (!HasSetPixel(dark, area)) return 0;
    SlopeSearch search(dark, area, step);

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
