// Random black-and-white pages for holding a fax coder against a decoder.
//
// Noise alone reaches few of the two-dimensional modes, so some pages are drawn as strokes whose edges drift, appear
// and vanish from row to row, with runs from one pixel to several thousand. Widths are the awkward ones: a pixel, a
// word of 64 and one either side of it, and runs past the longest make-up code.

#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quorio::testing {

struct FaxPage {
    std::string Name;
    int Width = 0;
    int Height = 0;
    /// Packed rows, the leftmost pixel in the high bit and set bits black; the bits right of the width are cleared.
    std::vector<uint8_t> Black;
    /// The same rows with random bits right of the width, which a coder must not read as pixels.
    std::vector<uint8_t> Padded;

    size_t Stride() const { return (static_cast<size_t>(Width) + 7) / 8; }
    const uint8_t* Row(const std::vector<uint8_t>& rows, int y) const { return rows.data() + y * Stride(); }
};

inline constexpr int kAwkwardFaxWidths[] = {1, 2, 7, 63, 64, 65, 127, 128, 1000, 2561, 2623, 2624, 2625, 5250};

/// Rows as lists of the columns where the colour flips, the row starting white.
inline FaxPage FaxPageOfFlips(std::string name, int width, const std::vector<std::vector<int>>& flips,
                              std::mt19937& random) {
    FaxPage page{std::move(name), width, static_cast<int>(flips.size()), {}, {}};
    page.Black.assign(page.Stride() * page.Height, 0);
    for (int y = 0; y < page.Height; ++y) {
        std::vector<int> row = flips[y];
        std::sort(row.begin(), row.end());
        bool black = false;
        size_t next = 0;
        for (int x = 0; x < width; ++x) {
            for (; next < row.size() && row[next] <= x; ++next) black = !black;
            if (black) page.Black[y * page.Stride() + x / 8] |= 0x80 >> x % 8;
        }
    }
    page.Padded = page.Black;
    if (const int unused = static_cast<int>(page.Stride() * 8) - width; unused > 0) {
        for (int y = 0; y < page.Height; ++y) {
            page.Padded[(y + 1) * page.Stride() - 1] |= static_cast<uint8_t>(random() & ((1u << unused) - 1));
        }
    }
    return page;
}

/// Each pixel black with the chance `percent` in 100.
inline FaxPage NoiseFaxPage(int width, int height, int percent, std::mt19937& random) {
    std::vector<std::vector<int>> flips(height);
    for (auto& row : flips) {
        bool black = false;
        for (int x = 0; x < width; ++x) {
            if ((static_cast<int>(random() % 100) < percent) != black) {
                row.push_back(x);
                black = !black;
            }
        }
    }
    return FaxPageOfFlips("noise " + std::to_string(percent) + "% of " + std::to_string(width), width, flips, random);
}

/// Strokes whose edges wander by up to five columns a row, with runs of about `meanRun` pixels.
inline FaxPage StrokesFaxPage(int width, int height, int meanRun, std::mt19937& random) {
    std::geometric_distribution<int> run(1.0 / meanRun);
    std::uniform_int_distribution<int> drift(-5, 5);
    std::vector<std::vector<int>> flips(height);
    const bool startsBlack = random() % 2 == 0;
    for (int x = startsBlack ? 0 : run(random); x < width; x += 1 + run(random)) flips[0].push_back(x);
    for (int y = 1; y < height; ++y) {
        for (const int above : flips[y - 1]) {
            const unsigned fate = random() % 16;
            // Now and then an edge ends, joining two runs, or a new one starts anywhere.
            if (fate == 0) continue;
            if (fate == 1) flips[y].push_back(static_cast<int>(random() % width));
            flips[y].push_back(std::clamp(above + drift(random), 0, width));
        }
        if (random() % 4 == 0) flips[y].push_back(static_cast<int>(random() % width));
    }
    return FaxPageOfFlips("strokes of " + std::to_string(meanRun) + " in " + std::to_string(width), width, flips,
                          random);
}

/// Pages of every kind at every awkward width, a few rows each.
inline std::vector<FaxPage> RandomFaxPages(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<FaxPage> pages;
    for (const int width : kAwkwardFaxWidths) {
        for (const int percent : {0, 3, 50, 97, 100}) pages.push_back(NoiseFaxPage(width, 5, percent, random));
        for (const int meanRun : {2, 9, 40, 700, 3000}) pages.push_back(StrokesFaxPage(width, 24, meanRun, random));
    }
    return pages;
}

}  // namespace quorio::testing
