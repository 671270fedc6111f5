/*
 * Turns one row of any depth into colours; the conversion is chosen when compiling, so the loop
 * does not test the depth for each pixel.
 */
#include "image/core/pixel_maps.h"

namespace quorio {

void ReadRowColors(const TDIB& image, int y, std::span<RGBQUAD> colors) {
    const std::span<const RGBQUAD> palette = image.Palette();
    VisitPixels(image, [&](auto pixels) {
        const auto row = pixels.Row(y);
        for (int x = 0; x < pixels.Width(); ++x) {
            const int value = row.Get(x);
            if constexpr (decltype(pixels)::kBits <= 8) {
                // The table has 2^bits entries, so an index read from a pixel always has one.
                colors[x] = palette[value];
            } else if constexpr (decltype(pixels)::kBits == 16) {
                colors[x] = Value16ToColor(value);
            } else {
                colors[x] = decltype(pixels)::kBits == 24 ? Value24ToColor(value) : Value32ToColor(value);
            }
        }
    });
}

}  // namespace quorio
