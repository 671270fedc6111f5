/*
 * Checks neighbourhood measurements on small bitmaps, mostly by working out the expected pixels
 * with a slow, direct rule and comparing whole pictures. One helper gathers the sorted values
 * around a pixel; minimum, maximum and mean are read from that list and go through ImageOf into a
 * picture of the result's own pixel format. Fixed pictures with expected numbers cover packed
 * channels, huge sizes, refused depths, repeated edges, wrapped sums and clipped results.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <string>

#include "base/numbers.h"
#include "image/measure/edge_window.h"
#include "image/measure/focus.h"
#include "image/measure/integral_image.h"
#include "image/measure/local_area.h"
#include "image/measure/sobel.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using testing::RandomImage;
using testing::RowOf;
using testing::ValuesOf;
using Values = std::vector<int>;

// The window is cut off at the image border instead of being padded, so it holds fewer values near
// a corner. The ascending sort puts the smallest value at front() and the largest at back(). A
// 24-bit pixel is ordered as one whole number, so its highest byte decides before the lower two.
Values Window(const TDIB& image, int centreX, int centreY, int reachX, int reachY) {
    Values values;
    for (int y = std::max(centreY - reachY, 0); y <= centreY + reachY && y < image.Height(); ++y) {
        for (int x = std::max(centreX - reachX, 0); x <= centreX + reachX && x < image.Width(); ++x)
            values.push_back(image.GetPixelValue(x, y));
    }
    std::sort(values.begin(), values.end());
    return values;
}

// The mean goes back to the byte it came from, so results for shifts 0, 8 and 16 can be joined
// with |. The list must not be empty, because its size is the divisor.
int MeanOfByte(const Values& values, int shift) {
    const int sum = std::accumulate(values.begin(), values.end(), 0,
                                    [&](int total, int value) { return total + (value >> shift & 255); });
    return RoundedQuotient<int>(sum, static_cast<int>(values.size())) << shift;
}

TEST(LocalArea, AgreesWithThePlainRule) {
    const TDIB grey = RandomImage(37, 12, pf8bit);
    const TDIB colour = RandomImage(37, 12, pf24bit);
    // Halving makes 1 a reach of 0 and 4 a reach of 2, the same as 5 would give; 500 spreads past
    // all edges of the 37 by 12 images.
    for (const TPoint size : {TPoint{1, 1}, {3, 4}, {9, 2}, {37, 12}, {500, 500}}) {
        const int w = size.X, h = size.Y;
        const auto expect = [&](const TDIB& result, const std::function<int(int, int)>& rule) {
            EXPECT_EQ(ValuesOf(result), ValuesOf(ImageOf(37, 12, result.PixelFormat(), rule))) << w << " x " << h;
        };
        expect(GetMinArea(grey, w, h), [&](int x, int y) { return Window(grey, x, y, w / 2, h / 2).front(); });
        // The colour minimum is the lowest byte found in any channel of any pixel in the window.
        // Multiplying by 0x010101 copies it into all three channels, so 3 becomes 0x030303.
        expect(GetMinArea(colour, w, h), [&](int x, int y) {
            int darkest = 255;
            for (const int value : Window(colour, x, y, w / 2, h / 2))
                darkest = std::min({darkest, value & 255, value >> 8 & 255, value >> 16});
            return darkest * 0x010101;
        });
        // Unlike the minimum, the colour maximum is a whole pixel from the window, the one with
        // the greatest packed value.
        expect(GetMaxArea(colour, w, h), [&](int x, int y) { return Window(colour, x, y, w / 2, h / 2).back(); });
        expect(GetMinMaxArea(grey, w, h), [&](int x, int y) {
            const Values values = Window(grey, x, y, w / 2, h / 2);
            return (values.front() + values.back()) / 2;
        });
        // The two extremes are chosen as whole packed pixels first and halved byte by byte
        // afterwards, so they need not be the extremes of each channel. The division comes before
        // the shift, which keeps a channel's lost half from spilling into the byte below.
        expect(GetMinMaxArea(colour, w, h), [&](int x, int y) {
            const Values values = Window(colour, x, y, w / 2, h / 2);
            int halfway = 0;
            for (const int shift : {0, 8, 16})
                halfway |= ((values.front() >> shift & 255) + (values.back() >> shift & 255)) / 2 << shift;
            return halfway;
        });
        for (const TDIB* image : {&grey, &colour}) {
            // The rule for GetMedArea is a rounded mean, not a median, and its reach rounds up:
            // size 1 reaches 1 pixel and size 9 reaches 5.
            expect(GetMedArea(*image, w, h), [&](int x, int y) {
                const Values values = Window(*image, x, y, (w + 1) / 2, (h + 1) / 2);
                return MeanOfByte(values, 0) | MeanOfByte(values, 8) | MeanOfByte(values, 16);
            });
        }
        // The running variants keep a full window inside the image by moving its centre. Width 37
        // is limited to 36, which gives reach 18, so all columns share centre 18 and see columns 0
        // to 36. Height 12 gives reach 5 and centres 5 or 6. The limit also keeps the lower bound
        // of the clamp from exceeding the upper.
        const int reachX = std::clamp(w, 2, 36) / 2, reachY = std::clamp(h, 2, 11) / 2;
        const auto fullWindow = [&](int x, int y) {
            return Window(grey, std::clamp(x, reachX, 36 - reachX), std::clamp(y, reachY, 11 - reachY), reachX, reachY);
        };
        expect(RunningMinArea(grey, w, h), [&](int x, int y) { return fullWindow(x, y).front(); });
        expect(RunningMaxArea(grey, w, h), [&](int x, int y) { return fullWindow(x, y).back(); });
    }
}

TEST(LocalArea, ColoursAndHugeWindows) {
    const TDIB pair = ImageOf(2, 1, pf24bit, [](int x, int /*y*/) { return x == 0 ? 0x030507 : 0x040608; });
    // Each channel is halved downwards: 3 and 4 give 3, 5 and 6 give 5, 7 and 8 give 7.
    EXPECT_EQ(GetMinMaxArea(pair, 3, 3).GetPixelValue(0, 0), 0x030507);
    EXPECT_EQ(GetMinArea(pair, 3, 3).GetPixelValue(1, 0), 0x030303);
    // Sixteen-bit pixels halve each channel of their own layout.
    const struct {
        TPixelFormat Format;
        int Dark, Light, Middle;
    } kPacked[] = {
        {pf16bit, 0x0000, 0xF800, 0x7800}, {pf16bit, 0x0000, 0xFFFF, 0x7BEF}, {pf16bit, 0x0020, 0x07E0, 0x0400},
        {pf15bit, 0x0000, 0x7C00, 0x3C00}, {pf15bit, 0x0000, 0x7FFF, 0x3DEF}, {pf15bit, 0x0020, 0x03E0, 0x0200},
    };
    // For 0x0000 and 0xFFFF in pf16bit the fields of 5, 6 and 5 bits halve to 15, 31 and 15, which
    // makes 0x7BEF. Halving the whole number would give 0x7FFF and let bits cross from one field
    // into the next.
    for (const auto& c : kPacked) {
        const TDIB packed = ImageOf(2, 1, c.Format, [&](int x, int /*y*/) { return x == 0 ? c.Dark : c.Light; });
        EXPECT_EQ(GetMinMaxArea(packed, 3, 3).GetPixelValue(1, 0), c.Middle) << std::hex << c.Light;
    }
    // The window covers the whole picture, whose mean of 253.5 rounds up to 254. At INT32_MAX,
    // adding one to the size or a coordinate to it would overflow an int.
    const TDIB stripes = ImageOf(200, 200, pf8bit, [](int x, int /*y*/) { return 253 + x % 2; });
    EXPECT_EQ(GetMedArea(stripes, INT32_MAX, INT32_MAX).GetPixelValue(7, 7), 254);
    EXPECT_THROW(GetMedArea(TDIB(9, 9, pf1bit), 3, 3), EQuorvaleException);
}

