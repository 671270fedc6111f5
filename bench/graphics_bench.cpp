// Drawing on a page of A4 at 300 dpi, below the document layer: what a text page costs once its glyphs are cached.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/graphics/graphics.h"

namespace quorio::platform {
namespace {

constexpr int kWidth = 2480;
constexpr int kHeight = 3508;

/// An ellipse in an em of 1,000 units, the way round that `clockwise` says.
void AddEllipse(Path& path, PointF centre, double radiusX, double radiusY, bool clockwise) {
    constexpr double kBulge = 0.5523;  // of a cubic that follows a quarter circle
    const double turn = clockwise ? -1 : 1;
    const auto at = [&](double x, double y) { return PointF{centre.X + x * radiusX, centre.Y + turn * y * radiusY}; };
    path.MoveTo(at(1, 0));
    path.CurveTo(at(1, kBulge), at(kBulge, 1), at(0, 1));
    path.CurveTo(at(-kBulge, 1), at(-1, kBulge), at(-1, 0));
    path.CurveTo(at(-1, -kBulge), at(-kBulge, -1), at(0, -1));
    path.CurveTo(at(kBulge, -1), at(1, -kBulge), at(1, 0));
    path.Close();
}

/// Shapes with the stems, bowls and diagonals of letters, and as many edge pixels as they have.
std::vector<std::shared_ptr<const Path>> Letters() {
    std::vector<std::shared_ptr<const Path>> letters;
    for (int i = 0; i < 26; ++i) {
        auto letter = std::make_shared<Path>();
        const double width = 380 + 12 * i;
        switch (i % 4) {
            case 0:  // a bowl
                AddEllipse(*letter, {width / 2, 230}, width / 2, 240, false);
                AddEllipse(*letter, {width / 2, 230}, width / 2 - 70, 170, true);
                break;
            case 1:  // a stem with an ascender
                letter->Append(Path::Rectangle({40, -10, 120, 700}));
                letter->Append(Path::Rectangle({0, -10, width, 40}));
                break;
            case 2:  // diagonals
                for (const PointF corner : std::array<PointF, 6>{{{0, 460},
                                                                  {90, 460},
                                                                  {width / 2, 80},
                                                                  {width - 90, 460},
                                                                  {width, 460},
                                                                  {width / 2 + 40, -10}}}) {
                    letter->LineTo(corner);
                }
                letter->LineTo({width / 2 - 40, -10});
                letter->Close();
                break;
            default:  // an arch on a stem
                letter->Append(Path::Rectangle({30, -10, 110, 460}));
                letter->MoveTo({110, 300});
                letter->CurveTo({180, 460}, {width, 520}, {width - 20, 300});
                letter->LineTo({width - 20, -10});
                letter->LineTo({width - 100, -10});
                letter->LineTo({width - 100, 300});
                letter->CurveTo({width - 100, 420}, {200, 400}, {110, 220});
                letter->Close();
        }
        letters.push_back(std::move(letter));
    }
    return letters;
}

/// Lines of 10-point text, each drawn by one call as the renderer draws a text object, with their masks cached.
void DrawText(benchmark::State& state) {
    constexpr double kScale = 10.0 / 72 * 300 / 1000;
    constexpr double kLineHeight = 12.0 / 72 * 300;
    const Argb colour = WithAlpha(kBlack, static_cast<uint8_t>(state.range(0)));
    const auto letters = Letters();
    std::vector<std::vector<PlacedOutline>> lines;
    for (double baseline = 200; baseline < kHeight - 200; baseline += kLineHeight) {
        std::vector<PlacedOutline>& line = lines.emplace_back();
        double x = 200;
        for (size_t i = 0; x < kWidth - 200; ++i) {
            const auto& letter = letters[(i * 7 + lines.size()) % letters.size()];
            line.push_back({letter, {kScale, 0, 0, -kScale, x, baseline}});
            x += (letter->Bounds().Width() + 60) * kScale;
        }
    }
    // The page is laid white once and drawn on again and again, so that only the glyphs are timed.
    TBitmap page(kWidth, kHeight, BitmapFormat::pf32bit);
    page.Fill(kWhite);
    page.LayRows(0, kHeight);
    Graphics draw(&page);
    draw.Quality = {SmoothingMode::AntiAlias, InterpolationMode::Bilinear, PixelOffsetMode::Half};
    for ([[maybe_unused]] auto run : state) {
        for (const auto& line : lines) draw.FillOutlines(line, FillRule::Winding, colour);
        benchmark::DoNotOptimize(page.Pixel(kWidth / 2, kHeight / 2));
    }
}
BENCHMARK(DrawText)->Name("graphics/text")->ArgName("alpha")->Arg(255)->Arg(160)->Unit(benchmark::kMillisecond);

/// A black and white scan of the whole page at the resolution of the device, drawn band by band as a page is.
void DrawScan(benchmark::State& state) {
    constexpr int kBandRows = 256;
    TBitmap scan(kWidth, kHeight, BitmapFormat::pf1bit);
    for (size_t i = 0; i < scan.Bytes().size(); ++i) scan.Bytes()[i] = static_cast<uint8_t>(i % 61 < 50 ? 0xFF : i);
    TBitmap band(kWidth, kBandRows, BitmapFormat::pf32bit, AlphaFormat::Ignored, kWhite);
    Graphics draw(band, 0, kHeight);
    draw.Quality = {SmoothingMode::AntiAlias, InterpolationMode::Bilinear, PixelOffsetMode::Half};
    for ([[maybe_unused]] auto run : state) {
        for (int top = 0; top < kHeight; top += kBandRows) {
            draw.MoveBand(band, top);
            draw.DrawPicture(Picture(scan), Scaling(kWidth, kHeight));
            benchmark::DoNotOptimize(band.Pixels(0).data());
        }
    }
}
BENCHMARK(DrawScan)->Name("graphics/bilevel_scan")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorio::platform
