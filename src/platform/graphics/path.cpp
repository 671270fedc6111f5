/*
 * Records an outline as two lists, the verbs and their points, which must stay in step: a reader
 * takes points by the count that belongs to each verb. A path that is not empty begins with
 * `Move`, since a segment added to an empty path puts one in first. `FFigureStart` is kept beside
 * them because after `Close` the next segment starts there, not at the last point.
 */
#include "platform/graphics/path.h"

#include <algorithm>
#include <cmath>

namespace quorio::platform {

Path Path::Rectangle(const BoxF& box) {
    Path path;
    path.MoveTo({box.Left, box.Top});
    path.LineTo({box.Right, box.Top});
    path.LineTo({box.Right, box.Bottom});
    path.LineTo({box.Left, box.Bottom});
    path.Close();
    return path;
}

void Path::MoveTo(PointF point) {
    FVerbs.push_back(Verb::Move);
    FPoints.push_back(point);
    FFigureStart = point;
}

void Path::LineTo(PointF end) {
    if (IsEmpty()) return MoveTo(end);
    FVerbs.push_back(Verb::Line);
    FPoints.push_back(end);
}

void Path::CurveTo(PointF firstControl, PointF secondControl, PointF end) {
    if (IsEmpty()) MoveTo(firstControl);
    FVerbs.push_back(Verb::Curve);
    FPoints.insert(FPoints.end(), {firstControl, secondControl, end});
}

void Path::QuadraticTo(PointF control, PointF end) {
    if (IsEmpty()) MoveTo(control);
    // The same curve as a cubic: each control point lies two thirds of the way from its end to
    // `control`. From (0, 0) by (3, 3) to (6, 0), they are (2, 2) and (4, 2).
    CurveTo(Between(CurrentPoint(), control, 2.0 / 3), Between(control, end, 1.0 / 3), end);
}

void Path::Close() {
    if (!IsEmpty() && FVerbs.back() != Verb::Close) FVerbs.push_back(Verb::Close);
}

void Path::Append(const Path& other, const Matrix& matrix) {
    if (other.IsEmpty()) return;
    FVerbs.insert(FVerbs.end(), other.FVerbs.begin(), other.FVerbs.end());
    for (const PointF& point : other.FPoints) FPoints.push_back(point * matrix);
    FFigureStart = other.FFigureStart * matrix;
}

void Path::Clear() {
    FVerbs.clear();
    FPoints.clear();
    FFigureStart = {};
}

PointF Path::CurrentPoint() const {
    return IsEmpty() || FVerbs.back() == Verb::Close ? FFigureStart : FPoints.back();
}

bool Path::IsFinite() const {
    // Leaves room for the products of two coordinates.
    constexpr double kLargest = 1e100;
    // A NaN fails the comparison, so it is rejected along with the infinities.
    return std::all_of(FPoints.begin(), FPoints.end(),
                       [&](PointF point) { return std::abs(point.X) < kLargest && std::abs(point.Y) < kLargest; });
}

std::optional<BoxF> Path::AsRectangle() const {
    constexpr size_t kCorners = 4;
    const bool returnsToStart = FPoints.size() == kCorners + 1 && FPoints.back() == FPoints.front();
    if (FPoints.size() != kCorners && !returnsToStart) return std::nullopt;
    // Cannot run past the verbs: as long as each has taken one point, point `i` has a verb, and a
    // curve or a `Close` returns at once.
    for (size_t i = 1; i < FPoints.size(); ++i) {
        if (FVerbs[i] != Verb::Line) return std::nullopt;
    }
    // The corners may run either way round, so the second and the fourth are tried in both roles.
    const auto isUpright = [&](const PointF& beside, const PointF& below) {
        return beside == PointF{FPoints[2].X, FPoints[0].Y} && below == PointF{FPoints[0].X, FPoints[2].Y};
    };
    if (!isUpright(FPoints[1], FPoints[3]) && !isUpright(FPoints[3], FPoints[1])) return std::nullopt;
    return Bounds();
}

}  // namespace quorio::platform
