#include "platform/graphics/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numbers.h"

namespace quorio::platform {

std::optional<Matrix> Inverse(const Matrix& matrix) {
    const double determinant = matrix.eM11 * matrix.eM22 - matrix.eM12 * matrix.eM21;
    if (!std::isnormal(determinant)) return std::nullopt;
    const Matrix linear{matrix.eM22 / determinant, -matrix.eM12 / determinant, -matrix.eM21 / determinant,
                        matrix.eM11 / determinant};
    const Matrix inverse = Translation(-matrix.eDx, -matrix.eDy) * linear;
    if (!std::isfinite(inverse.eDx + inverse.eDy)) return std::nullopt;
    return inverse;
}

// The linear part is a rotation, a scaling along two axes and another rotation. Split into the part that keeps angles
// and the part that mirrors them, its two stretches are the sum and the difference of their scales.
Stretches StretchesOf(const Matrix& matrix) {
    const double keeping = std::hypot((matrix.eM11 + matrix.eM22) / 2, (matrix.eM12 - matrix.eM21) / 2);
    const double mirroring = std::hypot((matrix.eM11 - matrix.eM22) / 2, (matrix.eM12 + matrix.eM21) / 2);
    return {keeping + mirroring, std::abs(keeping - mirroring)};
}

// The direction that the matrix shrinks most is the eigenvector of the least eigenvalue of M times its transpose,
// whose square root is the least stretch. Lengths along it grow by the factor that brings that stretch to `least`.
Matrix StretchedToAtLeast(const Matrix& matrix, double least) {
    const Matrix linear{matrix.eM11, matrix.eM12, matrix.eM21, matrix.eM22, 0, 0};
    const double shortest = StretchesOf(linear).Least;
    if (!(shortest < least) || !(shortest > 0)) return linear;
    const double xx = matrix.eM11 * matrix.eM11 + matrix.eM12 * matrix.eM12;
    const double xy = matrix.eM11 * matrix.eM21 + matrix.eM12 * matrix.eM22;
    const double yy = matrix.eM21 * matrix.eM21 + matrix.eM22 * matrix.eM22;
    const double eigenvalue = shortest * shortest;
    // Either row of M Mt less the eigenvalue is across the eigenvector; the longer one is the better measured.
    PointF across = std::hypot(xx - eigenvalue, xy) >= std::hypot(xy, yy - eigenvalue) ? PointF{xx - eigenvalue, xy}
                                                                                       : PointF{xy, yy - eigenvalue};
    const double length = std::hypot(across.X, across.Y);
    const PointF along = length > 0 ? PointF{-across.Y / length, across.X / length} : PointF{0, 1};
    const double grow = least / shortest - 1;
    const Matrix stretch{1 + grow * along.X * along.X,
                         grow * along.X * along.Y,
                         grow * along.X * along.Y,
                         1 + grow * along.Y * along.Y,
                         0,
                         0};
    return stretch * linear;
}

BoxF BoundsOf(std::span<const PointF> points) {
    if (points.empty()) return {};
    BoxF box{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const PointF& point : points) {
        box = {std::min(box.Left, point.X), std::min(box.Top, point.Y), std::max(box.Right, point.X),
               std::max(box.Bottom, point.Y)};
    }
    return box;
}

BoxF TransformedBounds(const BoxF& box, const Matrix& matrix) {
    return BoundsOf(std::array{PointF{box.Left, box.Top} * matrix, PointF{box.Right, box.Top} * matrix,
                               PointF{box.Left, box.Bottom} * matrix, PointF{box.Right, box.Bottom} * matrix});
}

BoxF ToBox(const TRect& rect) {
    const auto real = [](int edge) { return static_cast<double>(edge); };
    return {real(rect.Left), real(rect.Top), real(rect.Right), real(rect.Bottom)};
}

TRect TouchedPixels(const BoxF& box) {
    constexpr int kFarthest = 1 << 29;
    // An edge that misses the pixel grid only by a rounding error does not claim another row.
    constexpr double kSlack = 1.0 / 256;
    const auto edge = [&](double value) { return std::clamp(TruncSaturated(value), -kFarthest, kFarthest); };
    return {edge(std::floor(box.Left + kSlack)), edge(std::floor(box.Top + kSlack)),
            edge(std::ceil(box.Right - kSlack)), edge(std::ceil(box.Bottom - kSlack))};
}

}  // namespace quorio::platform
