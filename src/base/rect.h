// Points and rectangles on a pixel grid; x grows to the right and y downwards.
//
// Two conventions meet in `TRect`. The image object counts both edges in, so that (0, 0, 0, 0) is one pixel; device
// contexts and canvases leave the right and bottom edges out, so that the same rectangle is empty. The type cannot
// tell which is meant, so every helper says it in its name.

#pragma once

#include <algorithm>

namespace quorio {

struct TPoint {
    int X = 0;
    int Y = 0;

    bool operator==(const TPoint&) const = default;
};

struct TPointD {
    double X = 0;
    double Y = 0;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TRect&) const = default;
};

/// The common part, in either convention; an empty rectangle of that convention when there is none.
constexpr TRect Intersection(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

/// The smallest rectangle around both, in either convention.
constexpr TRect BoundingRect(const TRect& a, const TRect& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

/// With its edges in order, left before right and top before bottom.
constexpr TRect Ordered(const TRect& rect) {
    return BoundingRect(rect, {rect.Right, rect.Bottom, rect.Left, rect.Top});
}

/// Whether no edge of `inner` lies outside `outer`, in either convention.
constexpr bool Encloses(const TRect& outer, const TRect& inner) {
    return Intersection(outer, inner) == inner;
}

constexpr int InclusiveWidth(const TRect& rect) {
    return rect.Right - rect.Left + 1;
}
constexpr int InclusiveHeight(const TRect& rect) {
    return rect.Bottom - rect.Top + 1;
}
constexpr bool IsEmptyInclusive(const TRect& rect) {
    return rect.Right < rect.Left || rect.Bottom < rect.Top;
}
constexpr bool ContainsInclusive(const TRect& rect, TPoint point) {
    return point.X >= rect.Left && point.X <= rect.Right && point.Y >= rect.Top && point.Y <= rect.Bottom;
}

constexpr int HalfOpenWidth(const TRect& rect) {
    return rect.Right - rect.Left;
}
constexpr int HalfOpenHeight(const TRect& rect) {
    return rect.Bottom - rect.Top;
}
constexpr bool IsEmptyHalfOpen(const TRect& rect) {
    return rect.Right <= rect.Left || rect.Bottom <= rect.Top;
}
constexpr bool ContainsHalfOpen(const TRect& rect, TPoint point) {
    return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top && point.Y < rect.Bottom;
}

}  // namespace quorio
