/*
 * Builds lines from points, coefficients, angles or other lines, and measures their crossings,
 * distances and angles. The constructing methods replace the whole line, so indexes from an
 * earlier detection do not survive them. `Crossing` decides whether two lines meet and where, in
 * exact coordinates. The distance between lines and the crossings with a line or a rectangle rest
 * on it, and rounding to pixels comes afterwards. Vertical lines take a separate path almost
 * everywhere, as their `n` is an x and their `m` means nothing.
 */
#include "image/geometry/r_theta_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"

namespace quorio {
namespace {

// The reciprocal of a slope below this could overflow to infinity, so such a line counts as
// horizontal when a perpendicular is built.
constexpr double kFlattestSlope = 1 / 8.5e307;
constexpr double kRoughRightAngle = 1.57;
constexpr double kPerpendicularTolerance = 0.1;
constexpr TPoint kNoCrossing{-1, -1};
constexpr TPoint kNoEdgePoint{-1000, -1000};

// Negative zero compares equal to 0 and is replaced by the plain one, so that a zero is not
// printed with a minus sign.
double WithoutNegativeZero(double value) {
    return value == 0 ? 0 : value;
}

std::string Decimal(double value) {
    constexpr int kDecimals = 5;
    // The largest double has 309 digits before the point. With sign, point and five decimals that
    // makes 316 characters, so every finite value fits.
    std::array<char, 320> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), WithoutNegativeZero(value),
                                      std::chars_format::fixed, kDecimals);
    return result.ec == std::errc() ? std::string(text.data(), result.ptr) : "?";
}

bool AreSloped(const TRThetaLine& a, const TRThetaLine& b) {
    return a.v == TRThetaLine::kSloped && b.v == TRThetaLine::kSloped;
}

// Gives nothing for two vertical lines, for equal slopes, for a shared angle index even if the
// slopes differ a little, and when a line is wiped. The slopes 1 and -1 with intercepts 0 and 10
// give x = 10 / 2 = 5 and y = 5.
std::optional<TPointD> Crossing(const TRThetaLine& a, const TRThetaLine& b) {
    if (a.v == TRThetaLine::kVertical && b.v == TRThetaLine::kSloped) return TPointD{a.n, b.n + b.m * a.n};
    if (a.v == TRThetaLine::kSloped && b.v == TRThetaLine::kVertical) return Crossing(b, a);
    const bool shareAngleIndex = a.i_theta == b.i_theta && a.i_theta != TRThetaLine::kNoIndex;
    if (!AreSloped(a, b) || shareAngleIndex || a.m == b.m) return std::nullopt;
    const double x = (b.n - a.n) / (a.m - b.m);
    return TPointD{x, x * a.m + a.n};
}

void AddIfInside(std::vector<TPoint>& points, const TRect& rect, double x, double y) {
    // Rounding comes before the test, so a crossing at x = -0.4 still counts as lying on a left
    // edge at 0.
    const TPoint point{RoundSaturated(x), RoundSaturated(y)};
    if (ContainsInclusive(rect, point)) points.push_back(point);
}

}  // namespace

void TRThetaLine::GetFrom2Points(TPoint first, TPoint second) {
    GetFrom2PointsD({1.0 * first.X, 1.0 * first.Y}, {1.0 * second.X, 1.0 * second.Y});
    // Must follow the call above, which resets `p` along with the rest of the line.
    p = kNoIndex;
    if (v == kVertical) m = 0;
}

void TRThetaLine::GetFrom2PointsD(TPointD first, TPointD second) {
    const double run = first.X - second.X;
    // Two equal points end here as well and give the vertical line through them. Past this test
    // the division by `run` is defined.
    if (run == 0) {
        *this = {.n = first.X, .v = kVertical};
        return;
    }
    *this = {.m = WithoutNegativeZero((first.Y - second.Y) / run),
             .n = WithoutNegativeZero((first.X * second.Y - second.X * first.Y) / run),
             .v = kSloped};
}

