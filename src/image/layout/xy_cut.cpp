/*
 * Divides a page into text blocks by cutting it recursively at white gaps and ruled lines. `XYCut`
 * straightens a 1-bit copy, measures the characters, then finds and erases the ruled lines, so
 * that they serve as cuts or barriers but not as ink. `CutPage` splits the regions with one
 * `CutFinder` per axis until nothing divides them, and the leaves are widened over characters that
 * their edges cut through. The regions and reported lines are in the coordinates of the
 * straightened copy, while the caller's page changes only if lines are to be deleted.
 */
#include "image/layout/xy_cut.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/bit_plane.h"
#include "image/core/conversion.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/filters/elements.h"
#include "image/geometry/deskew.h"
#include "image/layout/bound_box.h"
#include "image/layout/line_detector.h"
#include "image/measure/char_size.h"
#include "image/measure/resolution.h"
#include "image/tone/counters.h"

namespace quorio {
namespace {

// ---- Ruled lines

void EraseAndReport(TDIB& work, const TLineList& lines, TBlobList* report) {
    for (const TLine& line : lines) {
        FillSegments(work, line, work.GetWhiteValue());
        // Lines are reported before the crowded ones are sorted out, so the caller's list also
        // holds those.
        if (report != nullptr) report->Add(line.Start.X, line.Start.Y, line.End.X, line.End.Y);
    }
}

/// An erased line that leaves more ink beside it than it is long was part of a picture or of bold print.
bool IsCrowded(const TDIB& work, const TLine& line) {
    // Only meaningful once the line has been erased from `work`. The difference is the ink in the
    // row on either side of the box: for a line from column 100 to 400, more than 300 black pixels
    // there make it crowded.
    const TRect box = SeenAlong(line.Orientation, line.BoundBox);
    const TRect wider = SeenAlong(line.Orientation, {box.Left, box.Top - 1, box.Right, box.Bottom + 1});
    return CountBlackPixels(work, ClipToImage(work, wider)) - CountBlackPixels(work, line.BoundBox) >
           box.Right - box.Left;
}

/// Moves a point of the straightened page back through the two shears of `CorrectSkew`.
class Unshear {
public:
    // At 0 degrees both slopes are 0 and points stay where they are, as happens when the page was
    // already straight.
    Unshear(const TDIB& page, double degrees)
        : FDirection(degrees < 0 ? -1 : 1),
          FRowSlope(Slope(degrees, page.Height())),
          FColumnSlope(Slope(degrees, page.Width())) {}

    TPoint operator()(TPoint point) const {
        // The order matters: the row is restored first, and the column shift is then taken from
        // the restored row.
        const int y = point.Y - FDirection * Shift(FColumnSlope * point.X);
        return {point.X + FDirection * Shift(FRowSlope * y), y};
    }

private:
    static double Slope(double degrees, int size) {
        // Rounded so that the shear over the whole side is a whole number of pixels: 1 degree over
        // 3000 pixels gives 52, and the slope is 52 / 3000.
        return std::abs(std::rint(std::sin(degrees * kRadiansPerDegree) * size)) / size;
    }

    /// An interpolated line moves one pixel less than its slope says.
    static int Shift(double exact) { return std::max(Round(exact - 1), 0); }

    int FDirection;
    double FRowSlope;
    double FColumnSlope;
};

void EraseFromPage(TDIB& page, const TLineList& lines, const Unshear& unshear) {
    // Taken from the page and not from `work`, as the two may differ in depth.
    const int white = page.GetWhiteValue();
    for (const TLine& line : lines) {
        for (const TSegment& segment : line.Segments) {
            for (int position = segment.TheStart; position <= segment.TheEnd; ++position) {
                // Pixel by pixel, because a straight segment of `work` becomes a staircase on the
                // slanted page. Points moved back may also fall beyond its edges.
                const TPoint point = unshear(PointOn(line.Orientation, segment.Position, position));
                page.SetPixelValueSafe(point.X, point.Y, white);
            }
        }
    }
}

// ---- Cutting

/// Finds the cuts along one axis. Its rectangles are seen along that axis, so a cut is always a band of rows.
class CutFinder {
public:
    // The ink plane is filled here, so `work` must be finished before a finder is built. The image
    // and the lines are held by reference and have to outlive it.
    CutFinder(const TDIB& work, Axis axis, const TLineDetector& lines, int charSize, double gapInCharacters)
        : FWork(work),
          FAxis(axis),
          FInk(BitPlane::Ink(work, axis)),
          FLines(lines),
          FCharSize(charSize),
          FGap(Round(charSize * gapInCharacters)) {}

