/*
 * Finds where the weight of an image lies, as a centre point or as a geometric moment. For the
 * centre, an image is reduced to one weight for each row or column, and a coordinate is the mean
 * line number under those weights. The moment visits the pixels themselves and takes the powers of
 * the coordinates from two tables made beforehand.
 */
#include "image/tone/moments.h"

#include <cmath>
#include <limits>
#include <vector>

#include "base/numbers.h"
#include "image/core/pixel_view.h"
#include "image/tone/line_sums.h"
#include "image/tone/projections.h"

namespace quorio {
namespace {

std::vector<int64_t> WeightsOfLines(const TDIB& image, Axis axis) {
    constexpr int kBlackWeight = 256;
    const TRect whole{0, 0, image.Width() - 1, image.Height() - 1};
    switch (image.PixelFormat()) {
        case pf1bit: return (axis == Axis::Horizontal ? CalcHorzProjections : CalcVertProjections)(image, 1, false);
        case pf8bit:
            return SumLines<int64_t>(image, 8, axis, whole,
                                     [](const uint8_t* row, size_t x) { return kBlackWeight - row[x]; });
        case pf24bit:
            return SumLines<int64_t>(image, 24, axis, whole,
                                     [](const uint8_t* row, size_t x) { return kBlackWeight - MeanLevel(row, x); });
        default: return {};
    }
}

int CentreLine(const TDIB& image, Axis axis) {
    const std::vector<int64_t> weights = WeightsOfLines(image, axis);
    int64_t total = 0;
    int64_t moment = 0;
    for (int line = 0; line < std::ssize(weights); ++line) {
        total += weights[line];
        moment = CheckedAdd(moment, CheckedMul(weights[line], line));
    }
    return total == 0 ? LineCount(image, axis) / 2 : static_cast<int>(moment / total);
}

std::vector<float> Powers(int count, int exponent) {
    // Zero to a negative power would divide by zero, and base 0 is in any table that has entries.
    if (exponent < 0 && count > 0) throw EZeroDivide();
    std::vector<float> powers(count);
    for (int base = 0; base < count; ++base) {
        const double power = std::pow(base, exponent);
        // Tested while still a double, as converting a value beyond the range of float is
        // undefined.
        if (power > std::numeric_limits<float>::max()) throw EMathError("Floating point overflow");
        powers[base] = static_cast<float>(power);
    }
    return powers;
}

}  // namespace

TPoint CalcCentroid(const TDIB& image) {
    // The vertical axis has one weight for each column, so it gives x.
    return {CentreLine(image, Axis::Vertical), CentreLine(image, Axis::Horizontal)};
}

long double CalcGeometricMoment(const TDIB& image, int xOrder, int yOrder) {
    const std::vector<float> xPowers = Powers(image.Width(), xOrder);
    const std::vector<float> yPowers = Powers(image.Height(), yOrder);
    return VisitPixels(image, [&](auto pixels) {
        long double moment = 0;
        for (int y = 0; y < pixels.Height(); ++y) {
            long double ofRow = 0;
            for (int x = 0; x < pixels.Width(); ++x) ofRow += static_cast<long double>(xPowers[x]) * pixels.Get(x, y);
            moment += ofRow * yPowers[y];
        }
        return moment;
    });
}

}  // namespace quorio
