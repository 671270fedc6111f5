// A drawn page at 300 dpi made into the image that is handed out: lines of text on white paper, in black, with grey
// edges, then with a tint, a grey picture or a picture in colour, with blocks of flat colour on paper laid on every
// row, a blank page, one with only a line of text at its foot, one of a few specks and one of a grid of faint lines,
// both judged empty, and that grid in a black frame. Rows between the lines are never drawn, as on a page from a PDF,
// but for the page whose paper is laid. The pages are given whole, or in bands of rows as a page drawn band by band
// gives them, each fresh in the caches; the runs in bands report the most bytes that the reduction held beside a band,
// and the size of the result.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/stream.h"
#include "exchange/page_reduction.h"
#include "exchange/rendered_page.h"
#include "pdf/document/facade.h"
#include "platform/graphics/bitmap.h"
#include "support/pdf_text.h"

namespace quorio {
namespace {

using platform::Argb;
using platform::TBitmap;

constexpr int kWidth = 2480, kHeight = 3508;
constexpr int kLineHeight = 50, kTextHeight = 34;

enum class Page { Text, Tinted, Grey, Colour, Blank, Foot, Laid, Specks, Grid, FramedGrid };

Argb Grey(uint32_t level) {
    return 0xFF000000 | level * 0x010101;
}

/// Strokes of ink one to four pixels wide with grey edges of any level, at places that do not repeat, as anti-aliased
/// glyphs leave them: about a fifth of a line's pixels are neither paper nor ink.
Argb TextPixel(int x, int y) {
    constexpr int kCell = 11;
    const auto mix = [](uint32_t value) {
        value ^= value >> 15;
        value *= 0x2C1B3C6DU;
        return value ^ value >> 12;
    };
    const uint32_t cell = mix(static_cast<uint32_t>(x / kCell) * 7919U + static_cast<uint32_t>(y / 7) * 104729U);
    const int left = static_cast<int>(cell % 5);
    const int right = left + 1 + static_cast<int>(cell >> 8 & 3);
    const int place = x % kCell;
    if (place > left && place < right) return platform::kBlack;
    if (place == left || place == right) return Grey(mix(static_cast<uint32_t>(x * 31 + y)) & 0xFF);
    return platform::kWhite;
}

bool IsDrawnRow(Page kind, int y) {
    if (kind == Page::Blank) return false;
    if (kind == Page::Specks) return y % 500 == 250;
    if (kind == Page::Grid || kind == Page::FramedGrid) return y >= 200 && y < kHeight - 200;
    if (kind == Page::Foot) return y >= kHeight - 150 && y < kHeight - 150 + kTextHeight;
    return y % kLineHeight < kTextHeight && y >= 200 && y < kHeight - 200;
}

/// Rows [top, top + height) of the page.
TBitmap DrawnPage(Page kind, int top = 0, int height = kHeight) {
    TBitmap page(kWidth, height, platform::BitmapFormat::pf32bit);
    page.Fill(platform::kWhite);
    for (int y = top; y < top + height; ++y) {
        if (kind == Page::Laid) page.Pixels(y - top);  // paper laid on every row, as a page's own background is
        if (!IsDrawnRow(kind, y)) continue;
        const auto row = page.Pixels(y - top);
        if (kind == Page::Specks) {
            for (int x = 150; x < kWidth; x += 300) row[x] = platform::kBlack, row[x + 1] = Grey(0x80);
            continue;
        }
        if (kind == Page::Grid || kind == Page::FramedGrid) {
            constexpr int kFrame = 4;
            const bool framed = kind == Page::FramedGrid;
            for (int x = 200; x < kWidth - 200; ++x) {
                const bool frame = std::min({x - 200, kWidth - 201 - x, y - 200, kHeight - 201 - y}) < kFrame;
                row[x] = framed && frame              ? platform::kBlack
                         : y % 40 == 0 || x % 40 == 0 ? Grey(0xE8)
                                                      : platform::kWhite;
            }
            continue;
        }
        for (int x = 200; x < kWidth - 200; ++x) row[x] = TextPixel(x, y);
        if (kind == Page::Tinted && y == kHeight / 2) row[kWidth / 2] = 0xFFC02040;
        if (kind == Page::Grey && y > kHeight / 3 && y < kHeight / 2) {
            for (int x = 200; x < kWidth - 200; ++x) row[x] = Grey(static_cast<uint32_t>((x + y) % 256));
        }
        if (kind == Page::Laid && y > kHeight / 3 && y < kHeight / 2) {
            for (int x = kWidth / 2; x < kWidth - 200; ++x) row[x] = x < kWidth * 3 / 4 ? 0xFF2060C0 : 0xFFF0E0A0;
        }
        if (kind == Page::Colour && y > kHeight / 3 && y < kHeight / 2) {
            for (int x = kWidth / 2; x < kWidth - 200; ++x) row[x] = 0xFF000000 | static_cast<uint32_t>(x * y);
        }
    }
    return page;
}

void ReducePage(benchmark::State& state, Page kind) {
    const TBitmap page = DrawnPage(kind);
    for ([[maybe_unused]] auto run : state) benchmark::DoNotOptimize(ReducedImage(page));
}
void ReduceBands(benchmark::State& state, Page kind) {
    const int bandHeight = static_cast<int>(state.range(0));
    std::vector<TBitmap> bands;
    for (int top = 0; top < kHeight; top += bandHeight)
        bands.push_back(DrawnPage(kind, top, std::min(bandHeight, kHeight - top)));
    size_t held = 0;
    size_t result = 0;
    for ([[maybe_unused]] auto run : state) {
        PageReduction reduction(kWidth, kHeight, true);
        for (const TBitmap& band : bands) {
            // A band comes to the reduction just drawn, in the caches; here they were drawn long before.
            state.PauseTiming();
            Argb touched = 0;
            for (int y = 0; y < band.Height(); ++y) {
                if (band.WaitingFill(y)) continue;
                for (const Argb pixel : band.Pixels(y)) touched |= pixel;
            }
            benchmark::DoNotOptimize(touched);
            state.ResumeTiming();
            reduction.Add(band);
            held = std::max(held, reduction.HeldBytes());
        }
        const TDIB image = std::move(reduction).Finish();
        result = image.Bits().size();
        benchmark::DoNotOptimize(image.Bits().data());
    }
    constexpr double kMiB = 1 << 20;
    state.counters["held_MiB"] = static_cast<double>(held) / kMiB;
    state.counters["result_MiB"] = static_cast<double>(result) / kMiB;
}
// Each page drawn whole, and the same page handed over in bands of 64 rows as a banded renderer does.
[[maybe_unused]] const bool registered = [] {
    constexpr int kBandHeight = 64;
    const std::pair<const char*, Page> wholePages[] = {
        {"text", Page::Text}, {"tinted", Page::Tinted}, {"grey", Page::Grey}, {"colour", Page::Colour},
        {"laid", Page::Laid}, {"blank", Page::Blank},   {"foot", Page::Foot}};
    const std::pair<const char*, Page> bandedPages[] = {
        {"text", Page::Text}, {"grey", Page::Grey},     {"colour", Page::Colour}, {"laid", Page::Laid},
        {"foot", Page::Foot}, {"specks", Page::Specks}, {"grid", Page::Grid},     {"framed_grid", Page::FramedGrid}};
    for (const auto& [name, kind] : wholePages) {
        benchmark::RegisterBenchmark(("render/reduce_" + std::string(name)).c_str(), ReducePage, kind)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& [name, kind] : bandedPages) {
        benchmark::RegisterBenchmark(("render/reduce_bands_" + std::string(name)).c_str(), ReduceBands, kind)
            ->Arg(kBandHeight)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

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

/// An A4 page of text at 300 dpi, in a document that is kept, drawn by the renderer alone: whole on one surface, or in
/// bands that are handed on and dropped, as the reduction takes them.
std::string TextDocument() {
    std::string text = "BT /F1 10 Tf 12 TL 60 790 Td\n";
    for (int line = 0; line < 60; ++line) text += "(The quick brown fox jumps over the lazy dog, 0123456789.) '\n";
    const std::string page =
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>";
    return testing::PDFText({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>", page,
                             testing::StreamText(text + "ET 0.5 w 60 60 m 535 60 l S"),
                             "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"});
}

void DrawTextPage(benchmark::State& state, bool inBands) {
    MemoryStream file(TextDocument());
    pdf::TVavezUZO document;
    if (!document.LoadFromStream(file)) throw std::runtime_error("the document does not load");
    for ([[maybe_unused]] auto run : state) {
        if (inBands) {
            document.RenderPageInBands(300, 1, [](const TBitmap& band, int) { benchmark::DoNotOptimize(&band); });
        } else {
            benchmark::DoNotOptimize(document.RenderPageToBitmap(300, 1));
        }
    }
}
BENCHMARK_CAPTURE(DrawTextPage, whole, false)->Name("render/draw_whole")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawTextPage, bands, true)->Name("render/draw_in_bands")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorio
