/*
 * Compares the Sobel outputs with a directly written gradient, a direction code built from
 * arctangents, and a picture of edge pixels drawn by hand. Random images run through both
 * calculations and must agree pixel by pixel, including pictures one pixel wide or high. Further
 * checks make sure that a refused call leaves the outputs alone.
 */
#include "image/measure/sobel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/errors.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using testing::ImageOf;
using testing::RandomImage;
using testing::ValuesOf;

/// The direction code by octants, from the table of arctangents in 128ths of a half turn.
int PlainDirection(int gx, int gy) {
    // The quotient 1 is answered directly, because a rounding error in atan(1) * 128 / pi could
    // truncate 32 to 31.
    const auto t = [](int i) {
        return i == 256 ? 32 : static_cast<int>(std::atan(i / 256.0) * 128 / std::numbers::pi);
    };
    const int ax = std::abs(gx), ay = std::abs(gy);
    if (gx == 0 && gy == 0) return 0;
    // The smaller component is divided by the larger, so the index stays within 0 to 256 and the
    // divisor is not 0. On diagonals the choice of < or <= matters: equal components give 63 - 32
    // = 31 here, but 64 + 32 = 96 in the next quadrant.
    if (gx > 0 && gy >= 0) return gx > gy ? t(256 * gy / gx) : 63 - t(256 * gx / gy);
    if (gx <= 0 && gy > 0) return ax <= gy ? 64 + t(256 * ax / gy) : 127 - t(256 * gy / ax);
    if (gx < 0 && gy <= 0) return ay < ax ? 128 + t(256 * ay / ax) : 191 - t(256 * ax / ay);
    return ay >= gx ? 192 + t(256 * gx / ay) : 255 - t(256 * ay / gx);
}

TEST(Sobel, FollowsThePlainRuleWithTheEdgesRepeated) {
    for (const TPoint size : {TPoint{37, 6}, {1, 5}, {9, 1}}) {
        const TDIB image = RandomImage(size.X, size.Y, pf8bit, size.X);
        const auto p = [&](int x, int y) {
            return image.GetPixelValue(std::clamp(x, 0, size.X - 1), std::clamp(y, 0, size.Y - 1));
        };
        // An output may be larger than the source; the comparison covers the source's area.
        TDIB magnitude(size.X + 3, size.Y + 1, pf8bit), angle(size.X, size.Y, pf8bit);
        Sobel(image, &magnitude, &angle, nullptr);
        for (int y = 0; y < size.Y; ++y) {
            for (int x = 0; x < size.X; ++x) {
                const int gx = p(x + 1, y - 1) + 2 * p(x + 1, y) + p(x + 1, y + 1) -
                               (p(x - 1, y - 1) + 2 * p(x - 1, y) + p(x - 1, y + 1));
                const int gy = p(x - 1, y + 1) + 2 * p(x, y + 1) + p(x + 1, y + 1) -
                               (p(x - 1, y - 1) + 2 * p(x, y - 1) + p(x + 1, y - 1));
                // One gradient alone can reach 4 * 255 = 1020, so the sum is capped at 255.
                ASSERT_EQ(magnitude.GetPixelValue(x, y), std::min(255, std::abs(gx) + std::abs(gy))) << x << ", " << y;
                ASSERT_EQ(angle.GetPixelValue(x, y), PlainDirection(gx, gy)) << x << ", " << y;
            }
        }
    }
}

TEST(Sobel, RefusesBeforeItWritesAnything) {
    const TDIB grey = RandomImage(8, 6, pf8bit);
    TDIB output = RandomImage(8, 6, pf8bit, 2);
    const auto before = ValuesOf(output);
    TDIB narrow(7, 6, pf8bit), colour(8, 6, pf24bit);
    EXPECT_EQ(testing::ErrorOf([&] { Sobel(colour, &output, nullptr, nullptr); }), "Sobel requires 8 bits per pixel !");
    // The first output is acceptable and the second is one column too narrow, so all outputs have
    // to be checked before the first is written.
    EXPECT_THROW(Sobel(grey, &output, &narrow, nullptr), EQuorvaleException);
    EXPECT_THROW(Sobel(grey, &output, nullptr, &colour), EQuorvaleException);
    EXPECT_EQ(ValuesOf(output), before);
}

TEST(IsEdge, TheBorderAndEveryPixelBesideAnother) {
    const TDIB image = ImageOf({".......", ".###.#.", ".###...", ".###...", "......."});
    // The two inner dots are the middle of the 3 by 3 block and a white pixel with white all
    // around it; white pixels beside ink count as edges too.
    const testing::Picture expected = {"#######", "#######", "##.####", "#####.#", "#######"};
    testing::Picture edges;
    for (int y = 0; y < image.Height(); ++y) {
        edges.emplace_back();
        for (int x = 0; x < image.Width(); ++x) edges.back() += IsEdge(image, x, y) ? '#' : '.';
    }
    EXPECT_EQ(edges, expected);
}

}  // namespace
}  // namespace quorio
