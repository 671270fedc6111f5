/*
 * Turns a rendered bitmap into the bytes of an image file, by way of the switch in
 * EncodeRenderedPage. BMP, JPEG and TIFF take a 24-bit copy of the page, PNG takes the page as it
 * is, and GIF and Group 4 first go through Mapped, which makes one byte of each pixel. For GIF,
 * GifIndexOf and GifPalette share one layout of 256 entries and have to change together.
 */
#include "pdf/document/pages/rendered_files.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/bytes.h"
#include "base/numbers.h"
#include "base/units.h"
#include "codecs/gif.h"
#include "pdf/images/jpeg_image.h"
#include "pdf/images/png/png_writer.h"
#include "platform/graphics/image_file.h"

namespace quorio::pdf {
namespace {

using platform::Argb;
using platform::BitmapFormat;
using platform::ImageEncoder;
using platform::TBitmap;

// In a BMP the horizontal pixels per metre start 14 + 24 bytes into the file, with the vertical
// ones right after; each takes 4 bytes.
constexpr size_t kBmpResolutionOffset = 38;
constexpr int kDefaultMonoThreshold = 128;

// A GIF's palette: a cube of colours, and then a finer scale of greys for the edges of text.
constexpr int kCubeLevels = 6;
constexpr int kCubeColours = kCubeLevels * kCubeLevels * kCubeLevels;
// 256 - 216 leaves 40 greys, so the two parts together fill a one-byte index exactly.
constexpr int kGreyLevels = 256 - kCubeColours;

// Adding half of 255 rounds to the nearest level: 128 on 6 levels gives (640 + 127) / 255 = 3,
// which ValueOfLevel turns into 153.
int NearestLevel(int value, int levels) {
    return (value * (levels - 1) + UINT8_MAX / 2) / UINT8_MAX;
}

uint8_t ValueOfLevel(int level, int levels) {
    return static_cast<uint8_t>(level * UINT8_MAX / (levels - 1));
}

// Equal channels use the grey scale behind the cube, so white is 216 + 39 = 255. Other colours
// form a base-6 number with red as its highest digit: pure red is 5 * 36 = 180.
uint8_t GifIndexOf(Argb colour) {
    const int red = platform::RedOf(colour);
    const int green = platform::GreenOf(colour);
    const int blue = platform::BlueOf(colour);
    if (red == green && green == blue) return static_cast<uint8_t>(kCubeColours + NearestLevel(red, kGreyLevels));
    int index = 0;
    for (const int value : {red, green, blue}) index = index * kCubeLevels + NearestLevel(value, kCubeLevels);
    return static_cast<uint8_t>(index);
}

std::vector<codecs::PaletteColour> GifPalette() {
    std::vector<codecs::PaletteColour> palette;
    palette.reserve(kCubeColours + kGreyLevels);
    const auto value = [](int digits) { return ValueOfLevel(digits % kCubeLevels, kCubeLevels); };
    for (int i = 0; i < kCubeColours; ++i) {
        // Undoes the base-6 number of GifIndexOf: entry 180 has the digits 5, 0, 0 and so becomes
        // pure red.
        palette.push_back({value(i / kCubeLevels / kCubeLevels), value(i / kCubeLevels), value(i)});
    }
    for (int i = 0; i < kGreyLevels; ++i) {
        const uint8_t grey = ValueOfLevel(i, kGreyLevels);
        palette.push_back({grey, grey, grey});
    }
    return palette;
}

/// One byte for each pixel.
template <class ValueOf>
TBitmap Mapped(const TBitmap& page, ValueOf valueOf) {
    TBitmap result(page.Width(), page.Height(), BitmapFormat::pf8bit);
    result.SetDpi(page.Dpi());
    for (int y = 0; y < page.Height(); ++y) {
        std::transform(page.Pixels(y).begin(), page.Pixels(y).end(), result.ScanLine(y).begin(), valueOf);
    }
    return result;
}

std::string AsGif(const TBitmap& page) {
    const TBitmap indices = Mapped(page, [](Argb colour) { return GifIndexOf(colour); });
    return codecs::EncodeGif(platform::RowsOf(indices), GifPalette());
}

/// Pixels that are darker than the threshold turn black.
std::string AsGroup4(const TBitmap& page, int monoThreshold) {
    // Zero or a negative setting selects the default.
    const int threshold = monoThreshold > 0 ? monoThreshold : kDefaultMonoThreshold;
    // The test is strict: at a threshold of 128, a luma of 127 turns black and 128 turns white.
    const auto cut = [=](Argb colour) -> uint8_t { return platform::LumaOf(colour) < threshold ? 0 : UINT8_MAX; };
    return platform::EncodeImage(Mapped(page, cut), ImageEncoder::TiffGroup4);
}

std::string AsBmp(const TBitmap& page, double dpi) {
    std::string file = platform::EncodeImage(page.Converted(BitmapFormat::pf24bit), ImageEncoder::Bmp);
    std::string resolution;
    AppendU32LE(resolution, RenderedPixelsPerMetre(dpi));
    // Overwrites 8 bytes in place with the same value for both directions, so the file keeps its
    // length.
    return file.replace(kBmpResolutionOffset, 2 * resolution.size(), resolution + resolution);
}

std::string AsJpeg(const TBitmap& page, const PageRenderSettings& settings) {
    TPDFJPEGImage jpeg;
    jpeg.LoadFromBitmap(page.Converted(BitmapFormat::pf24bit));
    jpeg.CompressionQuality = settings.JPEGQuality;
    jpeg.DPI = RoundSaturated(settings.DPI);
    return std::string(jpeg.JPEGNeeded());
}

std::string AsPng(const TBitmap& page, const PageRenderSettings& settings) {
    TPNGWriter writer(page);
    if (settings.PNGTransparencyColor) writer.SetTransparencyColor(*settings.PNGTransparencyColor);
    writer.SetDPI(RoundSaturated(settings.DPI));
    return writer.SaveToString();
}

}  // namespace

int RenderedPixelsPerMetre(double dpi) {
    // Truncated first, so that RoundSaturated has no fraction left to round: 96 dpi is 3779.5
    // pixels per metre and gives 3779.
    return RoundSaturated(std::trunc(dpi * 1000 / kMillimetresPerInch));
}

std::string EncodeRenderedPage(const TBitmap& page, RenderFormat format, const PageRenderSettings& settings) {
    switch (format) {
        case RenderFormat::Bmp: return AsBmp(page, settings.DPI);
        case RenderFormat::Jpeg: return AsJpeg(page, settings);
        case RenderFormat::Png: return AsPng(page, settings);
        case RenderFormat::Gif: return AsGif(page);
        case RenderFormat::Tiff:
            return platform::EncodeImage(page.Converted(BitmapFormat::pf24bit), ImageEncoder::Tiff);
        case RenderFormat::TiffGroup4: return AsGroup4(page, settings.GDIPlusSettings.MonoThreshold);
        // Metafiles, EPS, HTML5 and unknown codes end here; RenderPageToStream takes EPS from the
        // renderer instead.
        default: return {};
    }
}

}  // namespace quorio::pdf