// A zero `c` leaves a + b x = 0, which is the vertical line x = -a / b. The ratio is worked out
// before the assignment, so a throw leaves the old line intact.
void TRThetaLine::GetFromABC(double a, double b, double c) {
    *this = c != 0 ? TRThetaLine{.m = -b / c, .n = -a / c, .v = kSloped}
                   : TRThetaLine{.n = CheckedRatio(-a, b), .v = kVertical};
}

// The coefficients come back normalised, not as they were given: 2, 4, 2 is stored as slope -2 and
// intercept -1, and returns as 1, 2, 1.
void TRThetaLine::GetABC(double& a, double& b, double& c) const {
    a = -n;
    b = v == kVertical ? 1 : -m;
    c = v == kVertical ? 0 : 1;
}

void TRThetaLine::GetFromPointAndSkew(TPoint point, double degrees) {
    // In floating point the tangent of 90 degrees is a huge finite number, not infinity. Hence the
    // exact comparison with 90 and -90 below, which picks the vertical form.
    const double slope = std::tan(DegToRad(degrees));
    *this = std::abs(degrees) == kRightAngle ? TRThetaLine{.n = 1.0 * point.X, .v = kVertical}
                                             : TRThetaLine{.m = slope, .n = point.Y - point.X * slope, .v = kSloped};
}

void TRThetaLine::GetParToPoint(const TRThetaLine& other, TPoint point) {
    *this = other.v == kVertical ? TRThetaLine{.m = 0, .n = 1.0 * point.X, .v = kVertical}
                                 : TRThetaLine{.m = other.m, .n = point.Y - point.X * other.m, .v = kSloped};
}

// The new line has slope -1/m and passes through the point, hence the intercept y + x/m. For slope
// 2 and the point (4, 1) that is slope -0.5 and intercept 3. `other` may be this same line, as the
// new values are complete before they are assigned.
void TRThetaLine::GetPerpToPointD(const TRThetaLine& other, double x, double y) {
    if (other.v == kVertical) {
        *this = {.m = 0, .n = y, .v = kSloped};
    } else if (std::abs(other.m) <= kFlattestSlope) {
        *this = {.m = 0, .n = x, .v = kVertical};
    } else {
        *this = {.m = -1 / other.m, .n = y + x / other.m, .v = kSloped};
    }
}

void TRThetaLine::Scift(double amount) {
    if (IsWipe()) return;
    // A sideways distance d changes the intercept by d * sqrt(1 + m * m). Moving right lowers it
    // for a rising `m` and raises it for a negative one, which `copysign` settles: with slope 0.75
    // and amount 4, `n` falls by 5; with -0.75 it grows by 5.
    n += v == kVertical || m == 0 ? amount : -amount * std::copysign(std::sqrt(1 + m * m), m);
}

int TRThetaLine::GetY(int x) const {
    return v == kVertical ? kNoCoordinate : Round(x * m + n);
}

int TRThetaLine::GetX(int y) const {
    if (v == kVertical) return Round(n);
    return m != 0 ? Round((y - n) / m) : kNoCoordinate;
}

double TRThetaLine::Distance(double x, double y) const {
    return v == kVertical ? std::abs(x - n) : std::abs(y - m * x - n) / std::sqrt(m * m + 1);
}

double TRThetaLine::Distance(const TRThetaLine& other) const {
    if (Crossing(*this, other)) return 0;
    if (!AreSloped(*this, other)) return std::abs(n - other.n);
    if (j_r != kNoIndex && other.j_r != kNoIndex) return std::abs(1.0 * j_r - other.j_r);
    return std::abs(n - other.n) / std::sqrt(m * m + 1);
}

double TRThetaLine::Intersect(const TRThetaLine& other, TPoint& crossing) const {
    const std::optional<TPointD> exact = Crossing(*this, other);
    crossing = exact ? TPoint{Round(exact->X), Round(exact->Y)} : kNoCrossing;
    return Distance(other);
}

