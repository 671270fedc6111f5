#include "image/core/hsv_histogram.h"

#include <gmock/gmock.h>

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

}  // namespace
}  // namespace quorio
