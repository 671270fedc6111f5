#include "image/geometry/warp.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/units.h"
#include "image/geometry/dense_matrix.h"
#include "image/geometry/sampling.h"

namespace quorio {
namespace {

constexpr int kAffineTerms = 3;

/// Cuts toward zero. A position that is huge, or not a number, becomes one that lies outside every image.
int CellOf(double position) {
    return static_cast<int>(std::abs(position) < INT32_MAX ? position : -1);
}

template <class Mapping>
TDIB SampleNearest(const TDIB& image, int background, Mapping sourceOf) {
    return MapPixels(image, image.Width(), image.Height(), background, [sourceOf](int x, int y) {
        const TPointD from = sourceOf(x, y);
        return TPoint{CellOf(from.X + 0.5), CellOf(from.Y + 0.5)};
    });
}

// The curves through two and four evenly spaced values; `t` runs from 0 to 1 between the middle two.

double Interpolate(const std::array<double, 2>& q, double t) {
    return q[0] + t * (q[1] - q[0]);
}

double Interpolate(const std::array<double, 4>& q, double t) {
    return q[1] + t * (q[2] - q[0]) + t * t * (2 * q[0] - 2 * q[1] + q[2] - q[3]) +
           t * t * t * (q[3] - q[2] + q[1] - q[0]);
}

/// Interpolates among `Taps` x `Taps` pixels: along each row, and then down the results.
template <int Taps, int Bits>
int SampleBetween(PixelView<Bits, const uint8_t> pixels, TPointD from, int background) {
    const TPoint cell{CellOf(from.X), CellOf(from.Y)};
    const int left = cell.X - (Taps / 2 - 1);
    const int top = cell.Y - (Taps / 2 - 1);
    if (left < 0 || top < 0 || left > pixels.Width() - Taps || top > pixels.Height() - Taps) return background;
    return MixChannels<Bits>([&](auto channelOf, int maximum) {
        std::array<double, Taps> column{};
        for (int y = 0; y < Taps; ++y) {
            std::array<double, Taps> row{};
            for (int x = 0; x < Taps; ++x) row[x] = channelOf(pixels.Get(left + x, top + y));
            column[y] = Interpolate(row, from.X - cell.X);
        }
        return std::clamp(CellOf(Interpolate(column, from.Y - cell.Y) + 0.5), 0, maximum);
    });
}

template <int Taps, class Mapping>
TDIB SampleSmoothly(const TDIB& image, int background, Mapping sourceOf) {
    TDIB result = NewLike(image, image.Width(), image.Height());
    VisitPixels(image, [&](auto pixels) {
        const auto target = PixelsOf<decltype(pixels)::kBits>(result);
        for (int y = 0; y < target.Height(); ++y) {
            for (int x = 0; x < target.Width(); ++x)
                target.Set(x, y, SampleBetween<Taps>(pixels, sourceOf(x, y), background));
        }
    });
    return result;
}

double Evaluate(const WarpPolynomial& a, double x, double y) {
    return a[0] + a[1] * x + a[2] * y + a[3] * (x * x) + a[4] * (x * y) + a[5] * (y * y);
}

/// A row for each coefficient, with that of the x polynomial and that of the y polynomial.
TDenseMatrix FitPolynomials(std::span<const ControlPoint> points, int coefficients) {
    const int count = Narrow<int>(points.size());
    TDenseMatrix design(count, coefficients);
    TDenseMatrix sources(count, 2);
    for (int i = 0; i < count; ++i) {
        const auto [x, y] = points[i].Result;
        const WarpPolynomial terms{1, x, y, x * x, x * y, y * y};
        for (int term = 0; term < coefficients; ++term) design.SetElement(i, term, terms[term]);
        sources.SetElement(i, 0, points[i].Source.X);
        sources.SetElement(i, 1, points[i].Source.Y);
    }
    return design.PseudoInv().Mult(sources);
}

}  // namespace

TDIB Affine(const TDIB& image, double x0, double x1, double x2, double y0, double y1, double y2,
            TInterpolation interpolation, int background) {
    const auto sourceOf = [=](int x, int y) { return TPointD{x0 + x1 * x + x2 * y, y0 + y1 * x + y2 * y}; };
    switch (interpolation) {
        case ipNearest: return SampleNearest(image, background, sourceOf);
        case ipBilinear: return SampleSmoothly<2>(image, background, sourceOf);
        case ipCubic: return SampleSmoothly<4>(image, background, sourceOf);
    }
    throw Exception("Invalid interpolation type");
}

TDIB Quadratic(const TDIB& image, const WarpPolynomial& xa, const WarpPolynomial& ya, TInterpolation interpolation,
               int background) {
    if (interpolation != ipNearest) throw Exception("bad interpolation quadratic");
    return SampleNearest(image, background, [=](int x, int y) {
        return TPointD{Evaluate(xa, x - 1, y - 1), Evaluate(ya, x - 1, y - 1)};
    });
}

TDIB Warp(const TDIB& image, std::span<const ControlPoint> points, int coefficients, TInterpolation interpolation,
          int background) {
    WarpPolynomial xa{};
    WarpPolynomial ya{};
    if (coefficients > std::ssize(xa)) throw Exception("Too many coefficient polynomials!");
    if (coefficients <= 0) throw Exception("Polynomials must have at least one coefficient!");
    if (std::ssize(points) < coefficients) throw Exception("control points must be >= polynomials coefficient!");

    const TDenseMatrix fit = FitPolynomials(points, coefficients);
    for (int term = 0; term < coefficients; ++term) {
        xa[term] = fit.GetElement(term, 0);
        ya[term] = fit.GetElement(term, 1);
    }
    if (coefficients > kAffineTerms) return Quadratic(image, xa, ya, interpolation, background);
    return Affine(image, xa[0], xa[1], xa[2], ya[0], ya[1], ya[2], interpolation, background);
}

void RotateAffine(TDIB& image, double degrees, int centerX, int centerY, int background) {
    if (!std::isfinite(degrees)) throw EInvalidOp();
    const double cosine = std::cos(DegToRad(degrees));
    const double sine = std::sin(DegToRad(degrees));
    Copy(image, Affine(image, centerX - cosine * centerX + sine * centerY, cosine, -sine,
                       centerY - sine * centerX - cosine * centerY, sine, cosine, ipNearest, background));
}

}  // namespace quorio
