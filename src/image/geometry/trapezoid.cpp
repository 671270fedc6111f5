#include "image/geometry/trapezoid.h"

#include <algorithm>

#include "base/numbers.h"
#include "image/core/drawing.h"
#include "image/core/pixel_view.h"
#include "image/geometry/shift.h"
#include "image/geometry/side.h"

namespace quorio {
namespace {

/// Unlike `FillRect`, takes a reversed rectangle for an empty one.
void Paint(TDIB& image, const TRect& rect, int color) {
    if (!IsEmptyInclusive(rect)) FillRect(image, rect, color);
}

/// Paints the wedge between one side of the bounds and the edge from `from` to `to`.
void PaintBeyondEdge(TDIB& image, const TRect& bounds, Side side, TPoint from, TPoint to, int color) {
    const Axis axis = AxisOf(side);
    const TRect edge = SeenAlong(axis, {from.X, from.Y, to.X, to.Y});
    if (edge.Top == edge.Bottom || edge.Right < edge.Left) return;
    const double step = (1.0 * edge.Bottom - edge.Top) / (1.0 * edge.Right - edge.Left + 1);
    const int outer = EdgeOf(bounds, side);
    for (int at = std::max(edge.Left, 0); at <= std::min(edge.Right, LineLength(image, axis) - 1); ++at) {
        const int line = CheckedAdd(edge.Top, Round((1.0 * at - edge.Left) * step));
        const int inner = CheckedSub(line, Inward(side));
        Paint(image, SeenAlong(axis, IsFar(side) ? TRect{at, inner, at, outer} : TRect{at, outer, at, inner}), color);
    }
}

void PaintWithinBounds(TDIB& image, const Quadrilateral& corners, int color) {
    const TRect box = corners.Bounds();
    const auto [topLeft, topRight, bottomRight, bottomLeft] = corners;
    PaintBeyondEdge(image, box, Side::Left, topLeft, bottomLeft, color);
    PaintBeyondEdge(image, box, Side::Right, topRight, bottomRight, color);
    PaintBeyondEdge(image, box, Side::Top, topLeft, topRight, color);
    PaintBeyondEdge(image, box, Side::Bottom, bottomLeft, bottomRight, color);

    Paint(image, {box.Left, box.Top, CheckedSub(topLeft.X, 1), CheckedSub(topLeft.Y, 1)}, color);
    Paint(image, {CheckedAdd(topRight.X, 1), box.Top, box.Right, CheckedSub(topRight.Y, 1)}, color);
    Paint(image, {CheckedAdd(bottomRight.X, 1), CheckedAdd(bottomRight.Y, 1), box.Right, box.Bottom}, color);
    Paint(image, {box.Left, CheckedAdd(bottomLeft.Y, 1), CheckedSub(bottomLeft.X, 1), box.Bottom}, color);
}

}  // namespace

TRect Quadrilateral::Bounds() const {
    return {std::min(TopLeft.X, BottomLeft.X), std::min(TopLeft.Y, TopRight.Y), std::max(TopRight.X, BottomRight.X),
            std::max(BottomLeft.Y, BottomRight.Y)};
}

Quadrilateral Quadrilateral::Scaled(int factor) const {
    const auto scaled = [factor](TPoint point) {
        return TPoint{CheckedMul(point.X, factor), CheckedMul(point.Y, factor)};
    };
    return {scaled(TopLeft), scaled(TopRight), scaled(BottomRight), scaled(BottomLeft)};
}

void CleanTrapezoid(TDIB& image, const Quadrilateral& corners, int background) {
    const TRect whole = image.ImageRect();
    const TRect box = corners.Bounds();
    Paint(image, {0, 0, CheckedSub(box.Left, 1), whole.Bottom}, background);
    Paint(image, {CheckedAdd(box.Right, 1), 0, whole.Right, whole.Bottom}, background);
    Paint(image, {0, 0, whole.Right, CheckedSub(box.Top, 1)}, background);
    Paint(image, {0, CheckedAdd(box.Bottom, 1), whole.Right, whole.Bottom}, background);
    PaintWithinBounds(image, corners, background);
}

void CropTrapezoid(TDIB& image, const Quadrilateral& corners, int background) {
    PaintWithinBounds(image, corners, background);
    Crop(image, corners.Bounds());
}

}  // namespace quorio
