/*
 * Tests how colours turn into greys and hue, saturation and luminosity, how single pixels are read
 * and written at different depths, and how palettes and whole images are repaired, filled and
 * copied. In indexed images a pixel is a palette index, so many checks compare the colour seen
 * through the palette and not the stored number. Expected figures are written out by hand, which
 * pins down the rounding as well.
 */
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "base/errors.h"
#include "image/core/channels.h"
#include "image/core/palette.h"
#include "image/core/pixel_color.h"
#include "image/core/whole_image.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::RandomImage;
using testing::ValuesOf;

// Reads row 0 only, through the palette, so the result is what the row looks like whatever indices
// it stores.
std::vector<int> GraysOf(const TDIB& image) {
    std::vector<int> grays;
    for (int x = 0; x < image.Width(); ++x) grays.push_back(GetPixelGray(image, x, 0, gcAverage));
    return grays;
}

TEST(Color, GreyModes) {
    // For gcAverage, 62 / 3 = 20.67 is rounded to 21. The 21 of gcLuminance is also the midpoint
    // of 32 and 10, so the equal figures do not make the two modes the same.
    const std::pair<TGrayConversionMode, int> cases[] = {
        {gcAverage, 21},      {gcWeighed, 23}, {gcMax, 32}, {gcMin, 10}, {gcLuminance, 21}, {gcLuminanceSaturated, 43},
        {gcBlueComponent, 10}};
    for (const auto& [mode, gray] : cases) EXPECT_EQ(ColorToGray(Rgb(32, 20, 10), mode), gray);
    EXPECT_EQ(WeightedGray(kWhite), 254);  // the shares of 255, each rounded by itself: 76 + 150 + 28
}

TEST(Color, HslGoesThereAndBack) {
    // The step is 0x1003, which moves the lowest byte by 3 and the middle one by 16, so the
    // roughly 4,100 samples vary in all three channels.
    for (int value = 0; value < 1 << 24; value += 4099) {
        const RGBQUAD color = Value24ToColor(value);
        ASSERT_EQ(HSLToRGB(RGBToHSL(color)), color);
    }
    EXPECT_DOUBLE_EQ(RGBToHSL(Rgb(0, 0, 255)).Hue, 2.0 / 3);
    const THSLByte blue = RGBToHSLByte(Rgb(0, 0, 255));
    EXPECT_THAT((std::vector<int>{blue.Hue, blue.Saturation, blue.Luminosity}), ElementsAre(171, 255, 128));
}

TEST(PixelColor, DeepImagesKeepTheirChannelsApart) {
    for (const TPixelFormat format : {pf24bit, pf32bit}) {
        TDIB image(1, 1, format);
        SetPixelRGB(image, 0, 0, Rgb(30, 20, 10));
        // Blue is stored first. Only three bytes are compared because the 32-bit pixel has a
        // fourth.
        EXPECT_THAT(image.RowBytes(0).first(3), ElementsAre(10, 20, 30));
        InvertPixelValue(image, 0, 0);
        EXPECT_EQ(GetPixelRGB(image, 0, 0), Rgb(225, 235, 245));
    }
    TDIB words(1, 1, pf16bit);
    words.SetPixelValue(0, 0, 31 << 10 | 16 << 5);
    SetPixelRGB(words, 0, 0, kWhite);
    // The expected colour is still the one stored as a number, 31 and 16 of 31 scaled to 255 and
    // 132: writing white through SetPixelRGB leaves a 16-bit pixel as it was.
    EXPECT_EQ(GetPixelRGB(words, 0, 0), Rgb(255, 132, 0));
}

TEST(PixelColor, IndexedImagesTakeTheNearestEntry) {
    TDIB image(3, 1, pf4bit);
    image.SetPaletteEntry(1, Rgb(200, 0, 0));
    SetPixelGray(image, 0, 0, 130);
    // Entries 8 and 9 are the greys 128 and 144, each 8 away from 136; the lower index wins.
    SetPixelGray(image, 1, 0, 136);  // a tie
    SetPixelRGB(image, 2, 0, Rgb(255, 10, 10));
    EXPECT_THAT(ValuesOf(image)[0], ElementsAre(8, 8, 1));
}

