// The four sides of an image as one idea, so that a search from the edge inward is written once.
//
// Seen from a side, a pixel has a *position* along that side (its x or y, as on a line of image/core/axis.h) and a
// *depth*, which is 0 on the outermost row or column and grows inward.

#pragma once

#include <array>

#include "image/core/axis.h"
#include "image/core/dib.h"

namespace quorio {

enum class Side { Left, Top, Right, Bottom };

inline constexpr std::array kSides{Side::Left, Side::Top, Side::Right, Side::Bottom};

/// The axis along which the side runs.
constexpr Axis AxisOf(Side side) {
    return side == Side::Left || side == Side::Right ? Axis::Vertical : Axis::Horizontal;
}

/// Whether the side lies opposite the origin, so that coordinates fall as the depth grows.
constexpr bool IsFar(Side side) {
    return side == Side::Right || side == Side::Bottom;
}

/// What a step inward adds to the number of a row or column.
constexpr int Inward(Side side) {
    return IsFar(side) ? -1 : 1;
}

/// The sides at which a line along the axis begins and ends.
constexpr Side StartOf(Axis axis) {
    return axis == Axis::Horizontal ? Side::Left : Side::Top;
}
constexpr Side EndOf(Axis axis) {
    return axis == Axis::Horizontal ? Side::Right : Side::Bottom;
}

constexpr int EdgeOf(const TRect& rect, Side side) {
    const TRect seen = SeenAlong(AxisOf(side), rect);
    return IsFar(side) ? seen.Bottom : seen.Top;
}

/// The rectangle whose edges are `edgeOf(side)`.
template <class Edge>
TRect RectOfSides(Edge edgeOf) {
    return {edgeOf(Side::Left), edgeOf(Side::Top), edgeOf(Side::Right), edgeOf(Side::Bottom)};
}

/// The number of the row or column at a depth. It is its own inverse, so it also gives the depth of a line.
inline int LineAtDepth(const TDIB& image, Side side, int depth) {
    if (!IsFar(side)) return depth;
    return (side == Side::Right ? image.Width() : image.Height()) - 1 - depth;
}

inline TPoint PointAtDepth(const TDIB& image, Side side, int position, int depth) {
    return PointOn(AxisOf(side), LineAtDepth(image, side, depth), position);
}

/// The positions `first` to `last`, from the side down to `depth`; all ends included.
inline TRect BandAlong(const TDIB& image, Side side, int first, int last, int depth) {
    return SeenAlong(AxisOf(side),
                     Ordered({first, LineAtDepth(image, side, 0), last, LineAtDepth(image, side, depth)}));
}

/// The dots per inch in which depths are measured from this side.
inline int DepthResolution(const TDIB& image, Side side) {
    return AxisOf(side) == Axis::Vertical ? image.XResolution() : image.YResolution();
}

}  // namespace quorio
