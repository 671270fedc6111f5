/*
 * The main path makes a bilevel copy, straightens it, and compares the letters read across and
 * down; if neither reading wins clearly, the lengths of white runs give the direction of the lines
 * and the slopes of a projection give their head. The handwritten variant goes straight to that
 * second method. `DetectOrientationOld` is independent of both: it cuts the page into cells,
 * collects votes from the row and column profiles, and compares the totals. The results share one
 * convention, the clockwise turn of the content, which `AutoOrient` undoes.
 */
#include "image/geometry/orientation.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/bit_plane.h"
#include "image/core/flip_rotate.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/geometry/deskew.h"
#include "image/geometry/text_reading.h"
#include "image/measure/components.h"
#include "image/tone/profile_tools.h"
#include "image/tone/profiles.h"
#include "image/tone/projections.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

constexpr int kUpright = 0;
constexpr int kTurnedRight = 90;
constexpr int kUpsideDown = 180;
constexpr int kTurnedLeft = 270;

void Straighten(TDIB& page) {
    constexpr double kMaxAngle = 5;
    AutoDeskew(page, kMaxAngle, /*accuracyAngle=*/0, /*step=*/0, /*skipEdgePixel=*/0, /*fillColor=*/-1,
               /*interpolate=*/true);
}

TDIB BilevelCopy(const TDIB& page) {
    TDIB copy = Duplicate(page);
    if (copy.PixelFormat() != pf1bit) AutoThreshold(copy, tmOtsu);
    return copy;
}

TDIB StraightCopy(const TDIB& page) {
    TDIB copy = BilevelCopy(page);
    Straighten(copy);
    return copy;
}

// ---- By letters

std::optional<int> OrientationByLetters(const TDIB& bilevel) {
    constexpr double kLeastJoinedPercent = 50;
    TBlobList components;
    SegmentBlob(bilevel, ctFull, 1, 1, 1, components);
    const auto [across, down] = ReadBothWays(bilevel, std::move(components));
    // The two shares are added, so 30 and 20 percent are still too few, and the caller falls back
    // on white runs.
    if (across.JoinedPercent + down.JoinedPercent <= kLeastJoinedPercent) return std::nullopt;

    // A reading must win on both counts. 70 percent with a gap of 4 beats 40 percent with a gap of
    // 9, but if the second gap were 3 neither would win and the result stays open.
    const auto beats = [](const TextReading& a, const TextReading& b) {
        return a.JoinedPercent > b.JoinedPercent && a.MeanGap < b.MeanGap;
    };
    if (beats(across, down)) return across.IsUpsideDown ? kUpsideDown : kUpright;
    if (beats(down, across)) return down.IsUpsideDown ? kTurnedRight : kTurnedLeft;
    return std::nullopt;
}

// ---- By white runs

/// Of the runs in the plane's rows that are longer than a sixth of an inch.
std::optional<int64_t> MeanOfLongRuns(const BitPlane& plane, int dpi) {
    // At 300 dpi this is 50, so runs from 51 pixels count; shorter ones, such as gaps between
    // letters, would blur the difference between the two directions.
    const int longestShortRun = Round(dpi / 6.0);
    int64_t sum = 0;
    int64_t count = 0;
    for (int y = 0; y < plane.Height(); ++y) {
        plane.ForEachRun(y, [&](int left, int right) {
            const int length = right - left + 1;
            if (length <= longestShortRun) return;
            sum += length;
            ++count;
        });
    }
    // No long run is reported as no value, which also avoids dividing by zero.
    return count == 0 ? std::nullopt : std::optional(RoundedQuotient(sum, count));
}

/// The squared steps of a projection, upwards and downwards.
struct Slopes {
    int64_t Rise = 0;
    int64_t Fall = 0;
};

