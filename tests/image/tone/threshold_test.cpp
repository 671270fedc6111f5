/*
 * Checks the path from an image to a histogram, from the histogram to a level, and from the level
 * to an image split into ink and paper. Histograms are compared with pixel by pixel counts or with
 * hand-made bins, and the selectors run on bins whose means and bounds are easy to work out. The
 * last tests run the steps together on small pictures, where the thresholding calls change the
 * image they are given.
 */
#include "image/tone/threshold.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "image/core/pixel_color.h"
#include "image/measure/threshold_selectors.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

THistoValues Histo(std::initializer_list<std::pair<int, int>> bins) {
    THistoValues histo{};
    for (const auto& [level, count] : bins) histo[level] = count;
    return histo;
}

TEST(Histogram, CountsEachPixelOfAnAreaOnce) {
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf24bit}) {
        TDIB image = RandomImage(90, 5, format);
        for (int x = 10; x < 60; ++x) image.SetPixelValue(x, 2, 1);
        // With a grey of 99 for index 1, a count of raw indices no longer matches a count of
        // greys. Columns 3 to 84 also start and end inside a byte of a packed one-bit row.
        if (image.Colors() > 0) image.SetPaletteEntry(1, Gray(99));
        THistoValues expected{};
        for (int y = 1; y <= 3; ++y) {
            for (int x = 3; x <= 84; ++x) ++expected[GetPixelGray(image, x, y, gcMax)];
        }
        EXPECT_EQ(CalcHisto(image, {3, 1, 84, 3}, gcMax), expected);
    }
}

TEST(Histogram, SpecialAreasAndDepths) {
    const TDIB image = ImageOf({"#..", "..."});
    // Area bounds are inclusive. {7, 7, 7, 7} lies outside this 3 by 2 image yet counts all six
    // pixels, a left bound beyond the right one counts none, and a right bound of 3, one past the
    // last column, is refused.
    EXPECT_EQ(CalcHisto(image, {7, 7, 7, 7}), Histo({{0, 1}, {255, 5}}));
    EXPECT_EQ(CalcHistoOnPixels(image, kWholeImage), Histo({{0, 1}, {1, 5}}));
    EXPECT_EQ(CalcHisto(image, {9, 0, 8, 1}), THistoValues{});
    EXPECT_EQ(ErrorOf([&] { CalcHisto(image, {0, 0, 3, 1}); }), "Invalid rect !");
    EXPECT_EQ(CalcHisto(TDIB(2, 2, pf32bit)), THistoValues{});
    EXPECT_EQ(CalcHSLHisto(ImageOf(2, 1, pf24bit, [](int x, int) { return 0xFF00 * x; })).Hue,
              Histo({{0, 1}, {85, 1}}));
}

TEST(Histogram, BoundsAreTheOutermostLevelsAboveALimit) {
    const THistoValues histo = Histo({{12, 1}, {100, 3}, {200, 1}});
    const std::pair<int, std::pair<int, int>> cases[] = {{0, {12, 200}}, {1, {100, 100}}, {3, {-5, -6}}};
    for (const auto& [limit, bounds] : cases) {
        std::pair found(-5, -6);  // kept when no level is above the limit
        FindHistoBounds(histo, limit, found.first, found.second);
        EXPECT_EQ(found, bounds) << limit;
    }
}

TEST(ThresholdSelectors, PartTwoPeaks) {
    // 100 pixels dark, with a mean of 50, and 900 light, with a mean of 200: the selectors that go halfway between the
    // means of the two classes or between the outermost levels, (40 + 210) / 2, give 125.
    const THistoValues peaks = Histo({{40, 50}, {60, 50}, {190, 450}, {210, 450}});
    EXPECT_EQ(OtsuThreshold(peaks), 60);
    EXPECT_EQ(OtsuThreshold(peaks, 0.25), 64);
    EXPECT_EQ(RidlerCalvardThreshold(peaks), 125);
    EXPECT_EQ(LloydThreshold(peaks), 126);
    EXPECT_EQ(SigmaThreshold(peaks), 185);
    // The mean of all pixels is (100 * 50 + 900 * 200) / 1000 = 185. The variance is 100 + 0.1 *
    // 0.9 * 150 * 150 = 2125, so one deviation of 46.1 below the mean is 138.9, cut to 138.
    EXPECT_EQ(SigmaThreshold(peaks, -1), 138);

    uint8_t low = 0;
    uint8_t high = 0;
    EXPECT_EQ(FBCThreshold(peaks, &low, &high), 125);
    // The plus signs promote the bytes to int, so that the pairs have the same type and a failure
    // prints numbers, not characters.
    EXPECT_EQ(std::pair(+low, +high), std::pair(50, 200));
    EXPECT_EQ(MinMaxThreshold(peaks, &low, &high), 125);
    EXPECT_EQ(std::pair(+low, +high), std::pair(40, 210));
    EXPECT_EQ(KneeThreshold(Histo({{0, 256}, {1, 100}, {2, 1}, {3, 30}, {4, 2}, {5, 1}})), 4);
}

