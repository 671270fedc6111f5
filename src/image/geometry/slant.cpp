/*
 * Measures the slant of writing by counting neighbouring contour pixels by direction, and
 * straightens it by moving pixels along their rows. `CountPairs` does the counting and `Descent`
 * turns the counts into a slope, for the whole image in `EvaluateSlant` and for a window around
 * each column in `CorrectLocalSlant`. `Shear` uses no contour: it compares the left margin near
 * the top and the bottom of the print. The edge pixel counts share only the contour step.
 */
#include "image/geometry/slant.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/bit_plane.h"
#include "image/core/conversion.h"
#include "image/core/ink_search.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/filters/morphology.h"
#include "image/geometry/deskew.h"
#include "image/geometry/sampling.h"

namespace quorio {
namespace {

constexpr double kNegligibleSlant = 1;
constexpr int kMostRowsWithoutMargin = 5;
constexpr int kMarginInset = 2;

// `Outline` overwrites its argument, so callers pass a copy they no longer need.
BitPlane ContourOf(TDIB image) {
    Outline(image, /*noStrong=*/true);
    return BitPlane::Ink(image);
}

TDIB BilevelCopy(const TDIB& image, const TRect& area) {
    TDIB copy = GetSubImage(image, area);
    SetPixelFormat(copy, pf1bit);
    return copy;
}

/// Adds each pair to `codesOf(x)`, where x is the column left of the pixel that is looked at.
template <class CodesOf>
void CountPairs(const BitPlane& contour, CodesOf codesOf) {
    // Only the left, lower left, upper and upper left neighbours are looked at, so no pair is
    // counted twice. The first and last rows and the first column are skipped as centres to keep
    // these neighbours inside the image.
    for (int y = 1; y < contour.Height() - 1; ++y) {
        for (int x = contour.NextSet(y, 1); x < contour.Width(); x = contour.NextSet(y, x + 1)) {
            ChainCodes& codes = codesOf(x - 1);
            codes.Rot0 = CheckedAdd(codes.Rot0, contour.Get(x - 1, y));
            codes.Rot45 = CheckedAdd(codes.Rot45, contour.Get(x - 1, y + 1));
            codes.Rot90 = CheckedAdd(codes.Rot90, contour.Get(x, y - 1));
            codes.Rot135 = CheckedAdd(codes.Rot135, contour.Get(x - 1, y - 1));
        }
    }
}

/// Sums up pairs as steps down a stroke.
struct Descent {
    int64_t Sideways = 0;
    int64_t Down = 0;

    // Level pairs do not descend and are left out. Counts of 10, 70 and 20 for 45, 90 and 135
    // degrees give 10 sideways over 100 down, a slope of 0.1. A `times` of -1 takes a column out
    // again, exactly, as the sums are integers.
    void Add(const ChainCodes& codes, int64_t times = 1) {
        Sideways += times * codes.Rot135 - times * codes.Rot45;
        Down += times * (int64_t{codes.Rot45} + codes.Rot90 + codes.Rot135);
    }