    /// The parts before and after the first cut, without slivers; as the page sees them.
    std::vector<TRect> Split(const TRect& pageRegion) const {
        const TRect region = SeenAlong(FAxis, pageRegion);
        std::optional<TRect> cut = FindGap(region);
        const std::optional<TRect> rule = FindRule(region);
        // The upper of the two cuts wins, and at the same row the gap does. Taking the first cut
        // each time leaves later ones to the next round.
        if (rule && (!cut || rule->Top < cut->Top)) cut = rule;
        if (!cut) return {};

        std::vector<TRect> parts;
        for (const TRect& part : {TRect{region.Left, region.Top, region.Right, cut->Top},
                                  TRect{region.Left, cut->Bottom, region.Right, region.Bottom}}) {
            // If both sides are slivers the result is empty, and the caller treats the region as
            // uncut.
            if (InclusiveHeight(part) > SpeckDepth()) parts.push_back(SeenAlong(FAxis, part));
        }
        return parts;
    }

    /// How far across the axis a speck reaches.
    int SpeckDepth() const {
        constexpr double kSpecksPerInch = 50;
        // 6 pixels at 300 dpi.
        return Round(UsableResolution(FWork, Across(FAxis)) / kSpecksPerInch);
    }

private:
    std::optional<TRect> FindGap(const TRect& region) const {
        constexpr int kShareOfMeanInk = 8;

        const int height = InclusiveHeight(region);
        if (FGap < 1 || FGap > height) return std::nullopt;
        // Running totals, so that the ink of any band is one subtraction: entry n holds the ink of
        // the first n rows.
        std::vector<int64_t> inkBefore(height + 1);
        for (int row = 0; row < height; ++row) {
            inkBefore[row + 1] = inkBefore[row] + FInk.Count(region.Top + row, region.Left, region.Right);
        }
        // A band may hold up to an eighth of the usual ink. With 80000 pixels in 1000 rows the
        // mean is 80, and a gap of 30 rows must hold fewer than 300. Every division drops its
        // remainder, so a mean below 8 gives a limit of 0, which no band can undercut.
        const int64_t limit = inkBefore.back() / height / kShareOfMeanInk * FGap;

        // At least a character's height stays on either side of the gap, so the first and last
        // line of text are not cut off.
        for (int first = FCharSize; first + FGap < height - FCharSize; ++first) {
            if (inkBefore[first + FGap] - inkBefore[first] >= limit) continue;
            const TRect band{region.Left, region.Top + first, region.Right, region.Top + first + FGap};
            // The ink test comes first because it is cheap; the other two walk through the band's
            // pixels and the ruled lines. The margin lets a frame along the region's edge pass,
            // while a line further inside, as in a table, prevents the cut.
            if (IsClean(band) && !IsCrossed(band, FCharSize)) return band;
        }
        return std::nullopt;
    }

    /// Whether hardly any column of the band, less its last row, has two strokes that end in it.
    bool IsClean(const TRect& band) const {
        constexpr double kCleanShare = 0.99;

        // Row 0 marks the columns where one stroke has ended, row 1 those with two or more.
        BitPlane endings(FInk.Width(), 2);
        const auto once = endings.Row(0);
        const auto twice = endings.Row(1);
        for (int y = band.Top; y + 1 < band.Bottom; ++y) {
            const auto row = FInk.Row(y);
            const auto below = FInk.Row(y + 1);
            for (size_t i = 0; i < row.size(); ++i) {
                const BitPlane::Word ends = row[i] & ~below[i];
                // Must come before the next statement; otherwise a first ending would at once
                // count as a second.
                twice[i] |= once[i] & ends;
                once[i] |= ends;
            }
        }
        const int width = InclusiveWidth(band);
        // In a band of 1000 columns, 5 with two endings are accepted and 20 are not.
        return width - endings.Count(1, band.Left, band.Right) >= kCleanShare * width;
    }

