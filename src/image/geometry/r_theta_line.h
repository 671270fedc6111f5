// A straight line as slope and intercept, together with the cell of a Hough space in which it was found.
//
// The slope form y = m x + n cannot hold a vertical line, so `v` tells the kind, and a vertical line keeps its x in
// `n`.
//
// The measures round to whole pixels: a coordinate beyond the range of an `int` throws `EIntOverflow`, and one that is
// not a number `EInvalidOp`.

#pragma once

#include <string>

#include "base/rect.h"

namespace quorio {

struct TRThetaLine {
    /// The values of `v`.
    static constexpr int kSloped = 0;
    static constexpr int kVertical = 1;
    static constexpr int kWiped = -2;

    static constexpr int kNoIndex = -1;
    static constexpr int kNoCoordinate = 99999;

    int p = 0;  ///< A tag for the line's holder.
    int i_theta = kNoIndex;
    int j_r = kNoIndex;
    int i_class = kNoIndex;
    double m = -1;
    double n = -1;
    int v = kWiped;

    void Wipe() { *this = {}; }
    bool IsWipe() const { return v == kWiped; }
    void CopyFrom(const TRThetaLine& source) { *this = source; }
    void CopyTo(TRThetaLine& target) const { target = *this; }

    // ---- Becoming another line

    void GetFrom2Points(TPoint first, TPoint second);
    void GetFrom2PointsD(TPointD first, TPointD second);

    /// The line a + b x + c y = 0. `GetABC` gives the coefficients back in the same order. With b and c both 0 it
    /// throws `EZeroDivide`, or `EInvalidOp` when a is 0 too, and the line stays.
    void GetFromABC(double a, double b, double c);
    void GetABC(double& a, double& b, double& c) const;

    void GetFromPointAndSkew(TPoint point, double degrees);

    /// Through the point, and parallel or perpendicular to `other`.
    void GetParToPoint(const TRThetaLine& other, TPoint point);
    void GetPerpToPoint(const TRThetaLine& other, int x, int y) { GetPerpToPointD(other, x, y); }
    void GetPerpToPointD(const TRThetaLine& other, double x, double y);

    /// Moves the line sideways by a distance: a positive one to the right or, for a horizontal line, down.
    void Scift(double amount);

    // ---- Measures

    /// `kNoCoordinate` when the line runs the other way.
    int GetY(int x) const;
    int GetX(int y) const;

    double Distance(double x, double y) const;
    double Distance(TPoint point) const { return Distance(point.X, point.Y); }
    double Distance(TPointD point) const { return Distance(point.X, point.Y); }

    /// 0 for lines that cross. Lines of the same angle index count as parallel, their distance indexes apart.
    double Distance(const TRThetaLine& other) const;

    /// That distance, and the crossing; (-1, -1) when there is none.
    double Intersect(const TRThetaLine& other, TPoint& crossing) const;

    /// Where the line meets the rectangle's edges, clockwise from the top; (-1000, -1000) for a missing point.
    void Intersect(const TRect& rect, TPoint& first, TPoint& second) const;

    /// The same from the left edge on, with (left - 1, -1) for a missing point.
    void Intersect(TPoint topLeft, TPoint bottomRight, TPoint& first, TPoint& second) const;

    bool IsPerpTo(const TRThetaLine& other, double tolerance) const;

    /// The smaller angle between the lines, in degrees. Nearly perpendicular slopes give 90.
    double GetAngWith(const TRThetaLine& other) const;

    std::string ToString() const;
};

/// Default settings for a detector of such lines.
struct TRThetaLineParams {
    double AngleStep = 1.0 / 30;
    int AngleCells = 100;
    int MaxDistance = 3500;
    int DistanceCells = 167;  ///< The root of 8 x `MaxDistance`.
    double DistanceTolerance = 10.0;
    double GrowthFactor = 1.1;
    int MaxPoints = 20000;
    int MinPoints = 10;
    double AngleTolerance = 0.3;
};

inline constexpr TRThetaLineParams RThetaLineParams;

}  // namespace quorio
