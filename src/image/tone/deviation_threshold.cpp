// The two thresholds by mean and standard deviation, on running sums of the values and of their squares.

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "image/core/whole_image.h"
#include "image/tone/local_threshold.h"

namespace quorio {
namespace {

constexpr int kFactorUnit = 256;
constexpr int kMiddleLevel = 128;
constexpr double kPixelsPerDeadLevel = 25;

/// The lines from `First` up to, but not including, `End`.
struct Band {
    int First;
    int End;
};

/// The window of each line. Near an edge it shrinks on both sides, so that the line stays in its middle.
std::vector<Band> Bands(int count, int size) {
    std::vector<Band> bands;
    for (int end = 1; end <= count; ++end) {
        if (end > size || end % 2 == 1) bands.push_back({std::max(end - size, 0), end});
    }
    for (int lines = size - 1; lines > 0; --lines) {
        if (lines % 2 == 1) bands.push_back({count - lines, count});
    }
    return bands;
}

/// How many deviations below the mean the threshold lies, in 256ths.
int DeviationFactor(int contrast) {
    constexpr int kLastGentleContrast = 160;
    const double share = (255 - std::clamp(contrast, 0, 255)) / 255.0;
    return Trunc((contrast < 0 ? 0.2 : contrast <= kLastGentleContrast ? 0.4 * share : share) * kFactorUnit);
}

struct Moments {
    int64_t Sum = 0;
    int64_t Squares = 0;
};

void AddRow(std::vector<Moments>& columns, const uint8_t* row, int sign) {
    for (size_t x = 0; x < columns.size(); ++x) {
        columns[x].Sum += sign * row[x];
        columns[x].Squares += sign * row[x] * row[x];
    }
}

/// The distance to the threshold is cut toward zero after adding `shift`.
void DeviationThreshold(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output,
                        int shift) {
    MakeGrey(image);
    const int global = GlobalLevel(image, brightness);
    const int factor = DeviationFactor(contrast);
    const int deadZone = RoundSaturated(static_cast<double>(areaW) * areaH / kPixelsPerDeadLevel);
    const std::vector<Band> rows =
        Bands(image.Height(), std::max(areaH > image.Height() ? image.Height() - 1 : areaH, 1));
    const std::vector<Band> spans = Bands(image.Width(), std::max(std::min(areaW, image.Width() - 1), 0) | 1);

    const TDIB source = Duplicate(image);
    std::vector<Moments> columns(image.Width());
    std::vector<Moments> totals(image.Width() + 1);
    Band held{0, 0};
    for (int y = 0; y < image.Height(); ++y) {
        while (held.End < rows[y].End) AddRow(columns, source.Row(held.End++), 1);
        while (held.First < rows[y].First) AddRow(columns, source.Row(held.First++), -1);
        for (int x = 0; x < image.Width(); ++x)
            totals[x + 1] = {totals[x].Sum + columns[x].Sum, totals[x].Squares + columns[x].Squares};

        for (int x = 0; x < image.Width(); ++x) {
            const auto [first, end] = spans[x];
            const int64_t count = int64_t{end - first} * (held.End - held.First);
            const int64_t sum = totals[end].Sum - totals[first].Sum;
            const auto mean = static_cast<int>(sum / count);
            const auto deviation =
                static_cast<int>(std::sqrt((totals[end].Squares - totals[first].Squares - sum * mean) / count));
            const int level = source.Row(y)[x];
            const int distance = ((level - mean + shift) * kFactorUnit + deviation * factor) / kFactorUnit - shift;
            const bool isInk = distance <= deadZone && (-distance > deadZone || level < global);
            image.Row(y)[x] = output.For(isInk);
        }
    }
    output.Finish(image);
}

}  // namespace

void AdvancedThresholdStdDev(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output) {
    DeviationThreshold(image, areaW, areaH, contrast, brightness, output, 0);
}

void AdvancedThresholdVariance(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output) {
    DeviationThreshold(image, areaW, areaH, contrast, brightness, output, kMiddleLevel);
}

}  // namespace quorio
