#include "image/core/hsv_histogram.h"

#include <gmock/gmock.h>

#include <array>
#include <limits>

#include "image/core/pixel_color.h"
#include "support/images.h"

namespace quorio {
namespace {

TEST(ColorSpaces, KnownColours) {
    EXPECT_EQ(HSVToRGB({0, 0, 0.5}), Gray(128));
    EXPECT_EQ(HSVToRGB({120, 1, 1}), kGreen);
    EXPECT_EQ(HSVToRGB({360, 1, 1}), kBlack);
    EXPECT_EQ(RGBToHSV(Rgb(255, 0, 255)).Hue, 300);
    const CieLab red = XYZToLab(RGBToXYZ(Rgb(255, 0, 0)));
    EXPECT_NEAR(red.L, 53.23, 0.01);
    EXPECT_NEAR(red.A, 80.11, 0.01);
    // The first pair of the widely published CIEDE2000 test data; 1.395 is what the 1994 formula gives for it,
    // with the weights for graphic arts (kL = kC = kH = 1; 0.045 and 0.015 of the first chroma).
    EXPECT_NEAR(DeltaE94({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 1.395, 0.001);
}

TEST(HsvHistogram, BinsAndTheirPictures) {
    THSVqHisto histo{.hQ = 7};
    EXPECT_EQ(CalcHSVqBinCount(histo), 52 * 64);
    InitHSVqHisto(histo);
    const int green = RGBToBinIndex(histo, kGreen);
    EXPECT_EQ(BinIndexToHSVq(histo, green), (THSVq{9, 7, 7}));
    EXPECT_EQ(HSVqDistance(histo, {1, 0, 2}, {5, 0, 5}), 9);

    histo.values[3] = histo.values[4] = 5;
    histo.values[green] = 9;
    EXPECT_THAT(GetDominantBins(histo, 5), ::testing::ElementsAre(green, 3));

    const TDIB black(4, 30, pf24bit);
    const TDIB mask = testing::ImageOf(4, 30, pf1bit, [](int x, int /*y*/) { return x == 1; });
    const TDIB widened = AppendDominantColors(histo, black, &mask);
    EXPECT_EQ(GetPixelRGB(widened, 0, 0), kBlack);
    EXPECT_EQ(GetPixelRGB(widened, 1, 0), kWhite);
    EXPECT_EQ(GetPixelRGB(widened, 5, 1), BinIndexToRGB(histo, green));
    EXPECT_THROW(CopyImageIntoRect(widened, &mask, {0, 0, 9, 9}), EQuorvaleException);
    EXPECT_EQ(GetPixelRGB(HSVqPaletteChart(histo), 22, 22), BinIndexToRGB(histo, 1010));
}

TEST(HsvHistogram, ColoursFallIntoBinsAndBinsLieApart) {
    THSVqHisto histo;
    InitHSVqHisto(histo);
    CalcHSVqBinCount(histo);
    THSVqHisto narrow{.hQ = 7, .sQ = 0.3, .vQ = 0.25};
    CalcHSVqBinCount(narrow);
    // Each component less 0.001, over its width, truncated: a colour on a bin's upper edge stays in that bin.
    const struct {
        const THSVqHisto* Histo;
        THSV Color;
        THSVq Bin;
    } kCases[] = {
        {&histo, {120, 0.5, 1}, {9, 3, 7}},         {&histo, {12, 0.125, 0.25}, {0, 0, 1}},
        {&histo, {12.1, 0.126, 0.2511}, {1, 1, 2}}, {&histo, {0, 0, 0}, {0, 0, 0}},
        {&narrow, {359, 0.9, 0.5}, {51, 2, 1}},     {&narrow, {7.002, 0.3, 0.26}, {1, 0, 1}},
    };
    for (const auto& c : kCases) EXPECT_EQ(HSVToHSVq(*c.Histo, c.Color), c.Bin) << c.Color.Hue;

    const auto indexOf = [&](const THSVq& bin) {
        return bin.Hue + histo.sizeH * (bin.Saturation + histo.sizeS * bin.Value);
    };
    const int greyOne = indexOf({0, 0, 1});
    const int greyFour = indexOf({5, 0, 4});
    const int green = indexOf({9, 7, 7});
    const int red = indexOf({0, 7, 7});
    // Two greys: the square of their value bins' difference, whatever their hue bins.
    EXPECT_EQ(BinDistance(histo, greyOne, greyFour), 9);
    EXPECT_EQ(BinDistance(histo, greyFour, greyOne), 9);
    EXPECT_EQ(HSVToBinDistance(histo, {50, 0, 0.3}, greyFour), 4);
    // A bin stands for its upper corner, each component kept below its top: hue 359.99, the others 0.99.
    const struct {
        THSVq Bin;
        THSV Corner;
    } kCorners[] = {{{9, 7, 7}, {120, 0.99, 0.99}},
                    {{0, 7, 7}, {12, 0.99, 0.99}},
                    {{5, 0, 4}, {72, 0.125, 0.625}},
                    {{29, 3, 0}, {359.99, 0.5, 0.125}}};
    for (const auto& c : kCorners) {
        const THSV corner = HSVqToHSV(histo, c.Bin);
        EXPECT_EQ((std::array{corner.Hue, corner.Saturation, corner.Value}),
                  (std::array{c.Corner.Hue, c.Corner.Saturation, c.Corner.Value}))
            << c.Bin.Hue;
        EXPECT_EQ(BinIndexToRGB(histo, indexOf(c.Bin)), HSVToRGB(c.Corner)) << c.Bin.Hue;
    }
    // Otherwise the colour difference of those corners.
    const RGBQUAD greenCorner = HSVToRGB({120, 0.99, 0.99});
    const RGBQUAD redCorner = HSVToRGB({12, 0.99, 0.99});
    EXPECT_DOUBLE_EQ(BinDistance(histo, green, red), RGBDeltaE94(greenCorner, redCorner));
    EXPECT_DOUBLE_EQ(BinDistance(histo, greyFour, red), RGBDeltaE94(HSVToRGB({72, 0.125, 0.625}), redCorner));
    EXPECT_GT(BinDistance(histo, green, red), 50);
    EXPECT_EQ(BinDistance(histo, green, green), 0);
    EXPECT_EQ(HSVToBinDistance(histo, {120, 1, 1}, green), 0);
    EXPECT_DOUBLE_EQ(HSVToBinDistance(histo, {0, 1, 1}, green), BinDistance(histo, red, green));
}

TEST(HsvHistogram, SwatchesGoInRowsAcrossTheAreaAndSkipWhatDoesNotFit) {
    TDIB image = testing::ImageOf(10, 6, pf24bit, [](int, int) { return ColorToValue24(kWhite); });
    TPoint position{1, 1};
    const THSV colors[] = {{0, 1, 1}, {120, 1, 1}, {240, 1, 1}};
    DrawHSVSwatches(image, position, colors, {1, 1, 8, 5}, 1, 2);
    // Red at (1, 1), green 3 further on; the row is then full, and blue, at (1, 4), would leave the image.
    EXPECT_EQ(position, (TPoint{4, 4}));
    const struct {
        TPoint Place;
        RGBQUAD Color;
    } kPixels[] = {{{1, 1}, Rgb(255, 0, 0)}, {{2, 2}, Rgb(255, 0, 0)}, {{3, 1}, kWhite}, {{4, 1}, Rgb(0, 255, 0)},
                   {{5, 2}, Rgb(0, 255, 0)}, {{6, 1}, kWhite},         {{1, 4}, kWhite}, {{1, 5}, kWhite}};
    for (const auto& p : kPixels)
        EXPECT_EQ(GetPixelRGB(image, p.Place.X, p.Place.Y), p.Color) << p.Place.X << "," << p.Place.Y;
}

// An area may reach past the image's edge and still hold the swatches that fit; one whose sides or number of pixels
// an `int` cannot count overflows before anything is drawn.
TEST(HsvHistogram, DominantColoursFillWhatFitsOfAnAreaAnIntCounts) {
    THSVqHisto histo;
    InitHSVqHisto(histo);
    const int green = RGBToBinIndex(histo, kGreen);
    const int blue = RGBToBinIndex(histo, Rgb(0, 0, 255));
    histo.values[green] = 9;
    histo.values[blue] = 5;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const auto white = [] {
        return testing::ImageOf(30, 20, pf24bit, [](int, int) { return ColorToValue24(kWhite); });
    };
    for (const TRect& area : {TRect{-1, 0, 29, 20}, TRect{-1, 0, 29, kMax / 30 - 1}}) {
        TDIB image = white();
        DrawDominantColors(histo, image, area);
        // Squares of 10 with a gap of 1, from (0, 1); a third would leave the image.
        EXPECT_EQ(GetPixelRGB(image, 0, 1), BinIndexToRGB(histo, green)) << area.Bottom;
        EXPECT_EQ(GetPixelRGB(image, 11, 10), BinIndexToRGB(histo, blue)) << area.Bottom;
        EXPECT_EQ(GetPixelRGB(image, 22, 1), kWhite) << area.Bottom;
    }
    const TRect kTooLarge[] = {{-1, 0, kMax, 20}, {-1, 0, 29, kMax}, {0, 0, kMax, kMax}, {kMax, 0, kMin, 20}};
    for (const TRect& area : kTooLarge) {
        TDIB image = white();
        EXPECT_THROW(DrawDominantColors(histo, image, area), EIntOverflow) << area.Left << "," << area.Right;
        EXPECT_EQ(GetPixelRGB(image, 0, 1), kWhite) << area.Left << "," << area.Right;
    }
}

TEST(ColorSpaces, APackedColourHasBlueInItsLowByte) {
    EXPECT_EQ(PackRGB(1, 2, 3), 65536 + 2 * 256 + 3);
    EXPECT_EQ(PackRGB(255, 0, 0), 0xFF0000);
    EXPECT_EQ(PackRGB(0, 0, 255), 0xFF);
    EXPECT_EQ(Value32ToColor(PackRGB(10, 20, 30)), Rgb(10, 20, 30));
}

}  // namespace
}  // namespace quorio
