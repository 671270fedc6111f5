#include "image/filters/polynomial_filter.h"

#include <cmath>
#include <vector>

#include "base/errors.h"
#include "image/filters/complex_matrix.h"
#include "image/filters/linear.h"

namespace quorio {
namespace {

constexpr int kLongestWindow = 15;

/// The fit is linear in the samples, so it comes down to one weight for each. Counting the places from the pixel makes
/// its value the constant term, and keeps the equations well conditioned.
std::vector<double> FitWeights(int samples, int degree) {
    if (degree < 0 || samples <= degree || samples > kLongestWindow || std::pow(samples, degree) >= 0x1p31) {
        throw ERangeError("The window does not suit a polynomial of that degree");
    }
    TMatrix powers(degree + 1, samples);
    for (int sample = 0; sample < samples; ++sample) {
        for (int power = 0; power <= degree; ++power)
            powers.setvalues(power + 1, sample + 1, std::pow(sample - samples / 2, power));
    }
    TMatrix transposed = powers;
    transposed.Transposition();
    TMatrix normal = transposed.MulMatrix(powers);
    normal.InvertMatrix();
    const TMatrix fit = normal.MulMatrix(transposed);

    std::vector<double> weights;
    for (int sample = 1; sample <= samples; ++sample) weights.push_back(fit.getvalues(sample, 1).real());
    return weights;
}

}  // namespace

void PolyFilter(TDIB& image, int width, int height, int degree) {
    TKernel alongRows{width, 1, {}};
    for (const double weight : FitWeights(width, degree)) alongRows.Values.push_back({weight});
    const TKernel alongColumns{1, height, {FitWeights(height, degree)}};
    Convolve(image, alongRows, 1, 0, false);
    Convolve(image, alongColumns, 1, 0, false);
}

}  // namespace quorio