TEST(PixelColor, HueInBytesTurnsBy85ForEachPrimary) {
    // Hue: 43 per sixth of the turn from the brightest channel's primary, modulo 256; luminosity: midway. The hue
    // image rounds the hue's share of the whole turn instead, so the two can differ by a little.
    const struct {
        RGBQUAD Color;
        // For (200, 50, 100), 43 * (50 - 100) / 150 is cut to -14, which wraps round to 242.
        int Hue;
        int Luminosity;
        // The same colour lies at 17/18 of the turn, and 255 times that is 240.8, so the image
        // holds 241.
        int HueImage;
    } kCases[] = {
        {Rgb(255, 0, 0), 0, 128, 0},      {Rgb(0, 255, 0), 85, 128, 85},      {Rgb(0, 0, 255), 171, 128, 170},
        {Rgb(200, 100, 50), 14, 125, 14}, {Rgb(50, 200, 100), 99, 125, 99},   {Rgb(100, 50, 200), 185, 125, 184},
        {Gray(100), 0, 100, 0},           {Rgb(200, 50, 100), 242, 125, 241},
    };
    std::vector<RGBQUAD> colors;
    for (const auto& c : kCases) colors.push_back(c.Color);
    const TDIB deep = testing::ImageOf(static_cast<int>(colors.size()), 1, pf24bit,
                                       [&](int x, int) { return ColorToValue24(colors[x]); });
    TDIB indexed(static_cast<int>(colors.size()), 1, pf8bit);
    for (int x = 0; x < indexed.Width(); ++x) {
        // Each pixel is the index of its own entry, so the indexed image shows the same colours as
        // the deep one and must give the same figures.
        indexed.SetPaletteEntry(x, colors[x]);
        indexed.SetPixelValue(x, 0, x);
    }
    const TDIB hue = GetHueByte(deep);
    EXPECT_EQ(ValuesOf(hue), ValuesOf(GetHue(deep)));
    for (int x = 0; x < deep.Width(); ++x) {
        for (const TDIB* image : {&deep, &std::as_const(indexed)}) {
            const THSLByte hsl = GetPixelHSLByte(*image, x, 0);
            EXPECT_EQ(std::pair(int{hsl.Hue}, int{hsl.Luminosity}), std::pair(kCases[x].Hue, kCases[x].Luminosity))
                << x << " at " << image->BitCount() << " bits";
        }
        EXPECT_EQ(hue.GetPixelValue(x, 0), kCases[x].HueImage) << x;
    }
    const TDIB bits = testing::ImageOf({"#."});
    EXPECT_EQ(int{GetPixelHSLByte(bits, 0, 0).Luminosity}, 0);
    EXPECT_EQ(int{GetPixelHSLByte(bits, 1, 0).Luminosity}, 255);
}

TEST(PixelColor, AThresholdedReadIsLowOnlyBelowTheLevel) {
    // The values are 99, 100 and 101; a pixel equal to the level already counts as high.
    const TDIB image = testing::ImageOf(3, 1, pf8bit, [](int x, int) { return 99 + x; });
    for (int x = 0; x < 3; ++x) EXPECT_EQ(GetPixelThresholded(image, x, 0, 100, 7, 9), x == 0 ? 7 : 9) << x;
}

TEST(Palette, RepairsLeaveThePictureAsItLooks) {
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit}) {
        TDIB image = RandomImage(37, 1, format);
        if (format == pf4bit) FixGrayPalette(image);
        const std::vector<int> before = GraysOf(image);
        // Reverses palette and indices together, so the picture keeps its look while the palette
        // is no longer in normal order. A one-bit image is in that state from the start.
        if (format != pf1bit) InvertPaletteAnPixels(image);
        EXPECT_TRUE(IsPaletteGray(image));
        EXPECT_FALSE(IsPaletteGrayNormalized(image));

        format == pf1bit ? FixMonoPalette(image) : FixGrayPalette(image);

        EXPECT_TRUE(IsPaletteGrayNormalized(image));
        // The greys date from before the inversion, so the repair has to renumber the pixels along
        // with the palette.
        EXPECT_EQ(GraysOf(image), before);
    }
}

TEST(WholeImage, BlankAndBlackFollowAOneBitPalette) {
    TDIB image(10, 1, pf1bit);
    // The first round uses the palette of a new image, the second the one set by FixMonoPalette;
    // white and black must come out right with both.
    for (int round = 0; round < 2; ++round, FixMonoPalette(image)) {
        BlankAll(image);
        EXPECT_EQ(GetPixelRGB(image, 9, 0), kWhite);
        BlackAll(image);
        EXPECT_EQ(GetPixelRGB(image, 9, 0), kBlack);
    }
    FillAll(image, 0xFF);
    // Ten pixels in a 32-bit row leave 22 unused bits. After clearing, the ten ones are 0xFF and
    // the top two bits of 0xC0.
    EXPECT_EQ(BlankUnusedPixel(image, true), 22);
    EXPECT_THAT(image.Bits(), ElementsAre(0xFF, 0xC0, 0, 0));
}

TEST(WholeImage, CopiesAreIndependentAndChecked) {
    const TDIB image = RandomImage(8, 4, pf8bit);
    TDIB copy = Duplicate(image);
    EXPECT_EQ(AsText(copy.PackedBitmap()), AsText(image.PackedBitmap()));
    Invert(copy);
    EXPECT_EQ(copy.GetPixelValue(7, 3), 255 - image.GetPixelValue(7, 3));
    Copy(copy, image);
    EXPECT_EQ(ValuesOf(copy), ValuesOf(image));

    // Both images have 32 pixels in 32 bytes, so comparing sizes in bytes would not be enough to
    // refuse this.
    EXPECT_THROW(Copy(copy, TDIB(4, 8, pf8bit)), EQuorvaleException);
    EXPECT_THROW(SwapRedAndBlue(copy), EQuorvaleException);
    copy.Deallocate();
    EXPECT_THROW(Invert(copy), EIntOverflow);
}

}  // namespace
}  // namespace quorio