    /// Whether a ruled line runs through the area; with a margin, further than that from both its ends.
    bool IsCrossed(const TRect& area, std::optional<int> margin) const {
        // These are the lines at right angles to the cut.
        const TLineList& lines = FLines.Along(Across(FAxis));
        return std::any_of(lines.begin(), lines.end(), [&](const TLine& line) {
            const TRect box = SeenAlong(FAxis, line.BoundBox);
            return RectsIntersect(box, area) &&
                   (!margin || (box.Left > area.Left + *margin && box.Right < area.Right - *margin));
        });
    }

    std::optional<TRect> FindRule(const TRect& region) const {
        for (const TLine& line : FLines.Along(FAxis)) {
            const TRect rule = SeenAlong(FAxis, line.BoundBox);
            // The first suitable rule in the detector's order is returned, which need not be the
            // topmost.
            if (line.AverageThickness <= FCharSize && Divides(rule, region)) return rule;
        }
        return std::nullopt;
    }

    // The middle row must lie strictly inside the region, or the cut would leave nothing on one
    // side. A rule shorter than a quarter of the region does not count, and a horizontal one must
    // also reach across the middle column, which is not asked of vertical rules.
    bool Divides(const TRect& rule, const TRect& region) const {
        const int middleRow = (rule.Top + rule.Bottom) / 2;
        const int middleColumn = (region.Left + region.Right) / 2;
        if (middleRow <= region.Top || middleRow >= region.Bottom) return false;
        if (InclusiveWidth(rule) < InclusiveWidth(region) / 4) return false;
        if (FAxis == Axis::Horizontal && (rule.Left >= middleColumn || rule.Right <= middleColumn)) return false;

        return LeavesWayOpen(rule, {region.Left, rule.Top, rule.Left, rule.Bottom}, region) &&
               LeavesWayOpen(rule, {rule.Right, rule.Top, region.Right, rule.Bottom}, region);
    }

    /// Whether the cut can go on over the `rest` of the way, from one end of the rule to the region's edge.
    bool LeavesWayOpen(const TRect& rule, const TRect& rest, const TRect& region) const {
        constexpr double kHarmlessInkPercent = 3;
        constexpr int kShortWayCharacters = 3;

        const int distance = rest.Right - rest.Left;
        // In a region 800 wide, a rest shorter than 100 is accepted without a look at its ink.
        if (distance <= 0 || distance < InclusiveWidth(region) / 8) return true;
        if (distance > kShortWayCharacters * FCharSize && IsCrossed(rest, std::nullopt)) return false;
        // The rules have been erased, so the rule's own percentage is what was left in its box. A
        // noisy rule thereby allows equally noisy surroundings.
        return InkPercent(rest) <= std::max(InkPercent(rule), kHarmlessInkPercent);
    }

    double InkPercent(const TRect& area) const { return CountBlackPixelsPercentage(FWork, SeenAlong(FAxis, area)); }

