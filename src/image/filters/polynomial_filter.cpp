#include "image/filters/polynomial_filter.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "image/core/requirements.h"
#include "image/filters/polynomial_filter_matrix.h"
#include "image/measure/edge_window.h"

namespace quorio {
namespace {

constexpr int kLongestWindow = 15;
constexpr double kLargestPower = 0x1p31;

/// The least-squares fit (V'V)^-1 V' of the matrix V of the powers of the places 1 .. n of the samples: one row for
/// each power, from 0 up, and one column for each sample. Its rows times the samples are the polynomial's coefficients.
TMatrix FitMatrix(int samples, int degree) {
    if (degree < 0 || samples <= degree || samples > kLongestWindow || std::pow(samples, degree) >= kLargestPower)
        throw ERangeError("The window does not suit a polynomial of that degree");
    TMatrix powers(degree + 1, samples);
    for (int place = 1; place <= samples; ++place) {
        double power = 1;
        for (int exponent = 0; exponent <= degree; ++exponent, power *= place)
            powers.setvalues(exponent + 1, place, power);
    }
    TMatrix transposed = powers;
    transposed.Transposition();
    TMatrix normal = transposed.MulMatrix(powers);
    normal.InvertMatrix();
    return normal.MulMatrix(transposed);
}

void AddWeighted(std::span<double> sums, const uint8_t* samples, double weight) {
    for (size_t i = 0; i < sums.size(); ++i) sums[i] += weight * samples[i];
}

/// One pass along (dx, dy), from the unfiltered pixels. The coefficients are summed sample by sample and the polynomial
/// is evaluated by Horner's rule, in this order, because where the value comes out at a half the last bit decides.
void FitAlong(TDIB& image, const TMatrix& fit, int dx, int dy) {
    const int samples = fit.ColCount();
    const int reach = samples / 2;
    const double centre = reach + 1;
    const EdgeRepeatingCopy source(image, reach * dx);
    std::vector<std::vector<double>> coefficients(fit.RowCount(), std::vector<double>(image.Width()));
    for (int y = 0; y < image.Height(); ++y) {
        for (int power = 0; power < fit.RowCount(); ++power) {
            std::vector<double>& sums = coefficients[power];
            std::fill(sums.begin(), sums.end(), 0.0);
            for (int sample = 0; sample < samples; ++sample) {
                const int offset = sample - reach;
                AddWeighted(sums, source.At(offset * dx, int64_t{y} + offset * dy),
                            fit.getvalues(sample + 1, power + 1).real());
            }
        }
        uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            double value = coefficients.back()[x];
            for (int power = fit.RowCount() - 2; power >= 0; --power) value = value * centre + coefficients[power][x];
            row[x] = ClampToByte(RoundSaturated(value));
        }
    }
}

}  // namespace

void PolyFilter(TDIB& image, int width, int height, int degree) {
    RequireFormat(image, pf8bit);
    const TMatrix alongRows = FitMatrix(width, degree);
    const TMatrix alongColumns = FitMatrix(height, degree);
    FitAlong(image, alongRows, 1, 0);
    FitAlong(image, alongColumns, 0, 1);
}

}  // namespace quorio
