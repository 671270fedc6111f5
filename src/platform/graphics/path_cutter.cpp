/*
 * Rebuilds a path segment by segment so that its points lie in the box or on its border. Lines are
 * split where they cross a border and then pressed; curves pass unchanged when they fit, and are
 * otherwise halved until a piece fits or may go as a line. `FCurrent` and `FStart` hold positions
 * before pressing, since the crossings must be found on the true course.
 */
#include "platform/graphics/path_cutter.h"

#include <algorithm>
#include <array>

namespace quorio::platform {
namespace {

using Cubic = std::array<PointF, 4>;

/// A piece of a curve this small that crosses the border is too far from the surface for its shape to matter.
constexpr double kNegligibleSize = 64;
// Bounds the recursion for huge curves: each halving roughly halves the size, so 48 bring about
// 1.8e16 down to 64.
constexpr int kMaxHalvings = 48;

class Cutter {
public:
    explicit Cutter(const BoxF& box) : FBox(box) {}

    void Add(Path::Verb verb, std::span<const PointF> points) {
        switch (verb) {
            case Path::Verb::Move: StartFigure(points[0]); break;
            case Path::Verb::Line: AddLine(points[0]); break;
            case Path::Verb::Curve: AddCurve({FCurrent, points[0], points[1], points[2]}, 0); break;
            case Path::Verb::Close:
                // Drawn explicitly, because the line that `Close` implies would join the pressed
                // points and miss the crossings.
                AddLine(FStart);
                FResult.Close();
                break;
        }
    }

    /// Filling closes an open figure with a straight line, which has to be cut like any other.
    void CloseOpenFigure() {
        // After `Close` the two points are equal, so a closed figure gets no second line.
        if (!FResult.IsEmpty() && FCurrent != FStart) AddLine(FStart);
    }

    Path TakeResult() { return std::move(FResult); }

private:
    // The box must have its sides in order, as `std::clamp` requires.
    PointF Pressed(PointF point) const {
        return {std::clamp(point.X, FBox.Left, FBox.Right), std::clamp(point.Y, FBox.Top, FBox.Bottom)};
    }

    void StartFigure(PointF point) {
        FStart = FCurrent = point;
        FResult.MoveTo(Pressed(point));
    }

    void AddLine(PointF end) {
        AddLine(FCurrent, end, 0);
        FCurrent = end;
    }

    /// Splits the line at each border from number `border` on; the pieces then keep their course when pressed.
    void AddLine(PointF from, PointF to, size_t border) {
        const std::array borders{FBox.Left, FBox.Right, FBox.Top, FBox.Bottom};
        if (border == borders.size()) return FResult.LineTo(Pressed(to));
        const auto across = border < 2 ? &PointF::X : &PointF::Y;
        const double position = borders[border];
        // In a box from 0 to 10, the line from (5, 5) to (15, 9) is split at (10, 7) and its end
        // pressed to (10, 9). Pressing the end alone would tilt the part inside. The ends lie on
        // different sides, so the divisor is not zero.
        if ((from.*across < position) != (to.*across < position)) {
            PointF crossing = Between(from, to, (position - from.*across) / (to.*across - from.*across));
            // Set exactly, so that rounding leaves no piece slightly across the border.
            crossing.*across = position;
            AddLine(from, crossing, border + 1);
            from = crossing;
        }
        AddLine(from, to, border + 1);
    }

    void AddCurve(const Cubic& curve, int halvings) {
        const BoxF hull = BoundsOf(curve);
        // A curve never leaves the hull of its control points, so a hull that fits needs no
        // cutting.
        if (hull.Left >= FBox.Left && hull.Right <= FBox.Right && hull.Top >= FBox.Top && hull.Bottom <= FBox.Bottom) {
            FResult.CurveTo(curve[1], curve[2], curve[3]);
            FCurrent = curve[3];
            return;
        }
        const bool outside =
            hull.Right <= FBox.Left || hull.Left >= FBox.Right || hull.Bottom <= FBox.Top || hull.Top >= FBox.Bottom;
        if (outside || std::max(hull.Width(), hull.Height()) < kNegligibleSize || halvings == kMaxHalvings) {
            // A piece wholly beyond one border is flattened onto it anyway; the line is still
            // split at the others.
            return AddLine(curve[3]);
        }
        const auto middle = [](PointF from, PointF to) { return Between(from, to, 0.5); };
        const PointF early = middle(curve[0], curve[1]);
        const PointF between = middle(curve[1], curve[2]);
        const PointF late = middle(curve[2], curve[3]);
        const PointF centre = middle(middle(early, between), middle(between, late));
        // The first half must go first: it leaves `FCurrent` at `centre`, where the second one
        // starts.
        AddCurve({curve[0], early, middle(early, between), centre}, halvings + 1);
        AddCurve({centre, middle(between, late), late, curve[3]}, halvings + 1);
    }

    BoxF FBox;
    Path FResult;
    PointF FStart;
    PointF FCurrent;
};

}  // namespace

Path CutToBox(const Path& path, const BoxF& box, PathUse use) {
    Cutter cutter(box);
    path.ForEachSegment([&](Path::Verb verb, std::span<const PointF> points) {
        // The end of an open figure shows only at the next `Move`, or after the loop for the last
        // figure.
        if (verb == Path::Verb::Move && use == PathUse::Area) cutter.CloseOpenFigure();
        cutter.Add(verb, points);
    });
    if (use == PathUse::Area) cutter.CloseOpenFigure();
    return cutter.TakeResult();
}

}  // namespace quorio::platform
