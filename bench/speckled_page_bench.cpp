// The toolbox on a scanned page that holds nothing but a few specks, as the blank pages of a batch do: each operation
// should cost little more than a look at the page.

#include <benchmark/benchmark.h>

#include "image/core/drawing.h"
#include "image/core/flip_rotate.h"
#include "image/core/whole_image.h"
#include "image/filters/despeckle.h"
#include "image/geometry/deskew.h"
#include "image/measure/components.h"

namespace quorio::bench {
namespace {

constexpr int kDpi = 300;

/// A4, white, with a speck of a few pixels here and there.
TDIB SpeckledPage() {
    TDIB page(2480, 3508, pf1bit, kDpi, kDpi);
    FillRect(page, page.ImageRect(), page.GetWhiteValue());
    for (int i = 0; i < 30; ++i) {
        const int x = i * 7919 % 2470;
        const int y = i * 104729 % 3500;
        FillRect(page, {x, y, x + i % 3, y + i % 2}, page.GetBlackValue());
    }
    return page;
}

void OnACopy(benchmark::State& state, void (*work)(TDIB&)) {
    const TDIB source = SpeckledPage();
    for ([[maybe_unused]] auto round : state) {
        state.PauseTiming();
        TDIB copy = Duplicate(source);
        state.ResumeTiming();
        work(copy);
    }
}

template <class... Arguments>
void Add(const std::string& name, Arguments... arguments) {
    benchmark::RegisterBenchmark(("speckled/" + name).c_str(), arguments...)->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = [] {
    Add("rotate90", OnACopy, [](TDIB& page) { Rotate90(page); });
    Add("components", OnACopy, [](TDIB& page) {
        TBlobList blobs;
        SegmentBlob(page, ctFull, 0, 0, 0, blobs);
    });
    Add("despeckle", OnACopy, [](TDIB& page) { Despeckle(page, 3, 3); });
    Add("deskew", OnACopy, [](TDIB& page) { AutoDeskew(page, 5, 0, 0, 0, page.GetWhiteValue(), false); });
    return true;
}();

}  // namespace
}  // namespace quorio::bench
