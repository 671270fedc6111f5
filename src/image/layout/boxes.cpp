/*
 * Builds boxes from the horizontal and vertical lines found in a form, and can erase them again.
 * `FindRects` looks for four lines whose ends touch and tags them so that they serve no second
 * box. `FindFormRectsAndLines` instead works from a table of which lines cross, tries their
 * combinations and lets `BoxCollector` drop the repeats. `RemoveRects` passes what `FindRects`
 * finds to `EraseBox`, which erases the sides and then repairs around them.
 */
#include "image/layout/boxes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <vector>

#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/layout/line_removal.h"

namespace quorio {
namespace {

constexpr int kUsed = 1;  ///< the tag of a line that is a side of a box

// Goes in list order. The pointer leads to the item in the list, so that the caller can tag the
// line itself.
template <class Test>
TBlobItem* FirstUnused(TBlobList& lines, Test test) {
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const TBlobItem& line) { return line.Tag != kUsed && test(line.Rect); });
    return found == lines.end() ? nullptr : &*found;
}

/// For each horizontal line, the indexes of the vertical ones that it meets, in rising order.
std::vector<std::vector<int>> FindCrossings(const TBlobList& horzLines, const TBlobList& vertLines) {
    std::vector<std::vector<int>> crossings;
    for (const TBlobItem& line : horzLines) {
        std::vector<int>& crossing = crossings.emplace_back();
        for (int i = 0; i < vertLines.Count(); ++i) {
            if (RectsIntersect(vertLines.GetItem(i).Rect, line.Rect)) crossing.push_back(i);
        }
    }
    return crossings;
}

/// Appends boxes, but no area twice.
class BoxCollector {
public:
    explicit BoxCollector(TRectBoxList& boxes) : FBoxes(boxes) {
        // Areas that the caller has listed already count as seen, so a second run adds no copies.
        for (const TRectBoxItem& box : boxes) IsNew(box.Area);
    }

    /// Opposite sides come in any order, and may reach beyond the box.
    void Add(TRect top, TRect bottom, TRect left, TRect right) {
        if (top.Top >= bottom.Top) std::swap(top, bottom);
        if (left.Left >= right.Left) std::swap(left, right);
        // The sides are cut or stretched to end at each other's outer edges, so that lines running
        // on through a table give just this box. With verticals at 20 to 22 and 60 to 62, top and
        // bottom run from 20 to 62.
        top.Left = bottom.Left = left.Left;
        top.Right = bottom.Right = right.Right;
        left.Top = right.Top = top.Top;
        left.Bottom = right.Bottom = bottom.Bottom;
        if (IsNew(MergeRects(MergeRects(top, bottom), MergeRects(left, right)))) FBoxes.Add(left, top, right, bottom);
    }

private:
    bool IsNew(const TRect& area) { return FAreas.insert({area.Left, area.Top, area.Right, area.Bottom}).second; }

    TRectBoxList& FBoxes;
    std::set<std::array<int, 4>> FAreas;
};

}  // namespace

int FindRects(const TDIB& image, const FormLineSearch& search, TRectBoxList& boxes) {
    TBlobList horzLines;
    TBlobList vertLines;
    FindUniqueHLines(image, search.Horizontal(), horzLines);
    FindUniqueVLines(image, search.Vertical(), vertLines);

    // Finds a vertical line whose upper end touches the given corner of the top line.
    const auto hangingFrom = [&](const TRect& corner) {
        return FirstUnused(vertLines,
                           [&](const TRect& line) { return RectsIntersect(SquareFromTopEdge(line), corner); });
    };
    for (TBlobItem& top : horzLines) {
        if (top.Tag == kUsed) continue;
        TBlobItem* left = hangingFrom(SquareFromLeftEdge(top.Rect));
        TBlobItem* right = hangingFrom(SquareFromRightEdge(top.Rect));
        if (left == nullptr || right == nullptr) continue;
        TBlobItem* bottom = FirstUnused(horzLines, [&](const TRect& line) {
            return RectsIntersect(SquareFromLeftEdge(line), SquareFromBottomEdge(left->Rect)) &&
                   RectsIntersect(SquareFromRightEdge(line), SquareFromBottomEdge(right->Rect));
        });
        if (bottom == nullptr) continue;
        boxes.Add(left->Rect, top.Rect, right->Rect, bottom->Rect);
        // Tagged only once all four are found, so a failed attempt leaves its lines free for
        // another box.
        left->Tag = top.Tag = right->Tag = bottom->Tag = kUsed;
    }
    return boxes.Count();
}

int FindFormRectsAndLines(const TDIB& image, const FormLineSearch& search, TRectBoxList& boxes, TBlobList& horzLines,
                          TBlobList& vertLines) {
    FindUniqueHLines(image, search.Horizontal(), horzLines);
    FindUniqueVLines(image, search.Vertical(), vertLines);
    const std::vector<std::vector<int>> crossings = FindCrossings(horzLines, vertLines);

    BoxCollector collector(boxes);
    std::vector<int> shared;
    for (int first = 0; first < horzLines.Count(); ++first) {
        // Both orders of a pair are tried, and below both orders of left and right, so a box turns
        // up four times and the collector keeps one. Three horizontal lines that all cross the
        // same three vertical ones give 36 attempts and 9 boxes.
        for (int second = 0; second < horzLines.Count() && crossings[first].size() > 1; ++second) {
            const TRect& top = horzLines.GetItem(first).Rect;
            const TRect& bottom = horzLines.GetItem(second).Rect;
            if (first == second || !HorizontalOverlap(top, bottom)) continue;

            shared.clear();
            // This needs both lists sorted, which `FindCrossings` sees to by going through the
            // vertical lines by index.
            std::set_intersection(crossings[first].begin(), crossings[first].end(), crossings[second].begin(),
                                  crossings[second].end(), std::back_inserter(shared));
            for (const int left : shared) {
                for (const int right : shared) {
                    if (left == right) continue;
                    collector.Add(top, bottom, vertLines.GetItem(left).Rect, vertLines.GetItem(right).Rect);
                }
            }
        }
    }
    return boxes.Count();
}

void EraseBox(TDIB& image, const TRectBoxItem& box, bool reconnectChars) {
    const std::pair<Axis, TRect> sides[] = {{Axis::Horizontal, box.Top},
                                            {Axis::Horizontal, box.Bottom},
                                            {Axis::Vertical, box.Left},
                                            {Axis::Vertical, box.Right}};
    // All sides are checked before any is erased, so that a box reaching outside leaves the image as it was.
    for (const auto& side : sides) RequireInside(image, Ordered(side.second));
    for (const auto& [axis, side] : sides) EraseLine(image, axis, side, {.CleanBorder = true});
    // Starts after all four sides are erased, so that no repair meets a side of this box still
    // standing.
    for (const auto& [axis, side] : sides) RepairAroundLine(image, axis, side, {.ReconnectChars = reconnectChars});
}

void RemoveRects(TDIB& image, const FormLineSearch& search, bool reconnectChars) {
    TRectBoxList boxes;
    // All boxes are found before the first is erased, since erasing changes the image that the
    // search reads.
    FindRects(image, search, boxes);
    for (const TRectBoxItem& box : boxes) EraseBox(image, box, reconnectChars);
}

}  // namespace quorio
