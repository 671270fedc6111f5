// The pixels of a straight line or of an ellipse's outline. No image is involved, so nothing is clipped.
//
// Each throws `EIntOverflow` for a line whose ends lie 2^31 or more apart along an axis, or a point that an `int`
// cannot hold (`EInvalidOp` for a NaN angle), and passes on what `visit` throws: the points before it have then been
// visited, or appended.

#pragma once

#include <functional>

#include "base/rect.h"
#include "image/core/point_lists.h"

namespace quorio {

using TLineProc = std::function<void(int x, int y)>;

/// A row or column is walked upwards in x or y. Any other line is walked from `second` to `first`, one pixel for each
/// step of its longer side.
void WalkLine(TPoint first, TPoint second, const TLineProc& visit);

/// As `WalkLine`, but a sloping line stops just short of (x1, y1), so that the sides of a polygon do not overlap.
void ExecProcForPixelInLine(int x1, int y1, int x2, int y2, const TLineProc& visit);
void FindPixelInLine(int x1, int y1, int x2, int y2, TPointList& points);

/// Appends a point for every `step` degrees (1 if not above 0), whether or not it differs from the last, so a tiny
/// step asks for as many points as it says, until memory runs out.
void FindPixelInEllipse(TPoint center, int xRay, int yRay, TPointList& points, double step);

/// The point of an ellipse at an angle in radians, from its centre.
TPoint EllipseOffset(int xRay, int yRay, double angle);

/// A step in degrees (1 if not above 0) as radians.
double AngleStep(double degrees);

}  // namespace quorio
