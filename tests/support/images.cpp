/*
 * Builds small test images at 300 dpi from text, from a function of the coordinates or from seeded
 * noise, and turns images back into text or pixel values for comparison. Drawn images end in the
 * ImageOf that takes a function, which sets pixels one by one, row after row; PictureOf reads
 * through ValuesOf.
 */
#include "support/images.h"

#include <random>

namespace quorio::testing {
namespace {

constexpr int kDpi = 300;

}  // namespace

TDIB ImageOf(const Picture& rows, TPixelFormat format) {
    const int white = format == pf4bit ? 15 : TDIB(1, 1, format).GetWhiteValue();
    // The first row sets the width, so there must be one. A shorter later row makes at() throw;
    // extra characters in a longer one are ignored.
    return ImageOf(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), format,
                   [&](int x, int y) { return rows[y].at(x) == '#' ? 0 : white; });
}

Picture PictureOf(const TDIB& image) {
    const int black = image.GetBlackValue();
    Picture rows;
    for (const std::vector<int>& values : ValuesOf(image)) {
        std::string& row = rows.emplace_back();
        for (const int value : values) row += value == black ? '#' : '.';
    }
    return rows;
}

TDIB ImageOf(int width, int height, TPixelFormat format, const std::function<int(int, int)>& valueAt) {
    TDIB image(width, height, format, kDpi, kDpi);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.SetPixelValue(x, y, valueAt(x, y));
    }
    return image;
}

TDIB RowOf(const std::vector<int>& values, TPixelFormat format) {
    return ImageOf(static_cast<int>(values.size()), 1, format, [&](int x, int /*y*/) { return values[x]; });
}

TDIB RandomImage(int width, int height, TPixelFormat format, unsigned seed) {
    TDIB image(width, height, format, kDpi, kDpi);
    std::mt19937 random(seed);
    for (uint8_t& byte : image.Bits()) byte = static_cast<uint8_t>(random());
    return image;
}

std::vector<std::vector<int>> ValuesOf(const TDIB& image) {
    std::vector<std::vector<int>> rows(image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) rows[y].push_back(image.GetPixelValue(x, y));
    }
    return rows;
}

std::string SetBitAfterTheRows(const TDIB& image) {
    const size_t usedBits = static_cast<size_t>(image.Width()) * image.StorageBits();
    for (int y = 0; y < image.Height(); ++y) {
        // Bits count from the high end of each byte: at 1 bit and a width of 10, the search starts
        // at bit 10, which is byte 1 shifted right by 5.
        for (size_t bit = usedBits; bit < size_t{8} * image.BytesPerLine(); ++bit) {
            if (image.Row(y)[bit / 8] >> (7 - bit % 8) & 1)
                return "row " + std::to_string(y) + ", bit " + std::to_string(bit);
        }
    }
    return {};
}

}  // namespace quorio::testing
