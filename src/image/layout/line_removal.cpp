/*
 * Lines are found first, then painted over one by one, and the surroundings of each are repaired
 * right after it. One route whitens whole rectangles from the search for unique lines; the other
 * paints only the runs that the line detector collected. Both end in RepairAroundLine, which turns
 * the rectangle so that x runs along the line and the same helpers serve both axes. The search has
 * to be complete before the painting starts, since erasing changes the pixels that it reads.
 */
#include "image/layout/line_removal.h"

#include "image/core/drawing.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/layout/line_detector.h"
#include "image/tone/page_colors.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

/// `edge` is the line's outermost row, and `outward` the step away from it.
void CleanFringe(TDIB& image, Axis axis, const TRect& seen, int edge, int outward) {
    const int beyondFringe = edge + 2 * outward;
    // The second row outwards must exist to tell a fringe from a stroke. A line whose top row is 1
    // would need row -1, so its upper fringe stays.
    if (beyondFringe < 0 || beyondFringe >= LineCount(image, axis)) return;

    const int black = image.GetBlackValue();
    const int white = image.GetWhiteValue();
    VisitPixels(image, [&](auto pixels) {
        const auto fringe = pixels.Along(axis, edge + outward);
        const auto beyond = pixels.Along(axis, beyondFringe);
        for (int x = seen.Left; x <= seen.Right; ++x) {
            // Ink that goes on into the second row belongs to something larger and is kept.
            if (fringe.Get(x) == black && beyond.Get(x) != black) fringe.Set(x, white);
        }
    });
}

void RejoinStrokes(TDIB& image, Axis axis, const TRect& seen) {
    // Two rows are read on each side: for a line in rows 10 to 12 these are 8, 9, 13 and 14.
    if (seen.Top < 2 || seen.Bottom + 2 >= LineCount(image, axis)) return;

    const int black = image.GetBlackValue();
    VisitPixels(image, [&](auto pixels) {
        for (int x = seen.Left; x <= seen.Right; ++x) {
            const auto stroke = pixels.Along(Across(axis), x);
            const auto isPair = [&](int y) { return stroke.Get(y) == black && stroke.Get(y + 1) == black; };
            if (!isPair(seen.Top - 2) || !isPair(seen.Bottom + 1)) continue;
            for (int y = seen.Top; y <= seen.Bottom; ++y) stroke.Set(y, black);
        }
    });
}

TBlobList UniqueLines(const TDIB& image, Axis axis, const LineSearch& search) {
    TBlobList lines;
    FindUniqueLines(image, axis, search, lines);
    return lines;
}

int EraseRectangles(TDIB& image, Axis axis, const TBlobList& lines, LineRepairs repairs) {
    for (const TBlobItem& line : lines) EraseLine(image, axis, line.Rect, repairs);
    return lines.Count();
}

TLineList DetectedLines(const TDIB& image, Axis axis, const LineSearch& search) {
    // The limits left out are 0 and so do not apply.
    return DetectLines(image, axis,
                       {.MinLen = search.MinLen, .MaxDisconnectivity = search.MaxBreaks, .MaxSkew = 2, .MinRatio = 10});
}

int EraseRuns(TDIB& image, const TLineList& lines, int paper, LineRepairs repairs) {
    for (const TLine& line : lines) {
        FillSegments(image, line, paper);
        // The repairs work from the bounding box, so for a skewed line they look outside its
        // outermost rows and not along each run.
        RepairAroundLine(image, line.Orientation, line.BoundBox, repairs);
    }
    return static_cast<int>(lines.size());
}

}  // namespace

void EraseLine(TDIB& image, Axis axis, const TRect& line, LineRepairs repairs) {
    // Checked before the fill, so a bad rectangle leaves the image unchanged.
    RequireInside(image, Ordered(line));
    FillRect(image, line, image.GetWhiteValue());
    RepairAroundLine(image, axis, line, repairs);
}

void RepairAroundLine(TDIB& image, Axis axis, const TRect& line, LineRepairs repairs) {
    RequireInside(image, Ordered(line));
    const TRect seen = SeenAlong(axis, line);
    if (repairs.CleanBorder) {
        CleanFringe(image, axis, seen, seen.Top, -1);
        CleanFringe(image, axis, seen, seen.Bottom, 1);
    }
    if (repairs.ReconnectChars) RejoinStrokes(image, axis, seen);
}

int RemoveHLinesOld(TDIB& image, const LineSearch& search, LineRepairs repairs) {
    return EraseRectangles(image, Axis::Horizontal, UniqueLines(image, Axis::Horizontal, search), repairs);
}

int RemoveVLinesOld(TDIB& image, const LineSearch& search, LineRepairs repairs) {
    return EraseRectangles(image, Axis::Vertical, UniqueLines(image, Axis::Vertical, search), repairs);
}

int RemoveLines(TDIB& image, const LineSearch& horizontal, const LineSearch& vertical, LineRepairs repairs) {
    // Erasing a horizontal line cuts through the vertical ones that cross it, and a search made
    // afterwards could find them broken.
    const TBlobList verticalLines = UniqueLines(image, Axis::Vertical, vertical);
    const int horizontalCount = RemoveHLinesOld(image, horizontal, repairs);
    return horizontalCount + EraseRectangles(image, Axis::Vertical, verticalLines, repairs);
}

int RemoveHLines(TDIB& image, const LineSearch& search, LineRepairs repairs) {
    RequireFormat(image, pf1bit);
    return EraseRuns(image, DetectedLines(image, Axis::Horizontal, search), image.GetWhiteValue(), repairs);
}

int RemoveVLines(TDIB& image, const LineSearch& search, LineRepairs repairs) {
    // The threshold is applied to a copy, which only serves the search; its coordinates hold for
    // the original, where the lines are painted.
    TDIB bilevel = Duplicate(image);
    AutoThreshold(bilevel, tmLloyd);
    return EraseRuns(image, DetectedLines(bilevel, Axis::Vertical, search), GetBackGroundValue(image), repairs);
}

}  // namespace quorio
