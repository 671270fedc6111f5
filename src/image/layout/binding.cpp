#include "image/layout/binding.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/conversion.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "image/filters/arithmetic.h"
#include "image/filters/hough.h"
#include "image/geometry/side.h"
#include "image/geometry/similar_pixels.h"
#include "image/measure/sobel.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/contrast.h"
#include "image/tone/profile_tools.h"
#include "image/tone/profiles.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

/// Below this share of Otsu's threshold lie the border and the gutter's shadow, but not shaded paper.
constexpr double kShadowShare = 0.75;

uint8_t ShareOfOtsu(const TDIB& image, double share) {
    return ClampToByte(Round(share * OtsuThreshold(CalcHisto(image))));
}

TDIB BilevelPart(const TDIB& image, const TRect& area, double shareOfOtsu) {
    TDIB part = GetSubImage(image, area);
    Threshold(part, ShareOfOtsu(image, shareOfOtsu));
    return part;
}

Binding MiddleOf(const TRect& area) {
    const int middle = CheckedAdd(area.Left, area.Right) / 2;
    return {middle, middle};
}

// ---- The notches of the border

int EndOfBorder(const TDIB& image, const TRect& area, Side side, int x, int maxNoise) {
    const int step = Inward(side);
    const int limit = side == Side::Top ? area.Bottom : area.Top;
    const auto runAt = [&](int y) { return (y - limit) * step > 0 ? 0 : CountVSimilarPixels(image, x, y, step); };

    int y = EdgeOf(area, side);
    do {
        const int border = image.GetPixelValue(x, y) == image.GetBlackValue() ? runAt(y) : 0;
        y += step * border;
        const int gap = runAt(y);
        const int beyond = runAt(y + step * gap);
        const int allowed = maxNoise >= 0 ? maxNoise : Round(-double(maxNoise) * (border + beyond) / 100);
        if (gap > allowed || gap > beyond) break;
        y += step * gap;
    } while ((limit - y) * step > 0);
    return y;
}

std::vector<int> BorderPath(const TDIB& image, const TRect& searchArea, Side side, int maxNoise) {
    if (image.PixelFormat() != pf1bit) throw EQuorvaleException("This operation requires 1 bits per pixel images");
    std::vector<int> path(image.Width());
    const TRect area = ClipToImage(image, searchArea);
    if (IsEmptyInclusive(area)) return path;
    for (int x = area.Left; x <= area.Right; ++x) path[x] = EndOfBorder(image, area, side, x, maxNoise);
    return path;
}

int MeanRow(const std::vector<int>& path, const TRect& area) {
    return Round(std::accumulate(path.begin() + area.Left, path.begin() + area.Right + 1, 0.0) / InclusiveWidth(area));
}

/// Where the path stands out most from its neighbourhood; the middle of a stretch of such columns.
TPoint FindValley(const std::vector<int>& path, const TRect& area, Side side, int radius) {
    TPoint valley{MiddleOf(area).TopX, EdgeOf(area, side)};
    int64_t deepest = 0;
    int stretch = 0;
    for (int x = area.Left; x <= area.Right; ++x) {
        int64_t depth = 0;
        for (int near = std::max(x - radius, area.Left); near <= std::min(x + radius, area.Right); ++near) {
            depth += path[x] - path[near];
        }
        if (std::abs(depth) > deepest) {
            deepest = std::abs(depth);
            valley = {x, path[x]};
            stretch = 1;
        } else if (std::abs(depth) == deepest) {
            stretch = stretch > 0 && x == valley.X + stretch ? stretch + 1 : 0;
        }
    }
    return {valley.X + stretch / 2, valley.Y};
}

// ---- Straight lines

TDIB GrayPart(const TDIB& image, const TRect& area) {
    TDIB part = GetSubImage(image, area);
    if (part.Colors() > 0) ConvertToGrayScale(part);
    SetPixelFormat(part, pf8bit);
    return part;
}

/// Dark on white.
TDIB EdgesOf(const TDIB& gray) {
    TDIB edges = DuplicateEmpty(gray, 0);
    Sobel(gray, &edges, /*angle=*/nullptr, /*pseudo=*/nullptr);
    Invert(edges);
    return edges;
}

TDIB UprightVotes(const TDIB& bilevel) {
    constexpr int kUpright = 180;
    constexpr int kMaxTilt = 10;
    return HoughtTransform(bilevel, kUpright - kMaxTilt, kUpright + kMaxTilt);
}

/// The line that a cell of the area's votes stands for.
Binding LineOf(const TDIB& votes, TPoint cell, const TRect& area) {
    const int distance = cell.Y - (votes.Height() / 2 + 1);
    const double angle = DegToRad(cell.X);
    const auto columnAt = [&](int y) { return area.Left + Round((distance - y * std::sin(angle)) / std::cos(angle)); };
    return {columnAt(0), columnAt(area.Bottom - area.Top)};
}

