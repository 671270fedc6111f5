// Small bitmaps written as text, and text that shows what was drawn.

#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace quorio::testing {

inline constexpr platform::Argb kRed = 0xFFFF0000;
inline constexpr platform::Argb kGreen = 0xFF00FF00;
inline constexpr platform::Argb kBlue = 0xFF0000FF;

/// One text for each row: "." is white, "#" black, "R", "G" and "B" the primaries, and "?" any other colour.
using Sketch = std::vector<std::string>;

// Position links letters and colours: letter 2, 'R', is colour 2. The '?' stands one past the last
// colour, so both lists have to grow together.
inline constexpr std::string_view kSketchLetters = ".#RGB?";
inline const std::vector<platform::Argb> kSketchColours{platform::kWhite, platform::kBlack, kRed, kGreen, kBlue};

inline platform::TBitmap WhitePage(int width, int height) {
    platform::TBitmap page(width, height, platform::BitmapFormat::pf32bit);
    page.Fill(platform::kWhite);
    return page;
}

inline platform::TBitmap BitmapOf(const Sketch& sketch,
                                  platform::BitmapFormat format = platform::BitmapFormat::pf24bit) {
    // The first row sets the width, so a sketch needs at least one row, and its rows must be
    // equally long.
    platform::TBitmap bitmap(static_cast<int>(sketch[0].size()), static_cast<int>(sketch.size()), format);
    // In formats with a palette, the index follows the letter's position: '.' is 0, '#' is 1, 'R'
    // is 2.
    bitmap.SetPalette(kSketchColours);
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::vector<platform::Argb> row;
        // Only the first five letters may be used here; '?' has no colour.
        for (const char letter : sketch[y]) row.push_back(kSketchColours[kSketchLetters.find(letter)]);
        bitmap.WriteColours(y, row);
    }
    return bitmap;
}

inline Sketch SketchOf(const platform::TBitmap& bitmap) {
    Sketch sketch(bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const auto found = std::find(kSketchColours.begin(), kSketchColours.end(), bitmap.Pixel(x, y));
            // A colour that is not found gives the end of the list, index 5, and so '?'. The
            // comparison is exact, alpha included, so even a slightly changed red shows as '?'.
            sketch[y] += kSketchLetters[found - kSketchColours.begin()];
        }
    }
    return sketch;
}

}  // namespace quorio::testing
