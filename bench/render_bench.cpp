// A drawn page at 300 dpi made into the image that is handed out: lines of text on white paper, in black, with grey
// edges, then with a tint, a grey picture or a picture in colour. Rows between the lines are never drawn, as on a page
// from a PDF.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/stream.h"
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

enum class Page { Text, Tinted, Grey, Colour };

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
BENCHMARK_CAPTURE(ReducePage, text, Page::Text)->Name("render/reduce_text")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReducePage, tinted, Page::Tinted)->Name("render/reduce_tinted")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReducePage, grey, Page::Grey)->Name("render/reduce_grey")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReducePage, colour, Page::Colour)->Name("render/reduce_colour")->Unit(benchmark::kMillisecond);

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
