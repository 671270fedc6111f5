/*
 * Compares the combining of bitmaps with a plain model that works out one pixel at a time. Noise
 * fills a source and a target, Combine draws the one onto the other, and Combined says what each
 * pixel under the source should have become.
 */
#include "pdf/images/jbig2/bitmap.h"

#include <gtest/gtest.h>

#include <random>

namespace quorio::pdf::jbig2 {
namespace {

using enum CombinationOperator;

// Sets about one pixel in three, so that both values meet under every operator.
TJBIG2Bitmap Noise(int width, int height, std::mt19937& random, Budget& budget) {
    TJBIG2Bitmap bitmap(width, height, budget);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, random() % 3 == 0);
    }
    return bitmap;
}

bool Combined(bool old, bool drawn, CombinationOperator operation) {
    switch (operation) {
        case Or: return old || drawn;
        case And: return old && drawn;
        case Xor: return old != drawn;
        case Xnor: return old == drawn;
        case Replace: return drawn;
    }
    return old;
}

// Word by word, at every shift and overhang, as pixel by pixel; what lies outside stays as it was.
TEST(Jbig2Bitmap, CombinesAsPixelByPixel) {
    // The fixed seed gives the same rounds on each run, so a round number in a failure message can
    // be found again.
    std::mt19937 random(5);
    Allowance time;
    Budget budget(time, 1 << 20);
    for (int round = 0; round < 400; ++round) {
        const int width = 1 + static_cast<int>(random() % 200), height = 1 + static_cast<int>(random() % 6);
        const TJBIG2Bitmap source =
            Noise(1 + static_cast<int>(random() % 150), 1 + static_cast<int>(random() % 6), random, budget);
        TJBIG2Bitmap target = Noise(width, height, random, budget);
        // Combine changes the target in place, so the old pixels must be copied first.
        const TJBIG2Bitmap before = target;
        // From -200 to 199 across and -4 to 5 down, the source may overhang any edge or miss the
        // target altogether.
        const int x = static_cast<int>(random() % 400) - 200, y = static_cast<int>(random() % 10) - 4;
        // Relies on the five operators having the values 0 to 4.
        const auto operation = static_cast<CombinationOperator>(random() % 5);
        target.Combine(source, x, y, operation, budget);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const bool inside = column >= x && column - x < source.Width() && row >= y && row - y < source.Height();
                const bool old = before.GetPixel(column, row);
                const bool expected = inside ? Combined(old, source.GetPixel(column - x, row - y), operation) : old;
                ASSERT_EQ(target.GetPixel(column, row), expected)
                    << round << ": " << column << "," << row << " of " << width << " at " << x << "," << y;
            }
            // Nothing beyond the width.
            ASSERT_EQ(target.Bits(width, row), 0U) << round;
        }
    }
}

}  // namespace
}  // namespace quorio::pdf::jbig2
