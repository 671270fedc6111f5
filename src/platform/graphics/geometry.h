// Points, boxes and affine matrices with real coordinates.
//
// Matrices act on row vectors, as in PDF: the six fields are the operands a b c d e f, and `first * second` moves a
// point by `first` and then by `second`.

#pragma once

#include <optional>
#include <span>

#include "base/rect.h"

namespace quorio::platform {

struct PointF {
    double X = 0;
    double Y = 0;

    bool operator==(const PointF&) const = default;
};

struct BoxF {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
    BoxF Widened(double margin) const { return {Left - margin, Top - margin, Right + margin, Bottom + margin}; }

    bool operator==(const BoxF&) const = default;
};

/// All zeros unless initialised; see `kIdentityMatrix`.
struct Matrix {
    double eM11 = 0;
    double eM12 = 0;
    double eM21 = 0;
    double eM22 = 0;
    double eDx = 0;
    double eDy = 0;

    bool operator==(const Matrix&) const = default;
};

inline constexpr Matrix kIdentityMatrix{1, 0, 0, 1, 0, 0};

constexpr Matrix Translation(double x, double y) {
    return {1, 0, 0, 1, x, y};
}

constexpr Matrix Scaling(double x, double y) {
    return {x, 0, 0, y, 0, 0};
}

/// Takes the unit square to the box.
constexpr Matrix OntoBox(const BoxF& box) {
    return {box.Right - box.Left, 0, 0, box.Bottom - box.Top, box.Left, box.Top};
}

constexpr Matrix operator*(const Matrix& first, const Matrix& second) {
    return {first.eM11 * second.eM11 + first.eM12 * second.eM21,
            first.eM11 * second.eM12 + first.eM12 * second.eM22,
            first.eM21 * second.eM11 + first.eM22 * second.eM21,
            first.eM21 * second.eM12 + first.eM22 * second.eM22,
            first.eDx * second.eM11 + first.eDy * second.eM21 + second.eDx,
            first.eDx * second.eM12 + first.eDy * second.eM22 + second.eDy};
}

constexpr PointF operator*(PointF point, const Matrix& matrix) {
    return {matrix.eM11 * point.X + matrix.eM21 * point.Y + matrix.eDx,
            matrix.eM12 * point.X + matrix.eM22 * point.Y + matrix.eDy};
}

/// The point that lies `share` of the way from `from` to `to`.
constexpr PointF Between(PointF from, PointF to, double share) {
    return {from.X + share * (to.X - from.X), from.Y + share * (to.Y - from.Y)};
}

/// Nothing for a matrix that is singular or not finite.
std::optional<Matrix> Inverse(const Matrix& matrix);

/// How far the matrix stretches a unit length, in the direction that it stretches most and in the one that it stretches
/// least: the axes of the ellipse that it makes of a unit circle.
struct Stretches {
    double Most = 0;
    double Least = 0;
};
Stretches StretchesOf(const Matrix& matrix);

/// The linear part of the matrix, first stretched in the direction that it shrinks most, so that it shrinks no unit
/// length below `least`; in the direction across that one it stays as it was. The matrix must be invertible.
Matrix StretchedToAtLeast(const Matrix& matrix, double least);

/// The smallest box around the points; all zeros for none.
BoxF BoundsOf(std::span<const PointF> points);

/// The smallest box around the image of `box`.
BoxF TransformedBounds(const BoxF& box, const Matrix& matrix);

BoxF ToBox(const TRect& rect);

/// The pixels that the box touches, as a half-open rectangle. Edges that are far away are drawn in, so that the width
/// and height fit an `int`.
TRect TouchedPixels(const BoxF& box);

}  // namespace quorio::platform
