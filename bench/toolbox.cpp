/*
 * Registers benchmarks that copy their page with the clock stopped before each timed call, so that
 * work which changes its page never meets its own result.
 */
#include "toolbox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>

#include "exchange/image_files.h"
#include "image/core/whole_image.h"
#include "support/pages.h"

namespace quorio::bench {
namespace {

TDIB Load(Page page) {
    constexpr std::pair<const char*, TPixelFormat> kPages[] = {
        {"/bilevel.tif", pf1bit}, {"/grey.jpg", pf8bit}, {"/colour.jpg", pf24bit}};
    // The enum value is the index, so the table must keep the order of Page: Grey is 1 and gives
    // "/grey.jpg" and pf8bit.
    const auto [fileName, format] = kPages[static_cast<int>(page)];
    const char* folder = std::getenv("QUORIO_BENCH_PAGES");
    if (!folder) return testing::TextPage(format);
    TDIB image;
    LoadFromFile(image, folder + std::string(fileName));
    return image;
}

}  // namespace

bool AddToolboxBenchmark(const std::string& name, Page page, std::function<void(TDIB&)> work) {
    const auto run = [page, work = std::move(work)](benchmark::State& state) {
        // Loaded when the benchmark runs, not at registration, so start-up reads no files.
        const TDIB source = Load(page);
        for ([[maybe_unused]] auto round : state) {
            state.PauseTiming();
            TDIB copy = Duplicate(source);
            state.ResumeTiming();
            work(copy);
        }
    };
    return benchmark::RegisterBenchmark(("toolbox/" + name).c_str(), run)->Unit(benchmark::kMillisecond) != nullptr;
}

}  // namespace quorio::bench
