/*
 * Checks speck removal, added noise and lighting correction in two ways. Small pictures drawn as
 * text have results worked out by hand, and random images are compared with a slow, literal
 * restatement of the rule. The hand-drawn cases mostly go through After, which turns a picture
 * into an image, runs one remover and reads the picture back. The restatements decide each pixel
 * on the values from before the change, so a faster implementation that looks at its own output
 * would disagree with them.
 */
#include "image/filters/despeckle.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "base/errors.h"
#include "image/core/drawing.h"
#include "image/core/palette.h"
#include "image/core/whole_image.h"
#include "image/filters/crimmins.h"
#include "image/filters/flat_field.h"
#include "image/filters/salt_and_pepper.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using testing::Picture;
using testing::PictureOf;
using testing::ValuesOf;

// `value` is the raw pixel value, so its meaning depends on the format: 0 or 1 at one bit, a grey
// level at eight, and three packed channels at 24.
TDIB Flat(int width, int height, TPixelFormat format, int value) {
    return ImageOf(width, height, format, [&](int, int) { return value; });
}

// What `remove` returns is dropped, so a caller that cares about the count checks it inside the
// lambda.
template <class Remove>
Picture After(const Picture& picture, Remove remove, TPixelFormat format = pf1bit) {
    TDIB image = ImageOf(picture, format);
    remove(image);
    return PictureOf(image);
}

// The row holds runs of 1, 2, 2, 3, 4, 4 and 7 pixels. Despeckle with zero sizes takes the first
// six and leaves the 7, at all three depths. The other two calls stop earlier: they take the runs
// up to 3 pixels and keep both runs of 4.
TEST(Despeckle, EachRemoverHasItsOwnIdeaOfASpeck) {
    const Picture row = {"#.##.##.###.####.####.#######"};
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        EXPECT_EQ(After(
                      row, [](TDIB& image) { EXPECT_EQ(Despeckle(image, 0, 0), 6); }, format)[0],
                  "......................#######");
    }
    EXPECT_EQ(After(row, [](TDIB& image) { AutoDespeckle(image); })[0], "............####.####.#######");
    EXPECT_EQ(After(row, [](TDIB& image) { DespeckleUsingZones(image, 4, 4, 3, 10); })[0],
              "............####.####.#######");
    // A zero as the last argument must come out as the library's own division error, which passes
    // through After to the caller.
    EXPECT_THROW(After(row, [](TDIB& image) { DespeckleUsingZones(image, 4, 4, 2, 0); }), EDivByZero);
}

// Both calls work on the same page, so their order matters: the second starts from what the first
// left and its count covers new removals only.
TEST(Despeckle, SmartKeepsPunctuation) {
    TDIB page = Flat(600, 300, pf1bit, 1);
    for (const int left : {10, 200}) FillRect(page, {left, 10, left + 15, 50}, 0);
    // The dots start at 40, 60 and so on up to 180, level with the foot of the two tall bars. The
    // smart call removes five of the eight: the one at 80 must stay and the one at 100 must go,
    // which the two pixel checks below confirm.
    for (int dot = 0; dot < 8; ++dot) FillRect(page, {40 + 20 * dot, 46, 44 + 20 * dot, 50}, 0);
    for (const int left : {400, 410}) FillRect(page, {left, 200, left + 3, 203}, 0);

    EXPECT_EQ(DespeckleSmart(page, 0, 0, false), 2);
    EXPECT_EQ(DespeckleSmart(page, 0, 0, true), 5);
    EXPECT_EQ(page.GetPixelValue(80, 48), 0);
    EXPECT_EQ(page.GetPixelValue(100, 48), 1);
}

TEST(Despeckle, AddedSpecksAreMeasured) {
    TDIB page = Flat(900, 900, pf1bit, 1);
    EXPECT_EQ(CalcNoise(page, 0, 0), 0);
    AddSpeckle(page, 1300, 3, false);
    // 1300 * 0.69 / 9 is about 99.7. Nine square inches for 900 by 900 pixels means 300 pixels per
    // inch, and nothing here sets a resolution, so the number rests on that default.
    EXPECT_NEAR(CalcNoise(page, 0, 0), 100, 10);  // the inner 69% of them, over nine square inches
}

// The diagonal shows why pixels must be judged on the original image. Its two ends, (1, 2) and (3,
// 4), each have one black corner neighbour and go. The middle pixel (2, 3) has two and stays; if
// the ends were erased first, it would have none and go as well. The marks at (0, 0) and (5, 1)
// stay because border pixels are left alone.
TEST(SaltAndPepper, JudgesByTheImageAsItWas) {
    const Picture diagonal = {"#.....", ".....#", ".#....", "..#...", "...#..", "......"};
    EXPECT_THAT(After(diagonal, [](TDIB& image) { EXPECT_EQ(RemoveSaltAndPepper(image, 1), 2); }),
                ElementsAre("#.....", ".....#", "......", "..#...", "......", "......"));
    EXPECT_EQ(After(diagonal, RemovePepper)[3], "......");
    EXPECT_EQ(After({"######", "#.#..#", "######"}, RemoveSalt)[1], "###..#");
    // The dot has one black side neighbour, the line below it, and 1 is less than 2, so it goes.
    // The line itself lies on the border.
    EXPECT_EQ(After({".....", "..#..", "#####"}, [](TDIB& image) { RemoveEdgeDots(image, 2, 0); })[1], ".....");
    // A single row has no inner pixels, so even the enclosed white one stays.
    EXPECT_EQ(After({"#.#"}, RemoveSalt)[0], "#.#");
}