// Takes a copy because smoothing overwrites it. Squaring favours abrupt steps: one step of 10 adds
// 100, while ten steps of 1 add only 10.
Slopes SlopesOf(std::vector<int64_t> projection) {
    constexpr int kSmoothing = 5;
    SmoothHist(projection, kSmoothing);
    Slopes slopes;
    for (size_t i = 1; i < projection.size(); ++i) {
        const int64_t step = projection[i] - projection[i - 1];
        (step > 0 ? slopes.Rise : slopes.Fall) += step * step;
    }
    return slopes;
}

int OrientationByWhiteRuns(const TDIB& bilevel) {
    const BitPlane white = BitPlane::Matching(bilevel, bilevel.GetWhiteValue());
    const auto across = MeanOfLongRuns(white, bilevel.XResolution());
    // After transposing, the rows of the plane are the page's columns, so the vertical resolution
    // applies.
    const auto down = MeanOfLongRuns(white.Transposed(), bilevel.YResolution());
    if (!across || !down) return kUpright;

    const bool liesOnSide = *down > *across;
    // The projection is taken across the text lines: over columns when the page lies on its side,
    // otherwise over rows.
    const Slopes slopes =
        SlopesOf((liesOnSide ? CalcVertProjections : CalcHorzProjections)(bilevel, 1, /*cumulative=*/false));
    // A flat projection shows neither head nor foot.
    if (slopes.Rise == 0 && slopes.Fall == 0) return kUpright;
    // On a page turned right the heads of the lines face right, so going from left to right the
    // steep foot comes first, as a rise. On an upright page the foot comes last, as a fall.
    if (liesOnSide) return slopes.Rise > slopes.Fall ? kTurnedRight : kTurnedLeft;
    return slopes.Rise < slopes.Fall ? kUpright : kUpsideDown;
}

// ---- By the profiles of cells

/// What the rows, or the columns, of all cells have shown.
class ProfileVotes {
public:
    /// `dpi` is the resolution along the lines that are summed.
    ProfileVotes(int millimetre, int dpi) : FMillimetre(millimetre), FMostInkInGap(Round(dpi / kGapInkPerInch)) {}

    void Add(std::vector<int> profile) {
        SmoothHistGaussian(profile);
        size_t start = 0;
        for (size_t end = 0; end < profile.size(); ++end) {
            // `FMillimetre` serves twice, as the least ink in a profile entry of a text line and,
            // doubled, as the least thickness of the line. At 300 dpi it is 12, so a line needs 24
            // successive entries of 12 or more. A stretch still open at the end of the profile is
            // cut by the cell's border and is not weighed.
            if (profile[end] >= FMillimetre) continue;
            if (std::cmp_greater_equal(end - start, 2 * FMillimetre)) WeighLine(profile, start, end);
            start = end + 1;
        }
        // Reduces the profile to two levels in place, so the text lines must have been weighed by
        // now. At 300 dpi, up to 6 black pixels still pass as a gap.
        RasterizeHist(profile, FMostInkInGap, 0, 1);
        for (const int run : QuantizeBiLevelHist(profile)) Gaps += run < 0;
    }

    int Gaps = 0;
    int HeavyBefore = 0;  ///< the text lines with more ink before their body than after it
    int HeavyAfter = 0;

private:
    static constexpr double kGapInkPerInch = 50;

    /// The body of a text line lies between the peaks of its two halves.
    void WeighLine(const std::vector<int>& profile, size_t start, size_t end) {
        const int* first = profile.data() + start;
        const int* last = profile.data() + end;
        const int* middle = first + (end - start) / 2;
        const int* bodyStart = std::max_element(first, middle);
        const int* bodyEnd = std::max_element(middle, last) + 1;
        // A peak on the first entry of the cell means that the line is cut off and has no
        // measurable ink before its body.
        if (bodyStart == profile.data()) return;

        const int64_t before = std::accumulate(first, bodyStart, int64_t{0});
        const int64_t after = std::accumulate(bodyEnd, last, int64_t{0});
        // A real text line has more ink in its body than on either side. With 120 before, 900 in
        // the body and 60 after, the line votes for `HeavyBefore`; equal sides give no vote.
        if (std::accumulate(bodyStart, bodyEnd, int64_t{0}) <= std::max(before, after)) return;
        HeavyBefore += before > after;
        HeavyAfter += before < after;
    }