    const TDIB& FWork;
    Axis FAxis;
    BitPlane FInk;
    const TLineDetector& FLines;
    int FCharSize;
    int FGap;
};

/// The regions that cannot be cut any further, in reading order.
std::vector<TRect> CutPage(const TDIB& work, const TLineDetector& lines, int charSize, const XYCutOptions& options) {
    constexpr int kMinLinesForParagraphs = 5;
    constexpr int kMinLinesForColumns = 6;

    const CutFinder paragraphs(work, Axis::Horizontal, lines, charSize, options.MinInterParagraphCharactersGap);
    const CutFinder columns(work, Axis::Vertical, lines, charSize, options.MinInterColumnsCharactersGap);

    std::vector<TRect> leaves;
    std::vector<TRect> pending{work.ImageRect()};
    while (!pending.empty()) {
        // Trimmed before each attempt, so that margins do not count as gaps and a leaf is stored
        // with its tight box.
        const TRect region = FindBoundBox(work, pending.back(), columns.SpeckDepth(), paragraphs.SpeckDepth());
        pending.pop_back();
        if (IsNullRect(region)) continue;

        const int height = InclusiveHeight(region);
        std::vector<TRect> parts;
        if (height > kMinLinesForParagraphs * charSize) parts = paragraphs.Split(region);
        // Columns are tried only where no paragraph cut was found, in regions wider than a quarter
        // of the page. With characters of 30 pixels, paragraphs need more than 150 rows and
        // columns more than 180.
        if (parts.empty() && height > kMinLinesForColumns * charSize && InclusiveWidth(region) > work.Width() / 4) {
            parts = columns.Split(region);
        }
        if (parts.empty()) leaves.push_back(region);
        // The reversed order puts the first part on top of the stack. The reading order of the
        // leaves depends on it, and with it what counts as a later region in
        // `WidenOverStraddlers`.
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    }
    return leaves;
}

/// Takes in the characters that lie mostly inside, unless that would run into a later region.
TRect WidenOverStraddlers(TRect region, std::span<const TRect> laterRegions, std::span<const TRect> characters) {
    constexpr double kMostlyPercent = 50;
    for (const TRect& box : characters) {
        // Characters wholly outside or wholly inside change nothing.
        if (IsEmptyHalfOpen(Intersection(region, box)) || Encloses(region, box)) continue;
        const TRect widened = MergeRects(region, box);
        const auto isMet = [&](const TRect& later) { return RectsIntersect(widened, later); };
        if (RectOverlapPercent(region, box) > kMostlyPercent &&
            std::none_of(laterRegions.begin(), laterRegions.end(), isMet)) {
            // The characters that follow are compared with the grown region, so their order can
            // affect the result.
            region = widened;
        }
    }
    return region;
}

}  // namespace

void XYCut(TDIB& page, const XYCutOptions& options, TBlobList& regions, TBlobList* horzLines, TBlobList* vertLines) {
    constexpr double kMaxPageSkew = 5;

    // Only this list is emptied; the line lists are appended to.
    regions.Clear();
    TDIB work = Duplicate(page);
    SetPixelFormat(work, pf1bit);
    // Straightens `work` alone. The angle is kept because erasing lines from the page needs the
    // way back.
    const double skew = options.DeskewAlreadyExecuted ? 0
                                                      : AutoDeskew(work, kMaxPageSkew, /*accuracyAngle=*/0, /*step=*/0,
                                                                   /*skipEdgePixel=*/0, kFillFromEdge,
                                                                   /*interpolate=*/true);

    // Measured while the ruled lines are still in place, so pieces of them can be among the
    // characters and are taken out further down.
    const TBlobList components = FindCharacters(work);
    const int charSize = CalcAverageCharSize(work, work.ImageRect(), &components);
    std::vector<TRect> characters;
    for (const TBlobItem& component : components) characters.push_back(component.Rect);

    // The shortest line is a centimetre, 118 pixels at 300 dpi.
    TLineDetector lines{.Settings = {.MinLen = Round(UsableResolution(work, Axis::Horizontal) / kCentimetresPerInch),
                                     .MaxThickness = charSize,
                                     .MaxDisconnectivity = charSize,
                                     .MaxSkew = 2,
                                     .MinRatio = 10}};
    lines.Execute(work);
    // Both directions are erased before any line is tested for crowding, since a crossing line
    // would otherwise count as ink beside it.
    EraseAndReport(work, lines.HorzLines, horzLines);
    EraseAndReport(work, lines.VertLines, vertLines);
    for (TLineList* list : {&lines.VertLines, &lines.HorzLines}) {
        for (const TLine& line : *list) {
            std::erase_if(characters, [&](const TRect& box) { return Encloses(line.BoundBox, box); });
        }
        // A crowded line stays erased in `work`, but no longer guides or blocks a cut and is not
        // removed from the page.
        std::erase_if(*list, [&](const TLine& line) { return IsCrowded(work, line); });
        if (options.DeleteLines) EraseFromPage(page, *list, Unshear(page, skew));
    }
    // Has to happen before `CutPage`, whose finders copy the ink when they are built.
    RemoveBlackWires(work, /*horizontal=*/true, /*vertical=*/true);

    const std::vector<TRect> leaves = CutPage(work, lines, charSize, options);
    for (size_t i = 0; i < leaves.size(); ++i) {
        // The last region has no later ones and may widen freely. The comparison uses the leaves
        // as they were cut, not as widened.
        regions.AddRect(WidenOverStraddlers(leaves[i], std::span(leaves).subspan(i + 1), characters));
    }
}

}  // namespace quorio
