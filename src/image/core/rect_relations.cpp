/*
 * Answers questions about rectangles by splitting each into its columns and its rows, two `Extent`
 * values that are tested apart. Rectangles intersect when both pairs of extents meet; the touching
 * tests grow one rectangle and then ask the same. Lengths come from `Reach`, the difference of the
 * edges, which is one less than the number of columns or rows.
 */
#include "image/core/rect_relations.h"

#include <algorithm>
#include <cstdint>

#include "base/numbers.h"

namespace quorio {
namespace {

struct Extent {
    int First;
    int Last;

    bool Holds(int position) const { return position >= First && position <= Last; }
    bool HoldsAnEndOf(Extent other) const { return Holds(other.First) || Holds(other.Last); }
    // A reversed extent holds no position but can still be spanned: {4, 4} spans {5, 3}, since 4
    // <= 5 and 3 <= 4.
    bool Spans(Extent other) const { return First <= other.First && other.Last <= Last; }
    int Reach() const { return CheckedSub(Last, First); }
};

Extent Columns(const TRect& rect) {
    return {rect.Left, rect.Right};
}
Extent Rows(const TRect& rect) {
    return {rect.Top, rect.Bottom};
}

/// Symmetric unless an extent is reversed, as those of shrunk rectangles can be.
bool Meets(Extent a, Extent b) {
    return b.HoldsAnEndOf(a) || a.Spans(b) || b.Spans(a);
}

}  // namespace

bool HorizontalOverlap(const TRect& a, const TRect& b) {
    return Meets(Columns(a), Columns(b)) || Meets(Columns(b), Columns(a));
}

bool VerticalOverlap(const TRect& a, const TRect& b) {
    return Meets(Rows(a), Rows(b)) || Meets(Rows(b), Rows(a));
}

bool RectsIntersect(const TRect& a, const TRect& b) {
    return (Meets(Rows(a), Rows(b)) && Meets(Columns(a), Columns(b))) ||
           (Meets(Rows(b), Rows(a)) && Meets(Columns(b), Columns(a)));
}

bool VerticalExtentsOverlap(const TRect& a, const TRect& b) {
    // Without the spanning test, rows {5, 3} and {4, 4} do not overlap here, though
    // `VerticalOverlap` says they do.
    return Rows(a).HoldsAnEndOf(Rows(b)) || Rows(b).HoldsAnEndOf(Rows(a));
}

bool RectsTouchVertically(const TRect& a, const TRect& b) {
    // One more row on each side lets rows 0 to 9 meet rows that start at 10, but not at 11. The
    // columns are not grown, so diagonal neighbours do not touch.
    return RectsIntersect({a.Left, CheckedSub(a.Top, 1), a.Right, CheckedAdd(a.Bottom, 1)}, b);
}

bool RectsTouchHorizontally(const TRect& a, const TRect& b) {
    return RectsIntersect({CheckedSub(a.Left, 1), a.Top, CheckedAdd(a.Right, 1), a.Bottom}, b);
}

double RectOverlapPercent(const TRect& a, const TRect& b) {
    const TRect common = Intersection(a, b);
    if (IsEmptyHalfOpen(common)) return 0;
    // Columns 0 to 9 and 5 to 14 over the same ten rows share 50 of 100 pixels, which gives 50.
    return static_cast<double>(CheckedMul(RectArea(common), 100)) /
           static_cast<double>(std::min(RectArea(a), RectArea(b)));
}

TRect SquareFromTopEdge(const TRect& rect) {
    // Columns 10 to 14 reach 4, so a top of 100 gives a bottom of 104: 5 x 5 pixels. The square
    // may pass the bottom of a rectangle that is wider than high.
    return {rect.Left, rect.Top, rect.Right, CheckedAdd(rect.Top, Columns(rect).Reach())};
}

TRect SquareFromBottomEdge(const TRect& rect) {
    return {rect.Left, CheckedSub(rect.Bottom, Columns(rect).Reach()), rect.Right, rect.Bottom};
}

TRect SquareFromLeftEdge(const TRect& rect) {
    return {rect.Left, rect.Top, CheckedAdd(rect.Left, Rows(rect).Reach()), rect.Bottom};
}

TRect SquareFromRightEdge(const TRect& rect) {
    return {CheckedSub(rect.Right, Rows(rect).Reach()), rect.Top, rect.Right, rect.Bottom};
}

int64_t RectArea(const TRect& rect) {
    // Widened before the 1 is added, because a reach may already be the largest `int`.
    return (int64_t{Columns(rect).Reach()} + 1) * (int64_t{Rows(rect).Reach()} + 1);
}

int RectCenterX(const TRect& rect) {
    // Halves the reach, not the sum of the edges, which could overflow. Columns 10 to 13 give 11.
    return rect.Left + Columns(rect).Reach() / 2;
}

bool IsHorizontalRect(const TRect& rect) {
    return Rows(rect).Reach() < Columns(rect).Reach();
}

TRect OffsetRect(const TRect& rect, int dx, int dy) {
    return {CheckedAdd(rect.Left, dx), CheckedAdd(rect.Top, dy), CheckedAdd(rect.Right, dx),
            CheckedAdd(rect.Bottom, dy)};
}

int64_t SquaredDistance(TPoint a, TPoint b) {
    const int64_t dx = CheckedSub(a.X, b.X);
    const int64_t dy = CheckedSub(a.Y, b.Y);
    // Each square is at most 2^62, so the sum can pass 64 bits only when both differences are
    // -2^31.
    return CheckedAdd(dx * dx, dy * dy);
}

}  // namespace quorio