/// The middle of the band of parallel lines, each with more than `minVotes`, that has most votes together.
std::optional<Binding> StrongestBand(const TDIB& bilevel, const TRect& area, int minVotes, bool roundUp) {
    const TDIB votes = UprightVotes(bilevel);
    const auto cells = PixelsOf<16>(votes);
    std::optional<Binding> best;
    int64_t bestSum = 0;
    for (int angle = 0; angle < cells.Width(); ++angle) {
        for (int row = 0; row < cells.Height(); ++row) {
            const int first = row;
            int64_t sum = 0;
            for (; row < cells.Height() && cells.Get(angle, row) > minVotes; ++row) sum += cells.Get(angle, row);
            if (sum <= bestSum) continue;
            bestSum = sum;
            best = LineOf(votes, {angle, (first + row - 1 + int{roundUp}) / 2}, area);
        }
    }
    return best;
}

/// The highest cell above `minVotes` that falls to less than half within `reach` rows on both sides.
std::optional<TPoint> SharpestPeak(const TDIB& votes, int minVotes, int reach) {
    const auto cells = PixelsOf<16>(votes);
    const auto fallsOff = [&](int angle, int row, int step) {
        for (int near = row + step; std::abs(near - row) <= reach && votes.Contains(angle, near); near += step) {
            if (cells.Get(angle, near) < cells.Get(angle, row) / 2) return true;
        }
        return false;
    };

    std::optional<TPoint> peak;
    for (int angle = 0; angle < cells.Width(); ++angle) {
        for (int row = 0; row < cells.Height(); ++row) {
            if (cells.Get(angle, row) <= minVotes || !fallsOff(angle, row, -1) || !fallsOff(angle, row, 1)) continue;
            minVotes = cells.Get(angle, row);
            peak = {angle, row};
        }
    }
    return peak;
}

// ---- The gap in the text

/// The middle of the widest stretch of nearly white columns; 0 when there is none.
int WidestGap(const TDIB& bilevel, const TRect& band) {
    constexpr double kShareOfMeanInk = 5;
    std::vector<int> profile = CreateYHistBlack(bilevel, band, /*thresholded=*/true);
    RasterizeHist(profile, Round(FindHistMedValue(profile) / kShareOfMeanInk), 0, 1);

    int middle = 0;
    int widest = 0;
    int x = 0;
    for (const int run : QuantizeBiLevelHist(profile)) {
        if (-run > widest) {
            widest = -run;
            middle = x + widest / 2;
        }
        x += std::abs(run);
    }
    return middle;
}

/// One for each of the half-overlapping bands of a tenth of the height, but for the first, which holds the headings.
std::vector<TPoint> GapPoints(const TDIB& bilevel) {
    constexpr int kBandsPerPage = 10;
    const int height = bilevel.Height() / kBandsPerPage;
    const int step = height / 2;
    std::vector<TPoint> points;
    for (int top = step; step > 0 && top + height < bilevel.Height(); top += step) {
        points.push_back({WidestGap(bilevel, {0, top, bilevel.Width() - 1, top + height - 1}), top + step});
    }
    return points;
}

/// The line y = A x + B, or an upright one.
struct TGuessLine {
    double A = 0;
    double B = 0;
    std::optional<int> Column;
    int Hits = 1;

    static TGuessLine Through(TPoint first, TPoint second) {
        if (first.X == second.X) return {.Column = first.X};
        const double slope = static_cast<double>(second.Y - first.Y) / (second.X - first.X);
        return {.A = slope, .B = first.Y - first.X * slope};
    }

    bool AgreesWith(const TGuessLine& other) const {
        constexpr double kTolerance = 0.05;
        if (Column || other.Column) return Column == other.Column;
        return std::abs(A - other.A) < std::abs(A * kTolerance) && std::abs(B - other.B) < std::abs(B * kTolerance);
    }

    int ColumnAt(int y) const { return Column ? *Column : Round((y - B) / A); }
};

std::vector<TGuessLine> GuessLines(const std::vector<TPoint>& points) {
    std::vector<TGuessLine> guesses;
    for (const TPoint first : points) {
        for (const TPoint second : points) {
            if (first == second) continue;
            const TGuessLine guess = TGuessLine::Through(first, second);
            const auto known = std::find_if(guesses.begin(), guesses.end(),
                                            [&](const TGuessLine& other) { return guess.AgreesWith(other); });
            if (known == guesses.end()) {
                guesses.push_back(guess);
            } else {
                ++known->Hits;
            }
        }
    }
    return guesses;
}

}  // namespace