TEST(LocalArea, RefusesOtherDepthsBeforeChangingAnything) {
    const std::string needsGrey = "This operation requires 8 bit per pixel bitmap !";
    const struct {
        TPixelFormat Format;
        std::function<void(TDIB&)> Run;
    } kCases[] = {
        {pf32bit, [](TDIB& image) { GetMinArea(image, 3, 3); }},
        {pf16bit, [](TDIB& image) { GetMedArea(image, 3, 3); }},
        {pf24bit, [](TDIB& image) { RunningMinArea(image, 3, 3); }},
        {pf1bit, [](TDIB& image) { RunningMaxArea(image, 3, 3); }},
        {pf24bit, [](TDIB& image) { GetRunningSum(image); }},
        {pf4bit, [](TDIB& image) { GetRunningSum2(image); }},
        {pf24bit, [](TDIB& image) { MyFilter(image); }},
    };
    for (const auto& [format, run] : kCases) {
        TDIB image = RandomImage(5, 4, format);
        const auto before = ValuesOf(image);
        // The init-capture gives the lambda its own name for `run`, a structured binding, which
        // lambdas could not capture directly before C++20.
        EXPECT_EQ(testing::ErrorOf([&, &run = run] { run(image); }), needsGrey) << BitsPerPixel(format) << " bits";
        EXPECT_EQ(ValuesOf(image), before);
    }
}