void TRThetaLine::Intersect(const TRect& rect, TPoint& first, TPoint& second) const {
    const std::array<TPoint, 4> corners{
        {{rect.Left, rect.Top}, {rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left, rect.Bottom}}};
    std::vector<TPoint> points;
    for (size_t i = 0; i < corners.size(); ++i) {
        TRThetaLine edge;
        edge.GetFrom2Points(corners[i], corners[(i + 1) % corners.size()]);
        // An edge parallel to the line adds nothing. A line that runs along an edge is still
        // found, through the corners it shares with the two neighbouring edges.
        if (const auto crossing = Crossing(*this, edge)) AddIfInside(points, rect, crossing->X, crossing->Y);
    }
    first = points.empty() ? kNoEdgePoint : points.front();
    // A line that only touches a corner meets two edges in one point, and then both results are
    // that point. The diagonal of a square collects four points, and the loop below picks the
    // opposite corner as the second.
    second = points.size() > 1 ? first : kNoEdgePoint;
    // A corner is met by two edges, and must not displace the other end.
    for (const TPoint point : points) {
        if (point != first) second = point;
    }
}

void TRThetaLine::Intersect(TPoint topLeft, TPoint bottomRight, TPoint& first, TPoint& second) const {
    const TRect rect{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
    std::vector<TPoint> points;
    // The first round tests the left and top edges, the second the right and bottom ones, which
    // sets the order of the points. A wiped line adds none.
    for (const TPoint corner : {topLeft, bottomRight}) {
        if (v == kVertical) AddIfInside(points, rect, n, corner.Y);
        if (v != kSloped) continue;
        AddIfInside(points, rect, corner.X, n + corner.X * m);
        if (m != 0) AddIfInside(points, rect, (corner.Y - n) / m, corner.Y);
    }
    // One pixel left of the rectangle, so it cannot be mistaken for a point on it.
    const TPoint missing{CheckedSub(rect.Left, 1), -1};
    first = points.empty() ? missing : points.front();
    second = points.size() > 1 ? first : missing;
    // Takes the first point that differs, where the overload for a `TRect` takes the last.
    const auto other = std::find_if(points.begin(), points.end(), [&](TPoint point) { return point != first; });
    if (other != points.end()) second = *other;
}

// The tolerance has three meanings: a slope if one line is vertical, the deviation of the slopes'
// product from -1 if both are tilted, and radians if one is horizontal. At 0.1, a horizontal line
// passes with slope 20 (1.521 against 1.57) but not with slope 5 (1.373).
bool TRThetaLine::IsPerpTo(const TRThetaLine& other, double tolerance) const {
    if (v < 0 || other.v < 0) return false;
    if (v == kVertical) return other.v != kVertical && std::abs(other.m) <= tolerance;
    if (other.v == kVertical) return std::abs(m) <= tolerance;
    if (m != 0 && other.m != 0) return std::abs(m * other.m + 1) <= tolerance;
    return std::abs(std::abs(std::atan(m == 0 ? other.m : m)) - kRoughRightAngle) <= tolerance;
}

double TRThetaLine::GetAngWith(const TRThetaLine& other) const {
    if (v == kVertical) return other.v == kVertical ? 0 : kRightAngle - RadToDeg(std::atan(std::abs(other.m)));
    if (other.v == kVertical) return other.GetAngWith(*this);
    const double alignment = 1 + other.m * m;
    // Also keeps the division below away from zero. Slopes 1 and -0.95 give 0.05 and so count as a
    // right angle.
    if (std::abs(alignment) <= kPerpendicularTolerance) return kRightAngle;
    return RadToDeg(std::atan(std::abs((other.m - m) / alignment)));
}

std::string TRThetaLine::ToString() const {
    std::string text = " Wipe Line ";
    // A vertical line shows no slope, only its x as `n`. The indexes that follow are added only
    // when set, as -1 stands for none.
    if (!IsWipe()) text = (v == kVertical ? " perp" : " m:" + Decimal(m)) + " n:" + Decimal(n);
    if (i_theta >= 0) text += " i_theta:" + std::to_string(i_theta);
    if (j_r >= 0) text += " j_r:" + std::to_string(j_r);
    if (i_class >= 0) text += " i_class:" + std::to_string(i_class);
    return text;
}

}  // namespace quorio
