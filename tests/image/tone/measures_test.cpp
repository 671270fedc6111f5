/*
 * Checks figures computed from whole images: contrast, variance, focus, paper and ink colours,
 * moments and a drawn histogram. Many inputs come from TwoTones, a 20 x 20 image split into two
 * flat parts, which keeps the expected values simple enough to work out by hand. The difference
 * histogram is instead compared with a slow loop over random pixels. Other cases fix which inputs
 * are refused and with which error.
 */
#include "image/tone/measures.h"

#include <gtest/gtest.h>

#include "image/core/whole_image.h"
#include "image/tone/moments.h"
#include "image/tone/page_colors.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

/// 20 x 20, with one value in the first `columns` and another in the rest.
TDIB TwoTones(int left, int right, TPixelFormat format = pf8bit, int columns = 10) {
    return ImageOf(20, 20, format, [=](int x, int) { return x < columns ? left : right; });
}

TEST(Measures, DifferenceHistogramsFollowThePlainRule) {
    const TDIB image = RandomImage(37, 9, pf8bit);
    for (const TConnectionType connection : {ctStrong, ctFull}) {
        THistoValues expected{};
        // Only pixels with a full ring of neighbours are visited, so the outer rows and columns
        // serve as neighbours but never as centres.
        for (int y = 1; y < 8; ++y) {
            for (int x = 1; x < 36; ++x) {
                for (int i = 0; i < 9; ++i) {
                    // The index runs over the 3 x 3 block row by row: 4 is the pixel itself and
                    // the other even numbers are the corners, which the strong connection leaves
                    // out.
                    if (i == 4 || (connection == ctStrong && i % 2 == 0)) continue;
                    ++expected[std::abs(image.GetPixelValue(x, y) - image.GetPixelValue(x + i % 3 - 1, y + i / 3 - 1))];
                }
            }
        }
        EXPECT_EQ(CalcDeltaHisto(image, connection), expected);
    }
    // White is grey 254 (the channels' shares are rounded each by itself); each of the 18 inner rows crosses the step
    // twice, once from either side.
    EXPECT_EQ(CalcDeltaHistoStrong(TwoTones(0, 0xFFFFFF, pf24bit))[254], 36);
    EXPECT_THROW(CalcDeltaHistoFull(TDIB(5, 1, pf8bit)), EIntOverflow);
}

TEST(Measures, OfAStepFrom50To100) {
    const TDIB step = TwoTones(50, 100);
    EXPECT_EQ(CalcBrightness(step), 75);
    // This divides by the number of pixels. The row variance below divides by one less, hence the
    // factor 20 / 19, and its column range of -5 to 99 is cut to 0 to 19.
    EXPECT_EQ(CalcVariance(step), 625);
    EXPECT_DOUBLE_EQ(CalcRowVariance(step, 3, -5, 99), 625.0 * 20 / 19);
    EXPECT_EQ(CalcColVariance(step, 3, 0, 19), 0);
    // The step of 50 occurs 36 times, twice in each of the 18 inner rows. A required count of 36
    // still accepts it, and 37 does not.
    EXPECT_EQ(CalcContrast(step, ctStrong, -1, 36), 50);
    EXPECT_EQ(CalcContrast(step, ctStrong, -1, 37), 0);
    EXPECT_EQ(CalcContrast(step, ctFull, 50, 0), 0);
    EXPECT_DOUBLE_EQ(CalcContrastByEdges(step), 200.0 / 255);
    EXPECT_DOUBLE_EQ(CalcContrastByThreshold(step, nullptr), 50.0 / 255);
    // The mask replaces the threshold in forming the two classes. Its first 15 columns hold ten of
    // 50 and five of 100, a mean of 1000 / 15; the other five are all 100.
    const TDIB mask = TwoTones(0, 1, pf1bit, 15);
    EXPECT_DOUBLE_EQ(CalcContrastByThreshold(step, &mask), (100 - 1000.0 / 15) / 255);
    EXPECT_EQ(CalcContrastCMSLOnArea(step, {8, 0, 11, 5}), 1250);
    // Columns 0 to 9 lie wholly in the left tone, so there is no contrast to find.
    EXPECT_EQ(CalcContrastCMSLOnArea(step, {0, 0, 9, 5}), 0);
    EXPECT_DOUBLE_EQ(CalcFocus(step), 100);
    EXPECT_DOUBLE_EQ(CalcContrastAndBrightnessOnChecks(step).Brightness, 81.25 * 100 / 255);
    EXPECT_DOUBLE_EQ(CalcContrastAndBrightnessOnChecks(step).Contrast, 31.25 * 100 / 255);

    TRect least;
    TRect most;
    EXPECT_EQ(CalcContrastCMSLOnImage(step, 20, &least, &most), 1250);
    // Many tiles tie for least and for most contrast, and the first in reading order is reported.
    // Columns 8 to 11 are the ones that straddle the step at column 10.
    EXPECT_EQ(least, (TRect{0, 0, 3, 3}));
    EXPECT_EQ(most, (TRect{8, 0, 11, 3}));
}