std::vector<int> GetBlackBorderPathTop(const TDIB& image, const TRect& area, int maxNoise) {
    return BorderPath(image, area, Side::Top, maxNoise);
}

std::vector<int> GetBlackBorderPathBottom(const TDIB& image, const TRect& area, int maxNoise) {
    return BorderPath(image, area, Side::Bottom, maxNoise);
}

Binding FindBindingByValleys(const TDIB& image, const TRect& searchArea, int maxNoise) {
    constexpr double kDepthsPerPage = 20;
    constexpr int kMinMillimetre = 5;
    constexpr int kRadiusMillimetres = 5;

    const TRect area = ClipToImage(image, searchArea);
    if (IsEmptyInclusive(area)) return MiddleOf(searchArea);
    TDIB bilevel = Duplicate(image);
    ThresholdRGB(bilevel, ShareOfOtsu(image, kShadowShare));
    std::vector<int> topPath = GetBlackBorderPathTop(bilevel, area, maxNoise);
    std::vector<int> bottomPath = GetBlackBorderPathBottom(bilevel, area, maxNoise);

    // A shadow may run the whole length of the gutter; only its mouth tells where the notch is.
    const int pageTop = MeanRow(topPath, area);
    const int pageBottom = MeanRow(bottomPath, area);
    const int maxDepth = Round((pageBottom - pageTop + 1) / kDepthsPerPage);
    for (int& row : topPath) row = std::min(row, pageTop + maxDepth);
    for (int& row : bottomPath) row = std::max(row, pageBottom - maxDepth);

    const int millimetre = std::max(Round(image.YResolution() / kMillimetresPerInch), kMinMillimetre);
    const int radius = std::min(Round(maxDepth / 2.0), kRadiusMillimetres * millimetre);
    const TPoint top = FindValley(topPath, area, Side::Top, radius);
    const TPoint bottom = FindValley(bottomPath, area, Side::Bottom, radius);
    const double slope = top.Y == bottom.Y ? 0 : static_cast<double>(bottom.X - top.X) / (bottom.Y - top.Y);
    return {top.X - Round((top.Y - area.Top) * slope), bottom.X + Round((area.Bottom - bottom.Y) * slope)};
}

Binding FindBindingByText(const TDIB& image, const TRect& searchArea) {
    const TRect area = ClipToImage(image, searchArea);
    if (IsEmptyInclusive(area)) return MiddleOf(searchArea);
    const std::vector<TGuessLine> guesses = GuessLines(GapPoints(BilevelPart(image, area, 1)));
    if (guesses.empty()) return MiddleOf(area);

    const TGuessLine& best = *std::max_element(
        guesses.begin(), guesses.end(), [](const TGuessLine& a, const TGuessLine& b) { return a.Hits < b.Hits; });
    return {area.Left + best.ColumnAt(0), area.Left + best.ColumnAt(area.Bottom - area.Top)};
}

std::optional<Binding> FindBindingByLine(const TDIB& image, const TRect& searchArea) {
    const TRect area = ClipToImage(image, searchArea);
    if (IsEmptyInclusive(area)) return std::nullopt;
    const int minVotes = image.Height() / 2;

    TDIB edges = EdgesOf(GrayPart(image, area));
    Threshold(edges, ClampToByte((OtsuThreshold(CalcHisto(edges)) + UINT8_MAX) / 2));
    if (const std::optional<Binding> edge = StrongestBand(edges, area, minVotes, /*roundUp=*/false)) return edge;
    return StrongestBand(BilevelPart(image, area, kShadowShare), area, minVotes, /*roundUp=*/true);
}

std::optional<Binding> FindBindingByLineOld(const TDIB& image, const TRect& searchArea) {
    constexpr double kDeepShadowShare = 0.5;
    constexpr double kPeakWidthsPerInch = 12.2;
    constexpr int kMinPeakWidth = 10;

    const TRect area = ClipToImage(image, searchArea);
    if (IsEmptyInclusive(area)) return std::nullopt;
    TDIB gray = GrayPart(image, area);
    StretchContrast(gray, -1);
    TDIB edges = EdgesOf(gray);
    AutoThreshold(edges, tmOtsu);

    // Only where black is 0 does the "and" of the bits gather the ink of both.
    TDIB marks = BilevelPart(image, area, kDeepShadowShare);
    if (marks.GetBlackValue() != edges.GetBlackValue()) InvertPaletteAnPixels(marks);
    AddAnd(marks, edges);

    const TDIB votes = UprightVotes(marks);
    const int reach = std::max(Round(image.YResolution() / kPeakWidthsPerInch), kMinPeakWidth);
    const std::optional<TPoint> peak = SharpestPeak(votes, InclusiveHeight(area) / 2, reach);
    if (!peak) return std::nullopt;
    return LineOf(votes, *peak, area);
}

}  // namespace quorio
