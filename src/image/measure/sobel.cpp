#include "image/measure/sobel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

constexpr int kQuarterTurn = 64;
constexpr int kSlopeSteps = 256;

/// The angle of each slope from 0 to 1.
const std::array<uint8_t, kSlopeSteps + 1>& Arctangents() {
    static const auto table = [] {
        std::array<uint8_t, kSlopeSteps + 1> angles{};
        for (int i = 0; i < kSlopeSteps; ++i) {
            angles[i] = static_cast<uint8_t>(std::atan2(i, kSlopeSteps) * 2 * kQuarterTurn / std::numbers::pi);
        }
        angles.back() = kQuarterTurn / 2;
        return angles;
    }();
    return table;
}

/// Turns the vector back into the first quadrant. The diagonal counts to the half that is nearer the vertical axis.
uint8_t AngleOf(int gx, int gy) {
    if (gx == 0 && gy == 0) return 0;
    int quadrant = 0;
    for (; gx <= 0 || gy < 0; ++quadrant) gx = std::exchange(gy, -gx);
    const bool inFirstHalf = gy < gx || (gy == gx && quadrant % 2 == 1);
    const int angle =
        inFirstHalf ? Arctangents()[kSlopeSteps * gy / gx] : kQuarterTurn - 1 - Arctangents()[kSlopeSteps * gx / gy];
    return static_cast<uint8_t>(quadrant * kQuarterTurn + angle);
}

uint8_t PseudoOf(uint8_t magnitude, uint8_t angle) {
    return static_cast<uint8_t>(static_cast<int>(std::sqrt(magnitude / 4)) << 5 | angle >> 3);
}

/// The two Sobel kernels are a smoothing one way and a difference the other. This is their vertical half for one row,
/// with a repeated column at each end.
class GradientRow {
public:
    explicit GradientRow(int width) : FSmoothed(width + 2), FDifference(width + 2) {}

    void Load(const TDIB& image, int y) {
        const uint8_t* above = image.Row(std::max(y - 1, 0));
        const ByteSpan row = image.RowBytes(y);
        const uint8_t* below = image.Row(std::min(y + 1, image.Height() - 1));
        for (size_t x = 0; x < row.size(); ++x) {
            FSmoothed[x + 1] = static_cast<int16_t>(above[x] + 2 * row[x] + below[x]);
            FDifference[x + 1] = static_cast<int16_t>(below[x] - above[x]);
        }
        for (std::vector<int16_t>* line : {&FSmoothed, &FDifference}) {
            line->front() = (*line)[1];
            line->back() = (*line)[row.size()];
        }
    }

    /// Stores `valueOf(gx, gy)` for each pixel in row y of the output, if there is one.
    template <class ValueOf>
    void Store(TDIB* output, int y, ValueOf valueOf) const {
        if (!output) return;
        uint8_t* __restrict row = output->Row(y);
        for (size_t x = 0; x + 2 < FSmoothed.size(); ++x) {
            row[x] =
                valueOf(FSmoothed[x + 2] - FSmoothed[x], FDifference[x] + 2 * FDifference[x + 1] + FDifference[x + 2]);
        }
    }

private:
    std::vector<int16_t> FSmoothed;
    std::vector<int16_t> FDifference;
};

}  // namespace

void Sobel(const TDIB& image, TDIB* magnitude, TDIB* angle, TDIB* pseudo) {
    if (image.PixelFormat() != pf8bit) throw EQuorvaleException("Sobel requires 8 bits per pixel !");
    RequirePixels(image);
    for (const TDIB* output : {magnitude, angle, pseudo}) {
        if (output) RequireSameDepthAndRoom(image, *output);
    }

    const auto magnitudeOf = [](int gx, int gy) { return ClampToByte(std::abs(gx) + std::abs(gy)); };
    GradientRow gradients(image.Width());
    for (int y = 0; y < image.Height(); ++y) {
        gradients.Load(image, y);
        gradients.Store(magnitude, y, magnitudeOf);
        gradients.Store(angle, y, AngleOf);
        gradients.Store(pseudo, y, [&](int gx, int gy) { return PseudoOf(magnitudeOf(gx, gy), AngleOf(gx, gy)); });
    }
}

bool IsEdge(const TDIB& image, int x, int y) {
    if (x <= 0 || y <= 0 || x >= image.Width() - 1 || y >= image.Height() - 1) return true;
    const int value = image.GetPixelValue(x, y);
    return image.GetPixelValue(x + 1, y) != value || image.GetPixelValue(x - 1, y) != value ||
           image.GetPixelValue(x, y + 1) != value || image.GetPixelValue(x, y - 1) != value;
}

}  // namespace quorio
