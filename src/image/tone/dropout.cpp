/*
 * Recolours 24-bit images pixel by pixel, each function giving `RecolorPixels` a rule for the new
 * colour. Dropping a channel's ink also needs a grey estimate of the paper, and `DropColoredInk`
 * ends by rewriting the colour table instead of the pixels.
 */
#include "image/tone/dropout.h"

#include <algorithm>

#include "image/core/channels.h"
#include "image/core/conversion.h"
#include "image/core/pixel_maps.h"
#include "image/measure/local_area.h"

namespace quorio {
namespace {

/// Wider than a stroke.
constexpr int kPaperWindow = 9;

bool IsInk(RGBQUAD color, ChannelSelection ink, int margin) {
    int weakestSelected = 255;
    // With all three channels selected this start value makes the difference at least 256, above
    // any margin, so every pixel counts as ink.
    int strongestOther = -256;
    for (const auto& [level, isSelected] :
         {std::pair{color.Red, ink.Red}, {color.Green, ink.Green}, {color.Blue, ink.Blue}}) {
        if (isSelected)
            weakestSelected = std::min<int>(weakestSelected, level);
        else
            strongestOther = std::max<int>(strongestOther, level);
    }
    // For red ink, (200, 60, 50) gives 200 - 60 = 140, which passes a margin of 100.
    return weakestSelected - strongestOther > margin;
}

}  // namespace

void AddColor(TDIB& image, RGBQUAD color) {
    if (image.PixelFormat() != pf24bit) return;
    RecolorPixels(image, [&](RGBQUAD own, int /*x*/, int /*y*/) {
        return Rgb(ClampToByte(own.Red + color.Red), ClampToByte(own.Green + color.Green),
                   ClampToByte(own.Blue + color.Blue));
    });
}

void DropColors(TDIB& image, const THSL& first, const THSL& last, const THSL& replacement) {
    if (image.PixelFormat() != pf24bit) return;
    RecolorPixels(image, [&, dropped = HSLToRGB(replacement)](RGBQUAD color, int /*x*/, int /*y*/) {
        const THSL hsl = RGBToHSL(color);
        // Both ends count. A hue range whose first value exceeds its last matches nothing, so one
        // that passes through the zero hue takes two calls.
        const auto isWithin = [&](double THSL::*part) { return hsl.*part >= first.*part && hsl.*part <= last.*part; };
        return isWithin(&THSL::Hue) && isWithin(&THSL::Saturation) && isWithin(&THSL::Luminosity) ? dropped : color;
    });
}

void DropColoredInkChannel(TDIB& image, ChannelSelection ink, uint8_t sensitivity) {
    // With no channel selected `IsInk` would compare 255 with the brightest channel and take dark
    // pixels for ink.
    if (image.PixelFormat() != pf24bit || (!ink.Red && !ink.Green && !ink.Blue)) return;
    // The brightest values nearby wipe out strokes narrower than the window. They are gathered
    // before any pixel is recoloured.
    TDIB paper = GetMaxArea(image, kPaperWindow, kPaperWindow);
    SetPixelFormat(paper, pf8bit);
    RecolorPixels(image, [&](RGBQUAD color, int x, int y) {
        return IsInk(color, ink, 255 - sensitivity) ? Gray(paper.Row(y)[x]) : color;
    });
}

void DropColoredInk(TDIB& image) {
    if (image.PixelFormat() == pf24bit) Desaturate(image);
    // Looked at again, because a 24-bit image goes on only if `Desaturate` has left it with 8
    // bits.
    if (image.PixelFormat() != pf8bit) return;
    for (RGBQUAD& entry : image.Palette()) entry.Red = entry.Green = entry.Blue = ColorToGray(entry, gcMax);
}

}  // namespace quorio
