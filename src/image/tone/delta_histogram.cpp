/*
 * Counts how often each absolute difference between neighbouring bytes occurs.
 */
#include "image/tone/delta_histogram.h"

#include <cstdlib>

#include "image/core/requirements.h"

namespace quorio {

THistoValues CalcDeltaHistoFull(const TDIB& image) {
    constexpr TPoint kNeighbours[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    RequireFormat(image, pf8bit);
    THistoValues histogram{};
    // Border pixels lack some neighbours and are only compared against. A 3 x 3 image gives 8
    // counts, a smaller one none.
    for (int y = 1; y < image.Height() - 1; ++y) {
        const uint8_t* row = image.Row(y);
        for (const auto [dx, dy] : kNeighbours) {
            const uint8_t* neighbours = image.Row(y + dy);
            for (int x = 1; x < image.Width() - 1; ++x) ++histogram[std::abs(row[x] - neighbours[x + dx])];
        }
    }
    return histogram;
}

}  // namespace quorio