// Wider than a word, so that a copy with too short rows would be written past its end.
TEST(EdgeWindow, RepeatsTheEdgesAndRefusesANegativeMargin) {
    for (const TPixelFormat format : {pf8bit, pf24bit}) {
        // Row 0 holds 0 to 64 and row 1 holds 100 to 164, so no two pixels are alike and a wrong
        // row or column shows up.
        const TDIB image = testing::ImageOf(65, 2, format, [](int x, int y) { return x + 100 * y; });
        const int size = image.StorageBits() / 8;
        for (const int margin : {0, 1, 3}) {
            const EdgeRepeatingCopy copy(image, margin);
            // Rows are asked for up to two beyond the picture even when the margin is 0, while
            // columns stay within the margin.
            for (int y = -2; y < 4; ++y) {
                const int row = std::clamp(y, 0, 1);
                for (int x = -margin; x < 65 + margin; ++x) {
                    const uint8_t* from = image.Row(row) + std::clamp(x, 0, 64) * size;
                    EXPECT_TRUE(std::equal(from, from + size, copy.At(x, y)))
                        << size << " " << margin << " " << x << "," << y;
                }
            }
        }
        for (const int margin : {-1, -7, std::numeric_limits<int>::min()})
            EXPECT_THROW(EdgeRepeatingCopy(image, margin), ERangeError) << margin;
    }
}

TEST(IntegralImage, CountsAnyRectangle) {
    const TDIB integral = GetIntegralImage(ImageOf({"#.#", "###", ".#."}));
    // Rectangles include their right and bottom edges: this one covers four pixels, three of them
    // '#'. Parts outside the picture count as nothing.
    EXPECT_EQ(CountPixelsAsIntegralImage(integral, {1, 1, 2, 2}), 3);
    EXPECT_EQ(CountPixelsAsIntegralImage(integral, {-4, -4, 40, 40}), 6);
    EXPECT_EQ(CountPixelsAsIntegralImage(integral, {3, 0, 9, 2}), 0);
    // The full sum is 257 * 257 * 255 = 16842495, of which the low sixteen bits, 65279, are
    // expected. The next check adds squares: 4 + 9 = 13.
    EXPECT_EQ(GetRunningSum(ImageOf(257, 257, pf8bit, [](int, int) { return 255; })).GetPixelValue(256, 256), 65279);
    EXPECT_EQ(GetRunningSum2(RowOf({2, 3})).GetPixelValue(1, 0), 13);
}

TEST(Focus, SmallFilters) {
    TDIB blurred = RowOf({90, 100, 130, 0, 250});
    FixOutOfFocus(blurred, 3, 3);
    // These values equal twice the pixel less the farther extreme among itself and its neighbours,
    // clipped to a byte: 100 lies nearer to 90 than to 130, so 200 - 130 = 70, while 130 gives 260
    // - 0, clipped to 255.
    EXPECT_THAT(ValuesOf(blurred)[0], ElementsAre(80, 70, 255, 0, 255));

    // A mirror without the edge would need a third pixel here, so the outermost position falls
    // back to the nearest one. With `true` the edge pixel is repeated first, and with -200 the
    // border is filled with 200.
    EXPECT_THAT(ValuesOf(ExpandEdge(RowOf({1, 2}), 0, false, 2))[0], ElementsAre(2, 2, 1, 2, 1, 1));
    EXPECT_THAT(ValuesOf(ExpandEdge(RowOf({1, 2}), 0, true, 2))[4], ElementsAre(2, 1, 1, 2, 2, 1));
    EXPECT_THAT(ValuesOf(ExpandEdge(RowOf({1, 2}), -200, false, 1))[1], ElementsAre(200, 1, 2, 200));

    EXPECT_THAT(ValuesOf(Activity(RowOf({0, 0, 0, 9, 9, 9})))[0], ElementsAre(0, 127, 255, 255, 127, 0));
    // A flat picture has no activity at all, so the greatest value is 0 and must not be used as a
    // divisor.
    EXPECT_THAT(ValuesOf(Activity(RowOf({5, 5})))[0], ElementsAre(0, 0));
    // The most active pixel is 255 also where a floating-point quotient A / (M / 255) falls just short, as for M 66.
    const TDIB step = ImageOf(6, 3, pf8bit, [](int x, int) { return x < 3 ? 0 : 11; });
    EXPECT_THAT(ValuesOf(Activity(step))[1], ElementsAre(0, 127, 255, 255, 127, 0));

    TDIB flat = ImageOf(2, 2, pf8bit, [](int, int) { return 50; });
    MyFilter(flat);
    // 89 lies halfway between 50 and 128, and one pixel keeps its 50, although the input is even.
    EXPECT_THAT(ValuesOf(flat), ElementsAre(Values{128, 89}, Values{128, 50}));
}

