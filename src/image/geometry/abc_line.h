// A straight line as A x + B y = C, a form that holds lines of every direction alike.
//
// With A = B = 0 there is no line, and whatever measures against it throws `Exception` "<name>: the line is
// undefined!", where the name is the member's own ("IntersectionPointsInRect" for both forms of that one). A
// coordinate that does not fit an `int` throws `EIntOverflow`.

#pragma once

#include "base/rect.h"

namespace quorio {

enum class TLineType { ltOblique, ltHorizontal, ltVertical, ltIndeterminated };
using enum TLineType;

/// A point, and whether it lies on the line that is being fitted. It passes wherever a `TPoint` is asked for.
struct TLineFittingPoint {
    int x = 0;
    int y = 0;
    bool inlier = false;

    operator TPoint() const { return {x, y}; }
};

struct TABCLine {
    double A = 0;
    double B = 0;
    double C = 0;

    bool operator==(const TABCLine&) const = default;

    void SetFrom2Points(int x1, int y1, int x2, int y2);
    void SetFrom2Points(TPoint first, TPoint second) { SetFrom2Points(first.X, first.Y, second.X, second.Y); }
    void Reset() { *this = {}; }

    TLineType LineType() const;
    bool IsHorizontal() const { return LineType() == ltHorizontal; }
    bool IsVertical() const { return LineType() == ltVertical; }
    bool IsOblique() const { return LineType() == ltOblique; }

    /// Whether every coefficient is 0 or not a number.
    bool IsIndeterminated() const;

    /// Throws `Exception` "Slope and intercept not calculable as line is not oblique" for a vertical line or none.
    void GetSlopeAndIntercept(double& slope, double& intercept) const;

    /// The y of a horizontal line or the x of a vertical one. Throws the same text for an oblique line, and for none
    /// `EZeroDivide`, or `EInvalidOp` when C is 0 too.
    double GetHorzOrVertOffset() const;

    /// Both throw when the line runs the other way, or is none: `EInvalidOp` when all of the given row or column lies
    /// on it, else `EZeroDivide`.
    int GetX(int y) const;
    int GetY(int x) const;

    /// Along the perpendicular.
    double DistanceHortogonalFromPoint(TPoint point) const;
    double DistanceHortogonalFromPoint(int x, int y) const { return DistanceHortogonalFromPoint(TPoint{x, y}); }
    TPoint NearestHortogonalPoint(TPoint point) const;

    /// Along the point's row or column, whichever is shorter.
    double DistanceManhattanFromPoint(TPoint point) const;
    double DistanceManhattanFromPoint(int x, int y) const { return DistanceManhattanFromPoint(TPoint{x, y}); }
    TPoint NearestManhattanPoint(TPoint point) const;

    /// Where the line enters and leaves the rectangle; false unless there are two such points. A horizontal or vertical
    /// line always has them, even beside the rectangle. With only one, `first` is set to it and `second` stays; with
    /// none, both stay. The second form tells by `inlier` which points it has set.
    bool IntersectionPointInRect(const TRect& rect, TPoint& first, TPoint& second) const;
    bool IntersectionPointInRect(const TRect& rect, TLineFittingPoint& first, TLineFittingPoint& second) const;
};

}  // namespace quorio