    int FMillimetre;
    int FMostInkInGap;
};

}  // namespace

int DetectOrientation(const TDIB& page, bool alreadyDeskewd) {
    if (!alreadyDeskewd) {
        const TDIB straight = StraightCopy(page);
        const std::optional<int> angle = OrientationByLetters(straight);
        return angle ? *angle : OrientationByWhiteRuns(straight);
    }
    const std::optional<int> angle =
        page.PixelFormat() == pf1bit ? OrientationByLetters(page) : OrientationByLetters(BilevelCopy(page));
    // Even a page declared straight is straightened here, in a copy, because the projection used
    // by the white runs blurs with slight skew.
    return angle ? *angle : OrientationByWhiteRuns(StraightCopy(page));
}

int AutoOrient(TDIB& page) {
    const int angle = DetectOrientation(page, /*alreadyDeskewd=*/false);
    // Each rotation completes a full turn: 90 + 270, 180 + 180, 270 + 90.
    if (angle == kTurnedRight) Rotate270(page);
    if (angle == kUpsideDown) Rotate180(page);
    if (angle == kTurnedLeft) Rotate90(page);
    return angle;
}

int DetectOrientationHandwritten(TDIB& page, bool /*alreadyDeskewd*/) {
    if (page.PixelFormat() != pf1bit) return OrientationByWhiteRuns(StraightCopy(page));
    Straighten(page);
    return OrientationByWhiteRuns(page);
}

int DetectOrientationOld(const TDIB& page, int tpl, int tud) {
    constexpr double kCellInches = 1.5;
    RequireMonoGrayOrColor(page);
    const int cellWidth = Round(page.XResolution() * kCellInches);
    const int cellHeight = Round(page.YResolution() * kCellInches);
    // Without a resolution the cells would be empty, and the quotients below would divide by zero.
    if (cellWidth <= 0 || cellHeight <= 0) return kUpright;

    const int millimetre = Round(page.XResolution() / kMillimetresPerInch);
    ProfileVotes columns(millimetre, page.YResolution());
    ProfileVotes rows(millimetre, page.XResolution());
    // The outer ring of cells is margin.
    for (int i = 1; i < RoundedQuotient(page.Width(), cellWidth) - 1; ++i) {
        for (int j = 1; j < RoundedQuotient(page.Height(), cellHeight) - 1; ++j) {
            // At 300 dpi a cell is 450 pixels wide. A page of 2550 gives 5.67, rounded to 6, so
            // `i` runs from 1 to 4 and the last cell ends at 2249. Leaving out the last cell thus
            // keeps the others inside the page even when the quotient is rounded up.
            const TRect cell{i * cellWidth, j * cellHeight, (i + 1) * cellWidth - 1, (j + 1) * cellHeight - 1};
            columns.Add(CreateYHistBlack(page, cell, /*thresholded=*/true));
            rows.Add(CreateXHistBlack(page, cell, /*thresholded=*/true));
        }
    }

    const auto isReversed = [tud](const ProfileVotes& votes) {
        // With `tud` at 20, 10 lines that are heavy before need at least 12 that are heavy after.
        return votes.HeavyAfter >= (tud / 100.0 + 1) * votes.HeavyBefore;
    };
    // With `tpl` at 20 and 50 gaps in the rows, the columns need at least 61.
    if (columns.Gaps > (tpl / 100.0 + 1) * rows.Gaps) return isReversed(columns) ? kTurnedRight : kTurnedLeft;
    // Without votes the comparison would be 0 >= 0 and call the page reversed, hence the test of
    // the sum.
    return rows.HeavyBefore + rows.HeavyAfter > 0 && isReversed(rows) ? kUpsideDown : kUpright;
}

}  // namespace quorio