TEST(SaltAndPepper, AgreesWithThePlainRulesWhicheverValueIsBlack) {
    for (const auto& size : {std::pair{67, 7}, {130, 4}, {3, 3}}) {
        const int width = size.first, height = size.second;
        TDIB source = testing::RandomImage(width, height, pf1bit, width);
        // The palette goes through FixMonoPalette between the rounds, and the white and black
        // values are read again in each round. The expected results are therefore built from
        // whatever the palette says at that time.
        for (int round = 0; round < 2; ++round, FixMonoPalette(source)) {
            const auto bit = [&](int x, int y) { return source.GetPixelValue(x, y); };
            // Counts the four side neighbours that have `value`. There is no bounds check, so it
            // may be called for inner pixels only.
            const auto sides = [&](int x, int y, int value) {
                return (bit(x - 1, y) == value) + (bit(x + 1, y) == value) + (bit(x, y - 1) == value) +
                       (bit(x, y + 1) == value);
            };
            const auto corners = [&](int x, int y, int value) {
                return (bit(x - 1, y - 1) == value) + (bit(x + 1, y - 1) == value) + (bit(x - 1, y + 1) == value) +
                       (bit(x + 1, y + 1) == value);
            };
            // Whether the plain rule flips the inner pixel (x, y).
            const auto expect = [&](const std::function<int(TDIB&)>& remove,
                                    const std::function<bool(int, int)>& flips) {
                TDIB image = Duplicate(source);
                const int count = remove(image);
                int flipped = 0;
                const TDIB expected = ImageOf(width, height, pf1bit, [&](int x, int y) {
                    // `inner` is tested first, so `flips` isn't called for a border pixel, whose
                    // neighbours lie outside the image. In the 130 by 4 image only the two middle
                    // rows can change.
                    const bool inner = x > 0 && y > 0 && x < width - 1 && y < height - 1;
                    const bool flip = inner && flips(x, y);
                    flipped += flip;
                    return flip ? 1 - bit(x, y) : bit(x, y);
                });
                EXPECT_EQ(ValuesOf(image), ValuesOf(expected));
                // A remover without a count is wrapped to return -1, which skips this comparison.
                if (count >= 0) {
                    EXPECT_EQ(count, flipped);
                }
            };

            const int white = source.GetWhiteValue(), black = source.GetBlackValue();
            expect(
                [](TDIB& image) {
                    RemoveSalt(image);
                    return -1;
                },
                [&](int x, int y) { return bit(x, y) == white && sides(x, y, black) == 4; });
            expect(
                [](TDIB& image) {
                    RemovePepper(image);
                    return -1;
                },
                [&](int x, int y) { return bit(x, y) == black && sides(x, y, white) == 4; });
            // A pixel has 0 to 4 neighbours of either kind, so -1 and 5 lie beyond both ends. With
            // -1 nothing may change, and with 5 the limit no longer holds anything back.
            for (int least = -1; least <= 5; ++least) {
                expect([&](TDIB& image) { return RemoveSaltAndPepper(image, least); },
                       [&](int x, int y) { return sides(x, y, bit(x, y)) == 0 && corners(x, y, bit(x, y)) <= least; });
                // A 1-bit pixel is never 2, so for that value the image must stay as it is.
                for (const int value : {0, 1, 2}) {
                    expect([&](TDIB& image) { return RemoveEdgeDots(image, least, value); },
                           [&](int x, int y) { return bit(x, y) == value && sides(x, y, value) < least; });
                }
            }
        }
    }
}

// In each of the four directions, the four passes that step towards the ground each move the speck
// by one level, and the opposite four don't move it. That is 4 * 4 = 16, so 0 becomes 16 and 255
// becomes 239.
TEST(Crimmins, ASpeckFadesBySixteenLevels) {
    for (const auto& [ground, faded] : {std::pair{255, 16}, {0, 239}}) {
        TDIB image = Flat(7, 7, pf8bit, ground);
        image.SetPixelValue(3, 3, 255 - ground);
        DespeckleCrimmins(image, 1);
        EXPECT_EQ(image.GetPixelValue(3, 3), faded);
    }
}