TEST(Focus, ActivityAgreesWithThePlainRule) {
    for (const TPoint size : {TPoint{3, 3}, {37, 5}, {4, 12}}) {
        const TDIB grey = RandomImage(size.X, size.Y, pf8bit);
        // A border of two pixels that mirrors the picture without repeating its edge.
        const auto at = [&](int x, int y) {
            // For a count of 3, -2 becomes 2 and 4 becomes 0. The sums below look two pixels away,
            // so a side shorter than 3 would be mirrored to a place outside the picture.
            const auto mirrored = [](int i, int count) { return i < 0 ? -i : i >= count ? 2 * (count - 1) - i : i; };
            return grey.GetPixelValue(mirrored(x, size.X), mirrored(y, size.Y));
        };
        std::vector<int> sums;
        for (int y = 0; y < size.Y; ++y) {
            for (int x = 0; x < size.X; ++x) {
                int sum = 0;
                for (int k = -1; k <= 1; ++k) {
                    for (int l = -1; l <= 1; ++l) {
                        sum += std::abs(at(x + k - 1, y + l) - at(x + k + 1, y + l)) +
                               std::abs(at(x + k, y + l - 1) - at(x + k, y + l + 1));
                    }
                }
                sums.push_back(sum);
            }
        }
        const int highest = *std::max_element(sums.begin(), sums.end());
        // Multiplying before dividing gives the highest sum exactly 255. The largest possible sum,
        // 18 * 255, times 255 still fits an int.
        EXPECT_EQ(ValuesOf(Activity(grey)),
                  ValuesOf(ImageOf(size.X, size.Y, pf8bit,
                                   [&](int x, int y) { return sums[y * size.X + x] * 255 / highest; })))
            << size.X << " x " << size.Y;
    }
}

TEST(Sobel, GivesTheDirectionInEachOctant) {
    // A full turn is 256 codes, with 64 for straight down because y grows downwards.
    const std::pair<TPoint, int> cases[] = {{{0, 0}, 0},     {{2, 0}, 0},    {{2, 1}, 18},   {{1, 1}, 31},
                                            {{0, 1}, 64},    {{-1, 1}, 96},  {{-2, 1}, 109}, {{-1, 0}, 128},
                                            {{-1, -1}, 159}, {{0, -1}, 192}, {{1, -1}, 224}, {{2, -1}, 237}};
    for (const auto& [step, code] : cases) {
        const TDIB ramp =
            ImageOf(3, 3, pf8bit, [slope = step](int x, int y) { return 100 + slope.X * x + slope.Y * y; });
        // The angle image is larger than the source, which is accepted; further down it serves as
        // a 4 by 4 source for which the 3 by 3 magnitude is too small.
        TDIB magnitude(3, 3, pf8bit), angle(4, 4, pf8bit);
        Sobel(ramp, &magnitude, &angle, nullptr);
        EXPECT_EQ(angle.GetPixelValue(1, 1), code);
        // At the corner the repeated edge leaves a difference of one step instead of two, with
        // weights 1, 2 and 1, hence the factor 4.
        EXPECT_EQ(magnitude.GetPixelValue(0, 0), 4 * (std::abs(step.X) + std::abs(step.Y)));
        EXPECT_THROW(Sobel(angle, &magnitude, nullptr, nullptr), EQuorvaleException);
    }
}

}  // namespace
}  // namespace quorio
