// Large images drawn on a page of A4 at 300 dpi: enlarged, reduced and slanted, in black and white, grey and colour.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/graphics.h"

namespace quorio::platform {
namespace {

constexpr int kWidth = 2480;
constexpr int kHeight = 3508;

enum Placement { kEnlarged, kReduced, kSlanted };

/// Stripes, rings and a ramp, so that neighbouring pixels differ in every direction.
TBitmap Scan(BitmapFormat format, int width, int height) {
    TBitmap scan(width, height, format);
    scan.LayRows(0, height);
    for (int y = 0; y < height; ++y) {
        const MutableByteSpan row = scan.ScanLine(y);
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>((i * i + y * 3) ^ (y * y >> 4));
    }
    return scan;
}

void DrawScan(benchmark::State& state) {
    const auto format = static_cast<BitmapFormat>(state.range(0));
    const auto placement = static_cast<Placement>(state.range(1));
    // A scan at 75 dpi, or at 600 dpi, or at 300 dpi turned by two degrees.
    const int divisor = placement == kEnlarged ? 4 : 1;
    const int multiplier = placement == kReduced ? 2 : 1;
    const TBitmap scan = Scan(format, kWidth * multiplier / divisor, kHeight * multiplier / divisor);
    const double angle = placement == kSlanted ? 2 * std::numbers::pi / 180 : 0;
    const double width = kWidth * 0.9;
    const double height = kHeight * 0.9;
    const Matrix toDevice{width * std::cos(angle),
                          width * std::sin(angle),
                          -height * std::sin(angle),
                          height * std::cos(angle),
                          kWidth * 0.05 + height * std::sin(angle),
                          kHeight * 0.04};

    TBitmap page(kWidth, kHeight, BitmapFormat::pf32bit);
    page.Fill(kWhite);
    page.LayRows(0, kHeight);
    Graphics draw(&page);
    draw.Quality = {SmoothingMode::AntiAlias, InterpolationMode::Bilinear, PixelOffsetMode::Half};
    for ([[maybe_unused]] auto run : state) {
        draw.DrawPicture(Picture(scan), toDevice);
        benchmark::DoNotOptimize(page.Pixel(kWidth / 2, kHeight / 2));
    }
}
BENCHMARK(DrawScan)
    ->Name("graphics/scan")
    ->ArgNames({"bits", "placement"})
    ->ArgsProduct({{1, 8, 24}, {kEnlarged, kReduced, kSlanted}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorio::platform