/// One iteration as the rule reads: in each direction eight passes, each from one image into the other, with every
/// pixel decided on the values before the pass, and left alone when a neighbour that the pass names is outside.
void CrimminsByTheRule(TDIB& image) {
    struct Pass {
        bool NamesA;
        bool NamesC;
        std::function<bool(int, int)> Moves;  ///< given how far a and c lie beyond the pixel in the step's direction
    };
    // Take a pixel of 10 with a = 12 and c = 10, stepping up. The first pass sees a difference of
    // 2 and raises it to 11; after that c lies below it, so no later pass moves it while the
    // neighbours hold still. Each condition needs a neighbour further on in the step's direction,
    // so a value can't leave 0 to 255.
    const Pass passes[] = {
        {true, false, [](int a, int) { return a >= 2; }},
        {true, true, [](int a, int c) { return a > 0 && c >= 0; }},
        {true, true, [](int a, int c) { return a >= 0 && c > 0; }},
        {false, true, [](int, int c) { return c >= 2; }},
    };
    // Four directions are enough because c is the point opposite a, and together they cover all
    // eight neighbours. The order is part of the rule, since each pass works on the result of the
    // one before.
    for (const TPoint a : {TPoint{-1, 0}, {0, -1}, {1, -1}, {1, 1}}) {
        const TPoint c{-a.X, -a.Y};
        for (const int step : {1, -1}) {
            for (const Pass& pass : passes) {
                const TDIB before = Duplicate(image);
                // Multiplying by `step` turns the difference round when stepping down, so one set
                // of conditions serves both raising and lowering.
                const auto beyond = [&](int x, int y, TPoint side) {
                    return (before.GetPixelValue(x + side.X, y + side.Y) - before.GetPixelValue(x, y)) * step;
                };
                for (int y = 0; y < image.Height(); ++y) {
                    for (int x = 0; x < image.Width(); ++x) {
                        const bool hasA = image.Contains(x + a.X, y + a.Y);
                        const bool hasC = image.Contains(x + c.X, y + c.Y);
                        if ((pass.NamesA && !hasA) || (pass.NamesC && !hasC)) continue;
                        // A neighbour outside the image counts as 0 here without being read. Only
                        // a pass that ignores that neighbour gets this far.
                        if (pass.Moves(hasA ? beyond(x, y, a) : 0, hasC ? beyond(x, y, c) : 0))
                            image.SetPixelValue(x, y, before.GetPixelValue(x, y) + step);
                    }
                }
            }
        }
    }
}

// The rule is applied twice because DespeckleCrimmins is asked for two iterations. The sizes
// include single rows and columns, where whole directions have no neighbours.
TEST(Crimmins, AgreesWithThePlainRule) {
    for (const auto& [width, height] : {std::pair{1, 1}, {1, 9}, {13, 1}, {2, 2}, {17, 11}, {33, 5}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const TDIB noise = testing::RandomImage(width, height, pf8bit, width * height);
        TDIB image = Duplicate(noise);
        DespeckleCrimmins(image, 2);
        TDIB expected = Duplicate(noise);
        CrimminsByTheRule(expected);
        CrimminsByTheRule(expected);
        EXPECT_EQ(testing::ValuesOf(image), testing::ValuesOf(expected));
    }
}

// By channel, the pixel is 150, 120, 0, the white image 250, 240, 100 and the dark one 50, 0, 100.
// The first two come out as 150 - 50 = 100 and 120 - 0 = 120. In the third, white and dark are
// equal, which leaves no range to divide by, and the result is 255.
TEST(FlatField, EvensOutTheLighting) {
    const TDIB white = Flat(1, 1, pf24bit, 0xFAF064), dark = Flat(1, 1, pf24bit, 0x320064);
    TDIB pixel = Flat(1, 1, pf24bit, 0x967800);
    FlatFielding(pixel, &white, &dark, -1);
    EXPECT_EQ(pixel.GetPixelValue(0, 0), 0x6478FF);
    EXPECT_THROW(FlatFielding(pixel, nullptr, nullptr, -1), EQuorvaleException);

    // The ground rises from 180 at the left to 229 at the right, with a dark line in row 20. The
    // two probes start at 185 and 225 and must both end near 200.
    TDIB page = ImageOf(200, 40, pf8bit, [](int x, int y) { return y == 20 ? x % 9 : 180 + x / 4; });
    FlatFielding(page, nullptr, nullptr, 200);
    EXPECT_NEAR(page.GetPixelValue(20, 3), 200, 2);
    EXPECT_NEAR(page.GetPixelValue(180, 3), 200, 2);

    TDIB flat = Flat(6, 6, pf8bit, 90);
    UnsharpMaskingNonLinear(flat, 0, 255);
    // The expected 110 is 3 * 90 - 2 * 80. That also needs the nonlinear call before it to have
    // left the even image at 90.
    UnsharpMasking(flat, Flat(6, 6, pf8bit, 80), 3, 2);
    EXPECT_EQ(flat.GetPixelValue(2, 2), 110);
}

}  // namespace
}  // namespace quorio
