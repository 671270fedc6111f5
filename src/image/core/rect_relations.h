// How the rectangles of regions and ruled lines lie to each other. All of them include both edges.
//
// Whatever measures a rectangle, or moves an edge, uses checked arithmetic: a rectangle whose sides reach across 2^31
// or more, or an edge moved beyond an `int`, throws `EIntOverflow`.

#pragma once

#include <cstdint>

#include "base/rect.h"

namespace quorio {

constexpr bool RectsEqual(const TRect& a, const TRect& b) {
    return a == b;
}
constexpr bool IsNullRect(const TRect& rect) {
    return rect == TRect{};
}

constexpr bool PointInRect(const TRect& rect, TPoint point) {
    return ContainsInclusive(rect, point);
}

/// Whether they share a column, a row, or a pixel.
bool HorizontalOverlap(const TRect& a, const TRect& b);
bool VerticalOverlap(const TRect& a, const TRect& b);
bool RectsIntersect(const TRect& a, const TRect& b);

/// Whether the top or bottom edge of one lies within the rows of the other. That is `VerticalOverlap`, except for
/// reversed rectangles.
bool VerticalExtentsOverlap(const TRect& a, const TRect& b);

/// Whether they intersect, or one lies directly above, or directly beside, the other.
bool RectsTouchVertically(const TRect& a, const TRect& b);
bool RectsTouchHorizontally(const TRect& a, const TRect& b);

/// The share of the smaller one that the other covers. A single common row or column counts as nothing.
double RectOverlapPercent(const TRect& a, const TRect& b);

/// A reversed rectangle is enclosed by none.
constexpr bool IsRectEnclosed(const TRect& inner, const TRect& outer) {
    return !IsEmptyInclusive(inner) && Encloses(outer, inner);
}

constexpr TRect MergeRects(const TRect& a, const TRect& b) {
    return BoundingRect(a, b);
}

/// The square that stands on one edge and reaches inwards. For a ruled line these are its end caps: two lines meet in
/// a corner when their caps intersect.
TRect SquareFromTopEdge(const TRect& rect);
TRect SquareFromBottomEdge(const TRect& rect);
TRect SquareFromLeftEdge(const TRect& rect);
TRect SquareFromRightEdge(const TRect& rect);

int64_t RectArea(const TRect& rect);
int RectCenterX(const TRect& rect);

/// Whether it is wider than high.
bool IsHorizontalRect(const TRect& rect);

/// Moved by (dx, dy).
TRect OffsetRect(const TRect& rect, int dx, int dy);

int64_t SquaredDistance(TPoint a, TPoint b);

}  // namespace quorio