TEST(Measures, RefuseWhatTheyCannotMeasure) {
    const TDIB flat = TwoTones(9, 9);
    const TDIB smallMask(20, 19, pf1bit);
    EXPECT_THROW(CalcFocus(flat), EMathError);
    // A single pixel leaves a divisor of 0, because the row variance divides by the count less
    // one.
    EXPECT_THROW(CalcRowVariance(flat, 0, 4, 4), EMathError);
    EXPECT_THROW(CalcContrastAndBrightnessOnChecks(TDIB(2, 1, pf8bit)), EMathError);
    EXPECT_EQ(ErrorOf([] { CalcFocus(TDIB(9, 9, pf24bit)); }), "This operation requires 8 bits images !");
    EXPECT_EQ(ErrorOf([&] { CalcColVariance(flat, 20, 0, 5); }), "Invalid rect !");
    EXPECT_EQ(ErrorOf([&] { CalcContrastCMSLOnArea(flat, {0, 0, 20, 5}); }), "Invalid rect !");
    EXPECT_EQ(ErrorOf([&] { CalcContrastByThreshold(flat, &smallMask); }), "Invalid rect !");
}

TEST(PageColors, PaperAndInkAreValuesToPaintWith) {
    // Levels 240 and 230 fill four columns each, and the expected paper is the lower of the two.
    const TDIB grey = ImageOf(9, 4, pf8bit, [](int x, int) { return x == 0 ? 20 : 230 + x % 2 * 10; });
    EXPECT_EQ(GetBackGroundColor(grey), 230);
    EXPECT_EQ(GetForegroundColor(grey), 20);
    for (const TPixelFormat format : {pf24bit, pf32bit}) {
        const TDIB page = TwoTones(0x004000, 0xAAFFFF, format, 3);
        EXPECT_EQ(GetForegroundColor(page), 0x004000);
        EXPECT_EQ(GetForegroundColor(TwoTones(0, 0xFFFFFF, format)), 0);
        // Blue sits in the high byte of these values and red in the low one. The paper's blue may
        // be off by one level.
        EXPECT_NEAR(GetBackGroundColor(page) >> 16, 0xAA, 1);
        EXPECT_EQ(GetBackGroundColor(page) & 0xFF, 0xFF);
    }
    // A page without ink gives its own white as the foreground.
    EXPECT_EQ(GetForegroundColor(TwoTones(0xFFFFFF, 0xFFFFFF, pf24bit)), 0xFFFFFF);
    TDIB bits(4, 4, pf1bit);
    InvertPaletteAnPixels(bits);
    // With the palette turned round, 0 is the value that paints white.
    EXPECT_EQ(GetBackGroundColor(bits), 0);
}

TEST(PageColors, Dominance) {
    // The grey case has red at 158 and the others at 128; a lead of exactly 30 is not enough.
    const std::pair<int, const char*> cases[] = {{0x0000FF, "RED"},  {0x00FF00, "GREEN"},   {0xFF0000, "BLUE"},
                                                 {0xFFFF00, "CYAN"}, {0xFF00FF, "MAGENTA"}, {0x00FFFF, "YELLOW"},
                                                 {0x80809E, "NONE"}};
    for (const auto& [color, name] : cases)
        EXPECT_EQ(GetDominantPrimaryColor(TwoTones(color, 0xFFFFFF, pf24bit), 30), name);
    const TDIB redAndBlue = TwoTones(0x0000FF, 0xFF0000, pf24bit);
    EXPECT_EQ(GetDominantPrimaryColor(redAndBlue, 30), "NONE");
    // Half the pixels are full red and half full blue, so both channels average 127.5 and round up
    // to 0x80.
    EXPECT_EQ(GetDominantRGBColor(redAndBlue), 0x800080);
}

TEST(Moments, CentroidAndRawMoments) {
    EXPECT_EQ(CalcCentroid(ImageOf({".....", "....#", "....."})), (TPoint{4, 1}));
    // A page with no ink falls back to its middle, which is 20 / 2 = 10 at 1 bit but 9 at 8 bits.
    EXPECT_EQ(CalcCentroid(TwoTones(1, 1, pf1bit)), (TPoint{10, 10}));
    EXPECT_EQ(CalcCentroid(TwoTones(255, 255)), (TPoint{9, 9}));
    // Black fills columns 10 to 19, whose mean of 14.5 is cut to 14, as 9.5 is to 9 for the rows.
    EXPECT_EQ(CalcCentroid(TwoTones(0xFFFFFF, 0, pf24bit)), (TPoint{14, 9}));
    // Only column 19 is not zero, so the sum is 19 squared, times the row numbers 0 to 19 added up
    // (190), times the value 2.
    EXPECT_EQ(CalcGeometricMoment(TwoTones(0, 2, pf8bit, 19), 2, 1), 19 * 19 * 190 * 2);
    EXPECT_EQ(CalcGeometricMoment(TwoTones(1, 0, pf1bit), 0, 0), 200);
}

TEST(Histogram, IsDrawnAsBars) {
    TDIB image(6, 4, pf1bit);
    EXPECT_THROW(DrawHistoNormalized(image, {}), EZeroDivide);
    EXPECT_EQ(PictureOf(image)[0], "######");
    // The largest value spans the full width. A bar includes its end pixel, so 30 covers four
    // columns and even 1 draws a dot, while 0 draws nothing. The image has four rows, so the fifth
    // value is not drawn.
    DrawHistoNormalized(image, {60, 0, 1, 30, 60});
    EXPECT_EQ(PictureOf(image), (Picture{"######", "......", "#.....", "####.."}));
}

}  // namespace
}  // namespace quorio
