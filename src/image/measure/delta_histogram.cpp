/*
 * Builds each histogram in one shared routine, `DifferencesTo`, which takes an 8-bit image and a
 * list of neighbour offsets. The public functions choose the offsets, and the four-neighbour one
 * first turns a 24-bit image into greys. A separate counter runs for each offset and is added to
 * the result at its end.
 */
#include "image/measure/delta_histogram.h"

#include <cstdlib>
#include <vector>

#include "image/core/bin_counter.h"
#include "image/core/gray.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

// The four that share a side must stay in front, because `CalcDeltaHistoStrong` takes just that
// prefix.
constexpr TPoint kNeighbours[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr size_t kSideNeighbours = 4;

THistoValues DifferencesTo(const TDIB& image, std::span<const TPoint> neighbours) {
    RequireFormat(image, pf8bit);
    if (image.Height() < 2) throw EIntOverflow();
    THistoValues histogram{};
    const size_t width = std::max(image.Width() - 2, 0);
    std::vector<uint8_t> differences(width);
    for (const auto [dx, dy] : neighbours) {
        BinCounter counter(histogram.size());
        // With two rows or at most two columns there is no inner pixel, and the histogram stays
        // all zeros.
        for (int y = 1; y < image.Height() - 1 && width > 0; ++y) {
            const uint8_t* centres = image.Row(y) + 1;
            // Centre 10 with neighbour 14 goes to bin 4, as 14 with 10 does.
            std::transform(centres, centres + width, image.Row(y + dy) + 1 + dx, differences.begin(),
                           [](int centre, int other) { return static_cast<uint8_t>(std::abs(centre - other)); });
            counter.AddRow<1>(differences.data(), width, [](const uint8_t* difference) { return *difference; });
        }
        for (size_t bin = 0; bin < histogram.size(); ++bin) histogram[bin] += counter.Count(bin);
    }
    return histogram;
}

}  // namespace

THistoValues CalcDeltaHistoFull(const TDIB& image) {
    return DifferencesTo(image, kNeighbours);
}

THistoValues CalcDeltaHistoStrong(const TDIB& image) {
    const auto sides = std::span(kNeighbours).first(kSideNeighbours);
    if (image.PixelFormat() != pf24bit) return DifferencesTo(image, sides);
    if (image.Width() < 2) throw EIntOverflow();
    return DifferencesTo(GrayCopy(image, gcWeighed), sides);
}

THistoValues CalcDeltaHisto(const TDIB& image, TConnectionType connection) {
    return connection == ctFull ? CalcDeltaHistoFull(image) : CalcDeltaHistoStrong(image);
}

}  // namespace quorio
