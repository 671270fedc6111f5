// Small neighbourhood operations on grey images that bring out strokes and edges.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Sharpens blurred strokes: each pixel moves away from the most different pixel of its window, by their difference.
/// Throws `EQuorvaleException` "DIB Duplicate error !" for an object without a bitmap.
void FixOutOfFocus(TDIB& image, int width, int height);

/// An 8-bit copy without resolution and with a border of `depth` pixels. `zeroExpand` 1 makes the border 0, a negative
/// number makes it that number's magnitude, and anything else mirrors the picture: about the edge if `evenExpand`, so
/// that the edge line is repeated, else about the edge line itself. This and `Activity` throw `EIntOverflow` for an
/// image without pixels, or a border that makes a side longer than an `int` counts; short of that, a border that leaves
/// no image possible throws as the image's constructor.
TDIB ExpandEdge(const TDIB& image, int zeroExpand, bool evenExpand, int depth);

/// How much the grey changes around each pixel, scaled so that the most active one is 255. It has no resolution.
TDIB Activity(const TDIB& image);

/// A relief of an 8-bit image: the differences to the right and lower neighbours, about middle grey. Throws
/// `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for another depth.
void MyFilter(TDIB& image);

}  // namespace quorio
