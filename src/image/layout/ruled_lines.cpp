/*
 * Finds ruled lines by collecting long runs of ink row by row and, for the unique lines, stacking
 * the runs that touch. A vertical search reads a turned bit plane, so the same row code serves
 * both axes and `SeenAlong` turns the rectangles back for the list. Stacking depends on the runs
 * arriving in row order, which `FindRuns` provides. The ratio test has to wait until all runs are
 * stacked, since a line's thickness is not known earlier.
 */
#include "image/layout/ruled_lines.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "image/core/bit_plane.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/layout/plane_where.h"

namespace quorio {
namespace {

/// The last pixel of the run that begins at `start`.
int EndOfRun(const BitPlane& ink, int y, int start, int maxBreaks) {
    // One break is granted per 64 pixels of length, so a run that has already grown to 640 pixels
    // may have ten even if `maxBreaks` is 0.
    constexpr int kPixelsPerBreak = 64;
    const int last = ink.Width() - 1;
    int x = start + 1;
    // Each pass jumps behind the next clear pixel, so `breaks` counts clear pixels and not gaps: a
    // hole three pixels wide costs three.
    for (int breaks = 0; x <= last && (breaks <= maxBreaks || (x - start + 1) / kPixelsPerBreak >= breaks); ++breaks) {
        x = ink.NextClear(y, x) + 1;
    }
    // The scan can stop on clear pixels or beyond the row. Stepping back to ink ends at `start` at
    // the latest, because that pixel is set.
    x = std::min(x, last);
    while (!ink.Get(x, y)) --x;
    return x;
}

/// Row by row.
std::vector<TRect> FindRuns(const BitPlane& ink, int minLen, int maxBreaks) {
    std::vector<TRect> runs;
    for (int y = 0; y < ink.Height(); ++y) {
        for (int start = ink.NextSet(y, 0); start < ink.Width();) {
            const int end = EndOfRun(ink, y, start, maxBreaks);
            if (end - start + 1 >= minLen) runs.push_back({start, y, end, y});
            // The limit is needed when the run ends in the last column, where end + 2 would lie
            // outside the row.
            start = ink.NextSet(y, std::min(end + 2, ink.Width()));
        }
    }
    return runs;
}

/// As seen along the axis.
std::vector<TRect> FindBlackRuns(const TDIB& image, Axis axis, int minLen, int maxBreaks) {
    // The depth is tested before the size, so an empty image of the wrong depth still throws.
    RequireFormat(image, pf1bit);
    if (image.IsEmpty()) return {};
    return FindRuns(BitPlane::Ink(image, axis), minLen, maxBreaks);
}

std::vector<TRect> FindGrayRuns(const TDIB& image, int minLen, int maxBreaks, int minColor, int maxColor) {
    if (image.PixelFormat() != pf8bit) RequireFormat(image, pf4bit);
    if (image.IsEmpty()) return {};

    // This plane is not turned, so gray runs are found along the rows alone.
    const BitPlane ink = PlaneWhere(image, [&](int value) { return value >= minColor && value <= maxColor; });
    return FindRuns(ink, minLen, maxBreaks);
}

int AppendRuns(const std::vector<TRect>& runs, Axis axis, TBlobList& list) {
    for (const TRect& run : runs) list.AddRect(SeenAlong(axis, run));
    return list.Count();
}

/// Each run goes to the first line that it touches, or begins a new one.
void StackRuns(const std::vector<TRect>& runs, Axis axis, TBlobList& lines) {
    // Items are looked up by index each time, as the list grows while the runs are stacked.
    const auto rectOf = [&](int line) { return SeenAlong(axis, lines.GetItem(line).Rect); };
    std::vector<int> open(lines.Count());
    std::iota(open.begin(), open.end(), 0);

    int row = -1;
    for (const TRect& run : runs) {
        if (run.Top != row) {
            row = run.Top;
            // For row 10 a line that ends at row 9 can still be continued, while one that ends at
            // 8 is closed. `Ordered` is there for the caller's own rectangles, whose top and
            // bottom may be swapped.
            std::erase_if(open, [&](int line) { return Ordered(rectOf(line)).Bottom < row - 1; });
        }
        const auto touched =
            std::find_if(open.begin(), open.end(), [&](int line) { return RectsTouchVertically(rectOf(line), run); });
        // Two lines that a later run bridges are not merged: the run widens the first, and the
        // second stays in the list.
        if (touched == open.end()) {
            open.push_back(lines.AddRect(SeenAlong(axis, run)));
        } else {
            lines.GetItem(*touched).Rect = SeenAlong(axis, BoundingRect(rectOf(*touched), run));
        }
    }
}

}  // namespace

int FindHLines(const TDIB& image, int minLen, int maxBreaks, TBlobList& runs) {
    return AppendRuns(FindBlackRuns(image, Axis::Horizontal, minLen, maxBreaks), Axis::Horizontal, runs);
}

int FindVLines(const TDIB& image, int minLen, int maxBreaks, TBlobList& runs) {
    return AppendRuns(FindBlackRuns(image, Axis::Vertical, minLen, maxBreaks), Axis::Vertical, runs);
}

int FindGrayHLines(const TDIB& image, int minLen, int maxBreaks, TBlobList& runs, int minColor, int maxColor) {
    return AppendRuns(FindGrayRuns(image, minLen, maxBreaks, minColor, maxColor), Axis::Horizontal, runs);
}

int FindUniqueLines(const TDIB& image, Axis axis, const LineSearch& search, TBlobList& lines) {
    StackRuns(FindBlackRuns(image, axis, search.MinLen, search.MaxBreaks), axis, lines);
    lines.RemoveIf([&](const TBlobItem& line) {
        const TRect rect = SeenAlong(axis, line.Rect);
        return static_cast<double>(InclusiveWidth(rect)) / InclusiveHeight(rect) < search.MinRatio;
    });
    return lines.Count();
}

int FindUniqueHLines(const TDIB& image, const LineSearch& search, TBlobList& lines) {
    return FindUniqueLines(image, Axis::Horizontal, search, lines);
}

int FindUniqueVLines(const TDIB& image, const LineSearch& search, TBlobList& lines) {
    return FindUniqueLines(image, Axis::Vertical, search, lines);
}

int FindUniqueGrayHLines(const TDIB& image, int minLen, int maxBreaks, TBlobList& lines) {
    constexpr int kLightestInk = 128;
    StackRuns(FindGrayRuns(image, minLen, maxBreaks, 0, kLightestInk), Axis::Horizontal, lines);
    return lines.Count();
}

}  // namespace quorio
