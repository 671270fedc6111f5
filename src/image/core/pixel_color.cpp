/*
 * Reads and writes single pixels as colours by translating between stored values and RGBQUAD. The
 * readers for HSL and grey build on GetPixelRGB, which passes the stored value through
 * ValueToColor. A write to an image with a colour table stores the index that NearestEntry finds;
 * 24- and 32-bit images take the packed colour itself.
 */
#include "image/core/pixel_color.h"

#include <cstdlib>
#include <limits>

#include "image/core/gray.h"
#include "image/core/pixel_maps.h"

namespace quorio {
namespace {

// Keeps the first of equally near entries, since only a strictly smaller distance replaces the
// best, and stops at an exact match. Without a colour table it gives 0.
template <class Distance>
int NearestEntry(const TDIB& image, Distance distanceTo) {
    int nearest = 0;
    int shortest = std::numeric_limits<int>::max();
    for (int index = 0; index < image.Colors() && shortest > 0; ++index) {
        const int distance = distanceTo(image.Palette()[index]);
        if (distance >= shortest) continue;
        shortest = distance;
        nearest = index;
    }
    return nearest;
}

}  // namespace

RGBQUAD ValueToColor(const TDIB& image, int value) {
    switch (image.StorageBits()) {
        case 16: return Value16ToColor(value);
        case 24: return Value24ToColor(value);
        case 32: return Value32ToColor(value);
        default: return image.GetPaletteEntry(value);
    }
}

RGBQUAD GetPixelRGB(const TDIB& image, int x, int y) {
    return ValueToColor(image, image.GetPixelValue(x, y));
}

THSL GetPixelHSL(const TDIB& image, int x, int y) {
    return RGBToHSL(GetPixelRGB(image, x, y));
}

THSLByte GetPixelHSLByte(const TDIB& image, int x, int y) {
    return RGBToHSLByte(GetPixelRGB(image, x, y));
}

uint8_t GetPixelGray(const TDIB& image, int x, int y, TGrayConversionMode modeIfColor) {
    const RGBQUAD color = GetPixelRGB(image, x, y);
    return image.Colors() > 0 ? color.Red : ColorToGray(color, modeIfColor);
}

TDIB GetPixelGrays(const TDIB& image, TGrayConversionMode modeIfColor) {
    if (image.PixelFormat() == pf24bit) return GrayCopy(image, modeIfColor);
    return VisitDepth(image.StorageBits(), [&](auto bits) {
        if constexpr (bits() <= 8) {
            return MapEntries<bits(), 8>(image, [](RGBQUAD entry) { return entry.Red; });
        } else {
            return MapValues<bits(), 8>(
                image, [&](int value) { return ColorToGray(ValueToColor(image, value), modeIfColor); });
        }
    });
}

int GetPixelThresholded(const TDIB& image, int x, int y, uint8_t threshold, uint8_t loVal, uint8_t hiVal) {
    // Compares the stored value, not a colour; a value equal to the threshold gives `hiVal`.
    return image.GetPixelValue(x, y) < threshold ? loVal : hiVal;
}

int NearestPaletteEntry(const TDIB& image, RGBQUAD color) {
    return NearestEntry(image, [&](RGBQUAD entry) { return SquaredDistance(entry, color); });
}

void SetPixelRGB(TDIB& image, int x, int y, RGBQUAD color) {
    if (image.Colors() > 0) {
        image.SetPixelValue(x, y, NearestPaletteEntry(image, color));
    } else if (image.PixelFormat() == pf24bit) {
        image.SetPixelValue(x, y, ColorToValue24(color));
    } else if (image.PixelFormat() == pf32bit) {
        // White has every colour bit set, so its complement picks out the spare byte, which thus
        // survives the write.
        const int spareByte = image.GetPixelValue(x, y) & ~ColorToValue32(kWhite);
        image.SetPixelValue(x, y, spareByte | ColorToValue32(color));
    }
}

void SetPixelHSL(TDIB& image, int x, int y, const THSL& color) {
    // The conversion runs before the write, so when it throws the pixel is unchanged.
    SetPixelRGB(image, x, y, HSLToRGB(color));
}

void SetPixelGray(TDIB& image, int x, int y, uint8_t level) {
    if (image.Colors() == 0) return SetPixelRGB(image, x, y, Gray(level));
    // Looks at the red of each entry alone, just as GetPixelGray reads it.
    image.SetPixelValue(x, y, NearestEntry(image, [&](RGBQUAD entry) { return std::abs(entry.Red - level); }));
}

void InvertPixelValue(TDIB& image, int x, int y) {
    // With 16 colours the mask is 15, so index 3 becomes 12. The table size is a power of two,
    // which keeps the result inside the table.
    const int allBits = image.Colors() > 0 ? image.Colors() - 1 : image.GetWhiteValue();
    image.SetPixelValue(x, y, image.GetPixelValue(x, y) ^ allBits);
}

}  // namespace quorio
