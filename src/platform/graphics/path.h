// An outline of lines and cubic curves, to be filled, stroked or clipped to.

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/geometry.h"

namespace quorio::platform {

enum class FillRule : uint8_t { Alternate, Winding };

class Path {
public:
    /// `Move` and `Line` have one point, `Curve` has three and `Close` none.
    enum class Verb : uint8_t { Move, Line, Curve, Close };

    static Path Rectangle(const BoxF& box);

    /// A segment in an empty path starts a figure at its first point.
    void MoveTo(PointF point);
    void LineTo(PointF end);
    void CurveTo(PointF firstControl, PointF secondControl, PointF end);
    void QuadraticTo(PointF control, PointF end);
    void Close();

    /// Adds the figures of another path, moved by `matrix`.
    void Append(const Path& other, const Matrix& matrix = kIdentityMatrix);

    /// Empties the path and keeps its memory.
    void Clear();

    bool IsEmpty() const { return FVerbs.empty(); }
    std::span<const PointF> Points() const { return FPoints; }
    std::span<const Verb> Verbs() const { return FVerbs; }

    /// Where the next segment starts: after `Close`, at the start of the closed figure.
    PointF CurrentPoint() const;

    /// Holds the control points too.
    BoxF Bounds() const { return BoundsOf(FPoints); }

    /// Whether every coordinate is a number that can be computed with.
    bool IsFinite() const;

    /// The box, when the path is nothing but one upright rectangle.
    std::optional<BoxF> AsRectangle() const;

    /// Calls `visit(verb, points)` for each segment in order.
    template <class Visitor>
    void ForEachSegment(Visitor visit) const {
        constexpr std::array<size_t, 4> kPointCounts{1, 1, 3, 0};
        std::span<const PointF> rest = FPoints;
        for (const Verb verb : FVerbs) {
            const size_t count = kPointCounts[static_cast<size_t>(verb)];
            visit(verb, rest.first(count));
            rest = rest.subspan(count);
        }
    }

private:
    std::vector<Verb> FVerbs;
    std::vector<PointF> FPoints;
    PointF FFigureStart;
};

}  // namespace quorio::platform
