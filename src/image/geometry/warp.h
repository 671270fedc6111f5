// Warping by polynomials.
//
// A warp is given backwards: for each pixel of the result, two polynomials in its x and y tell where in the source it
// comes from, so the result has no holes. It has the source's size, depth, colour table and resolution, and the pixel
// value `background` wherever the source has not all the pixels that the interpolation needs.

#pragma once

#include <array>
#include <span>

#include "image/core/dib.h"

namespace quorio {

/// The latter two mix each channel at 24 and 32 bits, and the pixel values otherwise.
enum class TInterpolation { ipNearest, ipBilinear, ipCubic };
using enum TInterpolation;

/// The coefficients of 1, x, y, x x, x y and y y.
using WarpPolynomial = std::array<double, 6>;

struct ControlPoint {
    TPointD Result;
    TPointD Source;
};

/// Pixel (x, y) comes from (x0 + x1 x + x2 y, y0 + y1 x + y2 y). Throws `Exception` "Invalid interpolation type" for
/// a value outside the enumeration.
TDIB Affine(const TDIB& image, double x0, double x1, double x2, double y0, double y1, double y2,
            TInterpolation interpolation, int background);

/// The polynomials are evaluated at (x - 1, y - 1). Throws `Exception` "bad interpolation quadratic" for any
/// interpolation but `ipNearest`.
TDIB Quadratic(const TDIB& image, const WarpPolynomial& xa, const WarpPolynomial& ya, TInterpolation interpolation,
               int background);

/// Fits the first 1 to 6 coefficients to at least as many points by least squares. Up to three make an affine warp,
/// more a quadratic one, which throws as `Quadratic` does. Throws `Exception` "Too many coefficient polynomials!",
/// "Polynomials must have at least one coefficient!" or "control points must be >= polynomials coefficient!".
TDIB Warp(const TDIB& image, std::span<const ControlPoint> points, int coefficients, TInterpolation interpolation,
          int background);

/// Turns the image in place about a point, by the nearest pixel. Unlike `Rotate`, positive is counter-clockwise. An
/// angle that is not finite throws `EInvalidOp`.
void RotateAffine(TDIB& image, double degrees, int centerX, int centerY, int background);

}  // namespace quorio
