/*
 * Turns each shape into PDF path operators in one of two ways. Lines, boxes, circles and ellipses
 * are written straight into the painter's buffer, mostly through a `PathWriter`, after the colours
 * and line settings they rely on, because PDF allows no such settings between the start of a path
 * and its painting. Arcs go through `DrawSweep` and `AddSweep`, which cut the angle into steps and
 * hand each one to the painter's own path as a curve. `AddArcToPath` uses the second half of that
 * way alone and leaves the painting to its caller.
 */
#include "pdf/document/painter/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/units.h"
#include "pdf/document/painter/frames.h"

namespace quorio::pdf {
namespace {

/// How far the control points of a quarter circle of radius 1 lie from its ends.
constexpr double kQuarterControl = 4 * (std::numbers::sqrt2 - 1) / 3;

constexpr double kQuarterTurn = 90;
constexpr double kFullTurn = 360;
// In degrees. Rounding can leave a remainder this small once the whole steps are taken off, and it
// must not become a curve of its own.
constexpr double kSmallestSweep = 0.000001;
/// Further turns would only retrace the curve, and an absurd angle must not fill the memory.
constexpr double kLargestSweep = 100 * kFullTurn;

/// Writes a path straight into the buffer. Its points are relative to an origin, about which they may be turned.
class PathWriter {
public:
    PathWriter(TPDFPainter& painter, PagePoint origin, double angle = 0)
        : FPainter(painter), FOrigin(origin), FCosine(std::cos(DegToRad(angle))), FSine(std::sin(DegToRad(angle))) {}

    void Move(PagePoint point) const { Write({point}, "m"); }
    void Line(PagePoint point) const { Write({point}, "l"); }
    /// A quarter ellipse that fits into the corner between its ends.
    void Corner(PagePoint from, PagePoint corner, PagePoint to) const {
        Write({Toward(from, corner), Toward(to, corner), to}, "c");
    }

private:
    // Goes about 0.5523 of the way to the corner: from (0, 10) towards (0, 0) the control point is
    // (0, 4.477).
    static PagePoint Toward(PagePoint end, PagePoint corner) {
        return {end.X + (corner.X - end.X) * kQuarterControl, end.Y + (corner.Y - end.Y) * kQuarterControl};
    }

    // Operands precede their operator, so the points go first; "c" takes three of them. The turn
    // is counter-clockwise: at 90 degrees the point (10, 0) lands 10 above the origin.
    void Write(std::initializer_list<PagePoint> points, std::string_view name) const {
        for (const PagePoint point : points) {
            FPainter.AddNumber(FOrigin.X + FCosine * point.X - FSine * point.Y);
            FPainter.AddNumber(FOrigin.Y + FSine * point.X + FCosine * point.Y);
        }
        FPainter.Add(name);
    }

    TPDFPainter& FPainter;
    PagePoint FOrigin;
    double FCosine;
    double FSine;
};

// Runs counter-clockwise from the leftmost point, and each corner starts where the one before it
// ended.
void WriteEllipse(const PathWriter& path, double xRadius, double yRadius) {
    path.Move({-xRadius, 0});
    path.Corner({-xRadius, 0}, {-xRadius, -yRadius}, {0, -yRadius});
    path.Corner({0, -yRadius}, {xRadius, -yRadius}, {xRadius, 0});
    path.Corner({xRadius, 0}, {xRadius, yRadius}, {0, yRadius});
    path.Corner({0, yRadius}, {-xRadius, yRadius}, {-xRadius, 0});
}

// Runs counter-clockwise from the left edge, just above the lower left corner, and returns there
// with a plain line. The radii are used as they come; a caller that wants them limited does so
// first, as `RoundedRect` does.
void DrawRoundedBox(TPDFPainter& painter, const RotatedBox& box, double xRadius, double yRadius, Paint paint) {
    using enum StateLine;
    for (const StateLine line : {LineColor, FillColor, LineWidth}) painter.WriteLine(line);
    painter.WritePending({LineDash});

    const PathWriter path(painter, {box.Left, box.Bottom}, box.Angle);
    const double right = box.Width;
    const double top = box.Height;
    path.Move({0, yRadius});
    path.Corner({0, yRadius}, {0, 0}, {xRadius, 0});
    path.Line({right - xRadius, 0});
    path.Corner({right - xRadius, 0}, {right, 0}, {right, yRadius});
    path.Line({right, top - yRadius});
    path.Corner({right, top - yRadius}, {right, top}, {right - xRadius, top});
    path.Line({xRadius, top});
    path.Corner({xRadius, top}, {0, top}, {0, top - yRadius});
    path.Line({0, yRadius});
    painter.PaintShape(paint);
}

RotatedBox Upright(const PageBox& box) {
    return {box.Left, box.Bottom(), box.Width, box.Height, 0};
}

/// An ellipse on which angles count counter-clockwise from the right.
struct Oval {
    PagePoint Center;
    double XRadius = 0;
    double YRadius = 0;

