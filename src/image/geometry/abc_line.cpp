/*
 * Derives distances, nearest points and rectangle crossings from the three coefficients of A x + B
 * y = C. The kind of line follows from which of A and B are zero, and most members branch on it
 * first, because horizontal and vertical lines would otherwise divide by zero. Results in pixels
 * are rounded only at the end of each calculation.
 */
#include "image/geometry/abc_line.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"

namespace quorio {
namespace {

constexpr const char* kNotOblique = "Slope and intercept not calculable as line is not oblique";

void RequireDefined(const TABCLine& line, const char* operation) {
    if (line.LineType() == ltIndeterminated) throw Exception(std::string(operation) + ": the line is undefined!");
}

/// None, one or both of the line's ends in the rectangle.
std::vector<TPoint> EndsInRect(const TABCLine& line, const TRect& rect) {
    RequireDefined(line, "IntersectionPointsInRect");
    if (!line.IsOblique()) {
        const int offset = Round(line.GetHorzOrVertOffset());
        if (line.IsHorizontal()) return {{rect.Left, offset}, {rect.Right, offset}};
        return {{offset, rect.Top}, {offset, rect.Bottom}};
    }
    // A nearly level line can meet a row far outside the range of int. The saturated rounding
    // turns that into a point that the rectangle test rejects, where Round would throw.
    const auto inRow = [&](int y) { return TPoint{RoundSaturated((line.C - y * line.B) / line.A), y}; };
    const auto inColumn = [&](int x) { return TPoint{x, RoundSaturated((line.C - x * line.A) / line.B)}; };
    std::vector<TPoint> ends;
    // With the line x - 2y = 0 and a rectangle from 0 to 10 both ways, the top row and the left
    // column both give (0, 0), the bottom row gives x = 20, which is outside, and the right column
    // gives (10, 5), which replaces the second (0, 0).
    for (const TPoint point : {inRow(rect.Top), inRow(rect.Bottom), inColumn(rect.Left), inColumn(rect.Right)}) {
        if (!ContainsInclusive(rect, point)) continue;
        if (ends.size() < 2) {
            ends.push_back(point);
        } else if (ends[1] == ends[0]) {
            ends[1] = point;  // A corner was met twice.
        }
    }
    return ends;
}

}  // namespace

// The factors 1.0 move the arithmetic to double before int can overflow. The points (1, 1) and (3,
// 5) give A = -4, B = 2 and C = -2. Two equal points give the vertical line through them.
void TABCLine::SetFrom2Points(int x1, int y1, int x2, int y2) {
    if (x1 == x2) {
        *this = {1, 0, 1.0 * x1};
    } else if (y1 == y2) {
        *this = {0, 1, 1.0 * y1};
    } else {
        *this = {1.0 * y1 - y2, 1.0 * x2 - x1, 1.0 * y1 * x2 - 1.0 * x1 * y2};
    }
}

TLineType TABCLine::LineType() const {
    if (A != 0) return B != 0 ? ltOblique : ltVertical;
    return B != 0 ? ltHorizontal : ltIndeterminated;
}

// Differs from the line type, which looks at A and B alone: with A = B = 0 and C = 5 the type is
// ltIndeterminated, yet this returns false.
bool TABCLine::IsIndeterminated() const {
    const auto isVoid = [](double value) { return value == 0 || std::isnan(value); };
    return isVoid(A) && isVoid(B) && isVoid(C);
}

void TABCLine::GetSlopeAndIntercept(double& slope, double& intercept) const {
    if (B == 0) throw Exception(kNotOblique);
    slope = -A / B;
    intercept = C / B;
}

double TABCLine::GetHorzOrVertOffset() const {
    if (IsOblique()) throw Exception(kNotOblique);
    return CheckedRatio(C, IsHorizontal() ? B : A);
}

int TABCLine::GetX(int y) const {
    return Round(CheckedRatio(C - y * B, A));
}

int TABCLine::GetY(int x) const {
    return Round(CheckedRatio(C - x * A, B));
}

double TABCLine::DistanceHortogonalFromPoint(TPoint point) const {
    if (IsOblique()) return std::abs(A * point.X + B * point.Y - C) / std::sqrt(A * A + B * B);
    RequireDefined(*this, "DistanceHortogonalFromPoint");
    return std::abs((IsHorizontal() ? point.Y : point.X) - GetHorzOrVertOffset());
}

TPoint TABCLine::NearestHortogonalPoint(TPoint point) const {
    RequireDefined(*this, "NearestHortogonalPoint");
    // Dividing by the squared length of (A, B) lets the coefficients have any scale. For -4x + 2y
    // = -2 and the point (0, 4) the norm is 20, and the foot of the perpendicular is (40 / 20, 60
    // / 20) = (2, 3).
    const double norm = A * A + B * B;
    return {Round((B * (B * point.X - A * point.Y) + A * C) / norm),
            Round((A * (A * point.Y - B * point.X) + B * C) / norm)};
}

double TABCLine::DistanceManhattanFromPoint(TPoint point) const {
    RequireDefined(*this, "DistanceManhattanFromPoint");
    if (!IsOblique()) return DistanceHortogonalFromPoint(point);
    return std::min(std::abs(1.0 * GetX(point.Y) - point.X), std::abs(1.0 * GetY(point.X) - point.Y));
}

TPoint TABCLine::NearestManhattanPoint(TPoint point) const {
    RequireDefined(*this, "NearestManhattanPoint");
    if (IsHorizontal()) return {point.X, Round(GetHorzOrVertOffset())};
    if (IsVertical()) return {Round(GetHorzOrVertOffset()), point.Y};
    const int x = GetX(point.Y);
    const int y = GetY(point.X);
    // The larger offset along the row means that the way along the column is the shorter one, so x
    // stays and y moves. A tie also moves y.
    return std::abs(1.0 * point.X - x) >= std::abs(1.0 * point.Y - y) ? TPoint{point.X, y} : TPoint{x, point.Y};
}

bool TABCLine::IntersectionPointInRect(const TRect& rect, TPoint& first, TPoint& second) const {
    const std::vector<TPoint> ends = EndsInRect(*this, rect);
    if (!ends.empty()) first = ends[0];
    if (ends.size() == 2) second = ends[1];
    return ends.size() == 2;
}

bool TABCLine::IntersectionPointInRect(const TRect& rect, TLineFittingPoint& first, TLineFittingPoint& second) const {
    // Cleared before anything can throw, so a flag left from an earlier call is not taken for a
    // result.
    first.inlier = second.inlier = false;
    const std::vector<TPoint> ends = EndsInRect(*this, rect);
    if (!ends.empty()) first = {ends[0].X, ends[0].Y, true};
    if (ends.size() == 2) second = {ends[1].X, ends[1].Y, true};
    return second.inlier;
}

}  // namespace quorio