TEST(ThresholdSelectors, HistogramsWithoutTwoClasses) {
    const THistoValues empty{};
    EXPECT_EQ(OtsuThreshold(empty), 128);
    EXPECT_EQ(OtsuThreshold(Histo({{9, 5}})), 127);
    EXPECT_EQ(FBCThreshold(empty), 127);
    for (const auto select : {LloydThreshold, RidlerCalvardThreshold}) {
        EXPECT_EQ(select(empty), 127);
        EXPECT_EQ(select(Histo({{0, 1}, {1, 1}})), 127);
        EXPECT_EQ(select(Histo({{0, 1}, {1, 3}})), 1);
    }
    EXPECT_THROW(SigmaThreshold(empty), EMathError);
    EXPECT_THROW(KneeThreshold(empty), EMathError);
}

TEST(Threshold, AutomaticMethodsFindTheInkOfAColorPage) {
    const Picture picture{"####....", "####....", "......##", "......##"};
    const auto page = [&] {
        return ImageOf(8, 4, pf24bit, [&](int x, int y) { return picture[y][x] == '#' ? 0x283232 : 0xC8D2DC; });
    };
    for (const TThresholdMethod method : {tmOtsu, tmLloyd, tmRidCal, tmSigma, tmFBC, tmMinMax, tmOtsuSafe}) {
        TDIB image = page();
        AutoThreshold(image, method);
        EXPECT_EQ(image.PixelFormat(), pf1bit);
        EXPECT_EQ(PictureOf(image), picture);
        EXPECT_EQ(AutoThreshold(image, method, 0, 9), 127);
    }
    TDIB image = page();
    // The limits clamp the level found: it is raised to 100 here and lowered to 20 below. Working
    // out a level also leaves the colour page converted to 8 bits.
    EXPECT_EQ(CalcAutoThreshold(image, tmOtsu, 100, 120), 100);
    EXPECT_EQ(CalcAutoThreshold(image, tmOtsu, 0, 20), 20);
    EXPECT_EQ(image.PixelFormat(), pf8bit);
}

TEST(Threshold, UniformErrorRisesWhileWholeBlocksLieAbove) {
    // Below 200, one block in two is light throughout and the other half light; from 200 on nothing is light.
    TDIB image = ImageOf(5, 3, pf8bit, [](int x, int y) { return x < 2 || y == 0 ? 200 : 20; });
    EXPECT_EQ(CalcAutoThreshold(image, tmUniErr), 200);
    EXPECT_THROW(UniformErrorThreshold(image, {0, 0, 4, 0}), EMathError);
}

TEST(Threshold, LevelsChannelsAndTables) {
    TDIB gray = ImageOf(2, 1, pf8bit, [](int x, int) { return 100 + x; });
    ThresholdPalette(gray, 100, 1, 2);
    EXPECT_EQ(gray.GetPaletteEntry(100), Gray(2));
    EXPECT_EQ(gray.GetPaletteEntry(101), Gray(1));
    // The level itself counts as dark. Here the dark value comes before the light one, while
    // ThresholdPalette above takes the light one first. The split goes by pixel values, since the
    // palette now gives both pixels greys far below 100.
    Threshold(gray, 100, false, 10, 20);
    EXPECT_EQ(ValuesOf(gray)[0], (std::vector{10, 20}));

    TDIB color = ImageOf(2, 1, pf24bit, [](int x, int) { return x == 0 ? 0x650000 : 0x646464; });
    // One channel above the level is enough for light: 0x65 is 101, though the other two channels
    // are 0. Three channels of exactly 100 stay dark.
    ThresholdRGB(color, 100);
    EXPECT_EQ(PictureOf(color), Picture{".#"});
}

}  // namespace
}  // namespace quorio