    /// The point at that angle, moved along its tangent by a part of the radius.
    PagePoint At(double angle, double alongTangent = 0) const {
        // The oval is a stretched circle, so the angle is the circle's, not the one seen from the
        // centre: with radii 20 and 10, 45 degrees gives (14.1, 7.1), which is seen at about 27
        // degrees.
        const double cosine = std::cos(DegToRad(angle));
        const double sine = std::sin(DegToRad(angle));
        return {Center.X + XRadius * (cosine - alongTangent * sine),
                Center.Y + YRadius * (sine + alongTangent * cosine)};
    }
};

void AddSweep(TPDFPainter& painter, const Oval& oval, double angle, double sweep) {
    // The sum is not finite if either angle is infinite or not a number, so one test covers both.
    if (oval.XRadius == 0 || !std::isfinite(angle + sweep)) return;
    // Keeps the end point and at least one full turn: 36090 becomes 90 + 360 = 450, which takes
    // five curves.
    if (std::abs(sweep) > kLargestSweep) sweep = std::fmod(sweep, kFullTurn) + std::copysign(kFullTurn, sweep);
    while (std::abs(sweep) > kSmallestSweep) {
        const double step = std::clamp(sweep, -kQuarterTurn, kQuarterTurn);
        // The sign follows the step, so the control points lie ahead of the start and behind the
        // end in either direction. For 90 degrees this is 0.5523, the same as `kQuarterControl`.
        const double control = 4 * std::tan(DegToRad(step) / 4) / 3;
        painter.AddCurveToPath(oval.At(angle, control), oval.At(angle + step, -control), oval.At(angle + step));
        angle += step;
        sweep -= step;
    }
}

void DrawSweep(TPDFPainter& painter, const Oval& oval, double angle, double sweep, ArcClosure closure, Paint paint) {
    // Returns before `StartPath`, so a path under construction survives such an angle.
    if (!std::isfinite(angle)) return;
    // A pie starts at the centre, so that closing the path draws the second straight side back to
    // it. A chord starts on the curve, and closing joins its two ends.
    if (closure == ArcClosure::Pie) {
        painter.StartPath(oval.Center);
        painter.AddLineToPath(oval.At(angle));
    } else {
        painter.StartPath(oval.At(angle));
    }
    AddSweep(painter, oval, angle, sweep);
    if (closure != ArcClosure::Open) painter.ClosePath();
    painter.DrawPath(paint);
}

}  // namespace

void DrawLine(TPDFPainter& painter, PagePoint start, PagePoint end) {
    painter.WritePending({StateLine::LineColor, StateLine::LineWidth, StateLine::LineDash});
    painter.Add(painter.FormatOperator({start.X, start.Y}, "m ") + painter.FormatOperator({end.X, end.Y}, "l S"));
    // No `PaintShape` or `DrawPath` runs here to notify, so the line does it itself.
    painter.Changed();
}

void Rectangle(TPDFPainter& painter, const PageBox& box, Paint paint) {
    painter.WriteShapeState();
    painter.AddOperator({box.Left, box.Bottom(), box.Width, box.Height}, "re");
    painter.PaintShape(paint);
}

void RoundedRectangle(TPDFPainter& painter, const PageBox& box, double radius, Paint paint) {
    DrawRoundedBox(painter, Upright(box), radius, radius, paint);
}

void RoundedRect(TPDFPainter& painter, const PageBox& box, double xRadius, double yRadius, Paint paint) {
    // In a box 100 by 20, radii of 15 become 15 and 10, and the corners on each short side meet in
    // its middle.
    DrawRoundedBox(painter, Upright(box), std::min(xRadius, box.Width / 2), std::min(yRadius, box.Height / 2), paint);
}

void RotatedRectangle(TPDFPainter& painter, const RotatedBox& box, Paint paint) {
    painter.WriteShapeState();
    const PathWriter path(painter, {box.Left, box.Bottom}, box.Angle);
    path.Move({0, 0});
    path.Line({0, box.Height});
    path.Line({box.Width, box.Height});
    path.Line({box.Width, 0});
    painter.Add("h");
    painter.PaintShape(paint);
}

void RoundedRotatedRectangle(TPDFPainter& painter, const RotatedBox& box, double radius, Paint paint) {
    DrawRoundedBox(painter, box, radius, radius, paint);
    using enum StateLine;
    // `DrawRoundedBox` has just written these three, so later shapes need not write them again.
    for (const StateLine line : {LineColor, FillColor, LineWidth}) painter.SetPending(line, false);
}

void Circle(TPDFPainter& painter, PagePoint center, double radius, Paint paint) {
    using enum StateLine;
    // Writes only what this kind of painting uses; `Ellipse` writes the whole shape state whatever
    // the paint.
    if (paint == Paint::FillAndOutline) painter.WriteShapeState();
    if (paint == Paint::Fill) painter.WritePending({FillColor});
    if (paint == Paint::Outline) painter.WritePending({LineColor, LineWidth, LineDash});
    WriteEllipse(PathWriter(painter, center), radius, radius);
    painter.PaintShape(paint);
}

void Ellipse(TPDFPainter& painter, PagePoint center, double width, double height, Paint paint) {
    painter.WriteShapeState();
    WriteEllipse(PathWriter(painter, center), width / 2, height / 2);
    painter.PaintShape(paint);
}

void Arc(TPDFPainter& painter, PagePoint center, double radius, const ArcSpan& span, Paint paint) {
    // An end before the start lies beyond the top: from 350 to 10 gives -340 + 360 = 20.
    const double sweep = span.EndAngle - span.StartAngle + (span.StartAngle <= span.EndAngle ? 0 : kFullTurn);
    // Turns clockwise from the top into counter-clockwise from the right: 0 becomes 90, 90 becomes
    // 0, and the sweep changes its sign.
    DrawSweep(painter, {center, radius, radius}, kQuarterTurn - span.StartAngle, -sweep, span.Closure, paint);
}

void EllipticArc(TPDFPainter& painter, PagePoint center, double width, double height, const ArcSpan& span,
                 Paint paint) {
    if (width == 0) return;
    const double sweep = span.EndAngle - span.StartAngle + (span.StartAngle < span.EndAngle ? 0 : kFullTurn);
    DrawSweep(painter, {center, width / 2, height / 2}, span.StartAngle, std::abs(sweep), span.Closure, paint);
}

void AddArcToPath(TPDFPainter& painter, PagePoint center, double totalAngle) {
    const double x = painter.CurrentPoint().X - center.X;
    const double y = painter.CurrentPoint().Y - center.Y;
    const double radius = std::hypot(x, y);
    // Dividing by the radians in one degree turns the result of `atan2` into degrees. From a point
    // 10 to the right of the centre, a total of 90 starts at 0, sweeps -90 and ends 10 below the
    // centre. A current point on the centre gives radius 0, and nothing is added.
    AddSweep(painter, {center, radius, radius}, std::atan2(y, x) / DegToRad(1), -totalAngle);
}

}  // namespace quorio::pdf