    /// In pixels to the right for each row.
    double Slope() const { return Sideways == 0 ? 0 : static_cast<double>(Sideways) / static_cast<double>(Down); }
};

/// Moves each column's slope halfway to that of the columns within `reach`.
void UpdateSlopes(std::vector<double>& slopes, const std::vector<ChainCodes>& codes, int reach) {
    const auto width = static_cast<int>(slopes.size());
    Descent window;
    // The window slides instead of being summed afresh. With a reach of 2, column 3 adds column 5
    // and drops column 0, leaving columns 1 to 5.
    for (int x = 0; x < std::min(reach, width); ++x) window.Add(codes[x]);
    for (int x = 0; x < width; ++x) {
        if (reach < width - x) window.Add(codes[x + reach]);
        if (x > reach) window.Add(codes[x - reach - 1], -1);
        slopes[x] = (window.Slope() + slopes[x]) / 2;
    }
}

// `previous` keeps the left neighbour's value from before smoothing, so the means do not feed on
// each other: 0, 3, 0 becomes 1, 1, 1. At least two columns are required.
void SmoothSlopes(std::vector<double>& slopes) {
    double previous = slopes.front();
    for (size_t x = 0; x + 1 < slopes.size(); ++x) {
        previous = std::exchange(slopes[x], (previous + slopes[x] + slopes[x + 1]) / 3);
    }
    slopes.back() = slopes[slopes.size() - 2];
}

// Row 0 stays put and lower rows reach further: at a slope of 0.1, row 40 reads 4 columns to the
// right. The contour and the final image both use this mapping.
int SourceColumn(const std::vector<double>& slopes, int x, int y) {
    return RoundUnchecked(x + y * slopes[x]);
}

/// A pixel whose source lies outside stays as it is.
BitPlane Straightened(const BitPlane& contour, const std::vector<double>& slopes) {
    BitPlane result(contour.Width(), contour.Height());
    for (int y = 0; y < contour.Height(); ++y) {
        for (int x = 0; x < contour.Width(); ++x) {
            const int from = SourceColumn(slopes, x, y);
            if (contour.Get(from >= 0 && from < contour.Width() ? from : x, y)) result.Set(x, y);
        }
    }
    return result;
}

}  // namespace

ChainCodes ChainCodesCount(const TDIB& image) {
    RequireFormat(image, pf1bit);
    RequirePixels(image);
    ChainCodes codes;
    CountPairs(ContourOf(Duplicate(image)), [&](int) -> ChainCodes& { return codes; });
    return codes;
}

double EvaluateSlant(const TDIB& image, const TRect& area, int maxIterations) {
    if (area.Bottom <= area.Top) return 0;
    TDIB writing = BilevelCopy(image, area);
    double total = 0;
    for (int iteration = 1;; ++iteration) {
        Descent descent;
        descent.Add(ChainCodesCount(writing));
        const double slant = RadToDeg(std::atan(descent.Slope()));
        // Each round's slant is added, including the last one, which is not corrected any more: 12
        // and then 0.4 degrees return 12.4.
        total += slant;
        if (std::abs(slant) < kNegligibleSlant || iteration >= maxIterations) return total;
        CorrectSkew1Bit(writing, slant, /*vAngle=*/0, kFillFromEdge, /*increaseSize=*/false);
    }
}

void CorrectLocalSlant(TDIB& image, int maxIterations) {
    RequireFormat(image, pf1bit);
    if (image.Width() == 0 || image.Height() < 2) throw EIntOverflow();
    // A single column has no neighbour, and the steps below read the last but one element.
    if (image.Width() == 1) return;

    BitPlane contour = ContourOf(Duplicate(image));
    std::vector<ChainCodes> codes(image.Width());
    std::vector<double> slopes(image.Width());
    for (int iteration = 0; iteration < std::max(maxIterations, 1); ++iteration) {
        if (iteration > 0) contour = Straightened(contour, slopes);
        CountPairs(contour, [&](int x) -> ChainCodes& { return codes[x]; });
        // Pairs are filed under the column left of their pixel, so the last column never receives
        // any and borrows its neighbour's.
        codes.back() = codes[codes.size() - 2];
        UpdateSlopes(slopes, codes, image.Height() / 2);
        SmoothSlopes(slopes);
    }
    // The rounds work on the contour alone; the image is resampled once, from its original pixels,
    // which spares it repeated rounding.
    Copy(image, MapPixels(image, image.Width(), image.Height(), image.GetWhiteValue(), [&](int x, int y) {
             return TPoint{SourceColumn(slopes, x, y), y};
         }));
}

void Shear(TDIB& image) {
    const int top = FindBlackTopLine(image);
    const int bottom = FindBlackBottomLine(image);
    BlankUnusedPixel(image, /*asZero=*/true);
    if (top < 0 || bottom - top + 1 <= kMostRowsWithoutMargin) return;

    // A row without ink has no margin, and the middle of the image stands in for it.
    const auto marginAt = [&](int y) {
        const int x = FindBlackLeftPixel(image, y);
        return x < 0 ? image.Width() / 2 : x;
    };
    // Print from row 10 to 110 with margins of 30 above and 20 below gives 0.1; in an image 120
    // rows high, these rows shift by -5 and 5. At least six rows are certain here, so the two
    // sampled rows cannot cross.
    const double slope = 1.0 * (marginAt(top + kMarginInset) - marginAt(bottom - kMarginInset)) / (bottom - top);
    const int middle = image.Height() / 2;
    const int white = image.GetWhiteValue();
    for (int y = 0; y < image.Height(); ++y) ShiftLine(image, y, Round((y - middle) * slope), white);
}

int CountEdgePixels(const TDIB& image, const TRect& area) {
    const BitPlane contour = ContourOf(BilevelCopy(image, area));
    int count = 0;
    for (int y = 0; y < contour.Height(); ++y) count = CheckedAdd(count, contour.Count(y, 0, contour.Width() - 1));
    return count;
}

double CountEdgePixelsPercentage(const TDIB& image, const TRect& area) {
    // Multiplying by 1.0 first keeps extreme coordinates from overflowing. An area of 100 by 50
    // pixels with 60 contour pixels gives 6000 / 600, or 10 percent.
    const double widthAndHeight = (1.0 * area.Right - area.Left + 1) + (1.0 * area.Bottom - area.Top + 1);
    return CheckedRatio(100.0 * CountEdgePixels(image, area), 4 * widthAndHeight);
}

}  // namespace quorio
