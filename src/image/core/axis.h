// Rows and columns as one idea, so that an operation is written once for both.
//
// A *line* along the horizontal axis is a row, and a *position* on it is an x; along the vertical axis a line is a
// column and a position a y.

#pragma once

#include "base/rect.h"

namespace quorio {

enum class Axis { Horizontal, Vertical };

constexpr Axis Across(Axis axis) {
    return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
}

constexpr TPoint PointOn(Axis axis, int line, int position) {
    return axis == Axis::Horizontal ? TPoint{position, line} : TPoint{line, position};
}

constexpr TRect Transposed(const TRect& rect) {
    return {rect.Top, rect.Left, rect.Bottom, rect.Right};
}

/// The rectangle as seen along an axis: Left and Right are then positions, Top and Bottom lines. Its own inverse.
constexpr TRect SeenAlong(Axis axis, const TRect& rect) {
    return axis == Axis::Horizontal ? rect : Transposed(rect);
}

}  // namespace quorio
