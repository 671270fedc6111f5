// The image object's basic costs on an A4 page at 300 dpi: the floor under every operation.

#include <benchmark/benchmark.h>

#include "image/core/bit_plane.h"
#include "image/core/whole_image.h"
#include "support/images.h"

namespace quorio {
namespace {

TDIB Page(TPixelFormat format) {
    return testing::RandomImage(2480, 3508, format);
}

void DuplicateColourPage(benchmark::State& state) {
    const TDIB page = Page(pf24bit);
    for ([[maybe_unused]] auto run : state) benchmark::DoNotOptimize(Duplicate(page));
}
BENCHMARK(DuplicateColourPage)->Name("core/duplicate")->Unit(benchmark::kMillisecond);

void TransposeBilevelPage(benchmark::State& state) {
    const TDIB page = Page(pf1bit);
    for ([[maybe_unused]] auto run : state) benchmark::DoNotOptimize(BitPlane::Ink(page).Transposed());
}
BENCHMARK(TransposeBilevelPage)->Name("core/transpose_plane")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorio
