// A drawn page at 300 dpi made into the image that is handed out: lines of text on white paper, in black, with grey
// edges, then a tint, then a grey picture. Rows between the lines are never drawn, as on a page from a PDF.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "exchange/rendered_page.h"
#include "platform/graphics/bitmap.h"

namespace quorio {
namespace {

using platform::Argb;
using platform::TBitmap;

constexpr int kWidth = 2480, kHeight = 3508;
constexpr int kLineHeight = 50, kTextHeight = 34;

enum class Page { Text, Tinted, Grey };

Argb Grey(uint32_t level) {
    return 0xFF000000 | level * 0x010101;
}

/// Strokes of ink three pixels wide, with a grey edge on each side, and gaps of paper that move from row to row.
Argb TextPixel(int x, int y) {
    const int place = (x + y / 3) % 23;
    if (place < 3) return platform::kBlack;
    if (place == 3) return Grey(static_cast<uint32_t>(y * 37 % 256));
    if (place == 22) return Grey(static_cast<uint32_t>(x * 11 % 256));
    return platform::kWhite;
}

TBitmap DrawnPage(Page kind) {
    TBitmap page(kWidth, kHeight, platform::BitmapFormat::pf32bit);
    page.Fill(platform::kWhite);
    for (int y = 0; y < kHeight; ++y) {
        if (y % kLineHeight >= kTextHeight || y < 200 || y >= kHeight - 200) continue;
        const auto row = page.Pixels(y);
        for (int x = 200; x < kWidth - 200; ++x) row[x] = TextPixel(x, y);
        if (kind == Page::Tinted && y == kHeight / 2) row[kWidth / 2] = 0xFFC02040;
        if (kind == Page::Grey && y > kHeight / 3 && y < kHeight / 2) {
            for (int x = 200; x < kWidth - 200; ++x) row[x] = Grey(static_cast<uint32_t>((x + y) % 256));
        }
    }
    return page;
}

void ReducePage(benchmark::State& state, Page kind) {
    const TBitmap page = DrawnPage(kind);
    for ([[maybe_unused]] auto run : state) benchmark::DoNotOptimize(ReducedImage(page));
}
BENCHMARK_CAPTURE(ReducePage, text, Page::Text)->Name("render/reduce_text")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReducePage, tinted, Page::Tinted)->Name("render/reduce_tinted")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReducePage, grey, Page::Grey)->Name("render/reduce_grey")->Unit(benchmark::kMillisecond);

void CopyPageInColour(benchmark::State& state) {
    const TBitmap page = DrawnPage(Page::Tinted);
    for ([[maybe_unused]] auto run : state) benchmark::DoNotOptimize(TrueColorImage(page));
}
BENCHMARK(CopyPageInColour)->Name("render/true_colour")->Unit(benchmark::kMillisecond);

/// The white laid on the rows of the lines of text, as drawing them asks for it.
void LayWhiteRows(benchmark::State& state) {
    TBitmap page(kWidth, kHeight, platform::BitmapFormat::pf32bit);
    for ([[maybe_unused]] auto run : state) {
        page.Fill(platform::kWhite);
        for (int top = 200; top + kTextHeight < kHeight; top += kLineHeight) page.LayRows(top, top + kTextHeight);
        benchmark::DoNotOptimize(page.Pixels(kHeight / 2).data());
    }
}
BENCHMARK(LayWhiteRows)->Name("render/lay_white")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorio
