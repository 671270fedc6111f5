/*
 * Each point only updates the sums, and both results are worked out from them on request, so
 * points may still be added afterwards.
 */
#include "image/core/linear_regression.h"

#include <cmath>
#include <limits>

namespace quorio {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void TLinearRegression::NextValue(double x, double y) {
    ++FCount;
    FSumX += x;
    FSumXSquared += x * x;
    FSumY += y;
    FSumYSquared += y * y;
    FSumXY += x * y;
}

LineCoefficients TLinearRegression::GetLineCoefficients() const {
    // The count is tested first because `Scatter` divides by it. For (0, 1) and (2, 5) the
    // scatters are 2 and 4, so the slope is 2 and B is (6 - 2 * 2) / 2 = 1.
    const double scatterX = FCount > 0 ? Scatter(FSumXSquared, FSumX, FSumX) : 0;
    if (scatterX <= 0) return {kNaN, kNaN};
    const double slope = Scatter(FSumXY, FSumX, FSumY) / scatterX;
    return {slope, (FSumY - slope * FSumX) / FCount};
}

double TLinearRegression::CorrelationCoefficient() const {
    if (FCount < 2) return kNaN;
    const double spread = Scatter(FSumXSquared, FSumX, FSumX) * Scatter(FSumYSquared, FSumY, FSumY);
    return spread <= 0 ? 1 : Scatter(FSumXY, FSumX, FSumY) / std::sqrt(spread);
}

}  // namespace quorio
