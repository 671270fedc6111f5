/*
 * Applies tone changes, dithering and ink removal to tiny pictures and compares the results with
 * numbers worked out beforehand. A helper builds a one-row image, runs a change on it in place and
 * reads the row back, so most cases are a list of values before and after. Larger pictures appear
 * where the share of white or the size of a product matters.
 */
#include "image/tone/contrast.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "base/errors.h"
#include "image/tone/dither.h"
#include "image/tone/dropout.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using testing::RowOf;
using Values = std::vector<int>;

// The values are read after the change, so they are in whatever pixel format the change leaves
// behind.
Values After(const Values& values, const std::function<void(TDIB&)>& change, TPixelFormat format = pf8bit) {
    TDIB image = RowOf(values, format);
    change(image);
    return testing::ValuesOf(image)[0];
}

TEST(Contrast, MapsLevels) {
    // Stretching maps 40 to 0 and 200 to 255, so 64 becomes 24 * 255 / 160 = 38. Brightness 50
    // multiplies by 1.5, and 200 is clipped at 255. Gamma 2 takes a square root: 255 * sqrt(64 /
    // 255) rounds to 128. Equalizing gives the share of pixels up to each level, in quarters of
    // 255.
    const std::pair<std::function<void(TDIB&)>, Values> cases[] = {
        {[](TDIB& image) { StretchContrast(image, 1000); }, {0, 38, 128, 255}},
        {[](TDIB& image) { ChangeContrast(image, 20, false); }, {18, 48, 118, 219}},
        {[](TDIB& image) { ChangeContrast(image, 100, true); }, {0, 1, 113, 255}},
        {[](TDIB& image) { ChangeBrigthness(image, 50); }, {60, 96, 180, 255}},
        {[](TDIB& image) { ChangeGamma(image, 2); }, {101, 128, 175, 226}},
        {EqualizeContrast, {64, 128, 191, 255}},
        {[](TDIB& image) { AutoContrast(image, 50); }, {0, 0, 255, 255}},
        {AutoWhiteBalance, {24, 55, 128, 231}},
        {[](TDIB& image) { ReduceGrayLevels(image, 3); }, {0, 0, 128, 255}},
    };
    for (const auto& [change, expected] : cases) EXPECT_EQ(After({40, 64, 120, 200}, change), expected);
    EXPECT_THROW(After({1}, EqualizeContrast, pf32bit), EQuorvaleException);
}

TEST(Contrast, ALookUpTableOnThePaletteMakesEachEntryAGrey) {
    TGrayLut lut{};
    // 7 and 256 have no common factor, so all 256 entries differ and a mixed-up index shows.
    for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(i * 7 % 256);
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit}) {
        TDIB image = testing::RandomImage(5, 3, format);
        // Entry 1 starts as a colour; the new grey has to come from the entry's index, not from
        // its old contents.
        image.SetPaletteEntry(1, RGBQUAD{10, 20, 30, 7});
        const auto values = testing::ValuesOf(image);
        ApplyLUTOnPalette(image, lut);
        ASSERT_EQ(image.Palette().size(), size_t{1} << BitsPerPixel(format));
        for (size_t i = 0; i < image.Palette().size(); ++i) EXPECT_EQ(image.Palette()[i], Gray(lut[i])) << i;
        EXPECT_EQ(testing::ValuesOf(image), values);  // only the table changes
    }
    // A 24-bit picture comes back unchanged and without an error.
    TDIB color = testing::RandomImage(5, 3, pf24bit);
    const auto values = testing::ValuesOf(color);
    ApplyLUTOnPalette(color, lut);
    EXPECT_EQ(testing::ValuesOf(color), values);
}

TEST(Contrast, StretchesBetweenTheFirstAndLastFullLevels) {
    EXPECT_EQ(After({40, 120, 200}, [](TDIB& image) { StretchContrast(image, 0); }), (Values{0, 128, 255}));
    EXPECT_EQ(After({40, 120, 120, 200}, [](TDIB& image) { StretchContrast(image, 7); }), (Values{0, 0, 0, 255}));
    // With a single level there is no range to divide by, and the result is 0.
    EXPECT_EQ(After({77, 77}, [](TDIB& image) { StretchContrast(image, 5); }), (Values{0, 0}));
}

TEST(Contrast, EqualizesPagesTooLargeForThirtyTwoBitProducts) {
    // Nine million pixels times 255 is 2295000000, more than a signed 32-bit int can hold.
    const TDIB page = ImageOf(3000, 3000, pf8bit, [](int x, int /*y*/) { return x < 1000 ? 100 : 200; });
    const TGrayLut table = CalcEqualizeContrastLUT(page);
    EXPECT_EQ(table[99], 0);
    EXPECT_EQ(table[100], 85);  // a third of the page is at 100 or below: a third of 255
    EXPECT_EQ(table[199], 85);
    EXPECT_EQ(table[200], 255);
}

TEST(Contrast, RefusedDepthsLeaveTheImageAsItIs) {
    const std::pair<TPixelFormat, std::function<void(TDIB&)>> cases[] = {
        {pf32bit, EqualizeContrast},
        {pf16bit, EqualizeContrast},
        {pf4bit, AutoWhiteBalance},
        {pf32bit, [](TDIB& image) { AutoColorEqualization(image, 1, 1); }},
    };
    for (const auto& [format, change] : cases) {
        TDIB image = testing::RandomImage(7, 3, format);
        const auto before = testing::ValuesOf(image);
        EXPECT_THROW(change(image), EQuorvaleException);
        // The format is checked as well, since a change might convert the image before it refuses.
        EXPECT_EQ(image.PixelFormat(), format);
        EXPECT_EQ(testing::ValuesOf(image), before);
    }
}

TEST(Contrast, EqualizationLeavesAFlatChannel) {
    for (const int method : {0, 1, 2}) {
        // The lowest byte differs and is spread to 0x00 and 0xFF; the middle byte is 0x07 in both
        // pixels and has no range to stretch, so it stays.
        EXPECT_THAT(After(
                        {0x000710, 0x000720}, [&](TDIB& image) { AutoColorEqualization(image, method, 1); }, pf24bit),
                    ElementsAre(0x000700, 0x0007FF));
    }
}

TEST(Dither, KeepsTheShareOfWhite) {
    for (const auto& [dither, tolerance] : {std::pair{&DitherBayer, 0.001}, {&DitherErrorDiffusion, 0.03}}) {
        // All pixels are 64, about a quarter of 255, except for one at 0 and one at 255, so both
        // ends of the scale are present.
        TDIB image = ImageOf(64, 64, pf8bit, [](int x, int y) { return x > 0 || y > 1 ? 64 : 255 * y; });
        dither(image, {});
        double white = 0;
        for (const Values& row : testing::ValuesOf(image))
            white += static_cast<double>(std::count(row.begin(), row.end(), 1));
        // The Bayer pattern may be off by about 4 of the 4096 pixels, error diffusion by about
        // 122.
        EXPECT_NEAR(white / 4096, 0.25, tolerance);
    }
    TDIB ramp = ImageOf(8, 2, pf8bit, [](int x, int /*y*/) { return 10 * x; });
    DitherErrorDiffusion2(ramp);
    // All levels lie between 0 and 70, in the dark half of the scale, yet the row splits in its
    // middle, between 30 and 40.
    EXPECT_EQ(testing::PictureOf(ramp)[1], "####....");
}

TEST(Dropout, OnlyTheChosenInkGoes) {
    const Values form = {0x0000FF, 0x9696C8, 0x000000, 0xF0F0F0};
    EXPECT_THAT(After(
                    form,
                    [](TDIB& image) {
                        DropColoredInkChannel(image, {true, false, false}, 155);
                    },
                    pf24bit),
                ElementsAre(0xF0F0F0, 0x9696C8, 0, 0xF0F0F0));
    // Each result repeats the pixel's greatest channel in all three: 0x9696C8 becomes 0xC8C8C8,
    // and pure red turns white.
    EXPECT_THAT(After(form, DropColoredInk, pf24bit), ElementsAre(0xFFFFFF, 0xC8C8C8, 0, 0xF0F0F0));
    EXPECT_THAT(After(
                    form,
                    [](TDIB& image) {
                        DropColors(image, {0, 0.9, 0}, {0.1, 1, 1}, {0, 0, 1});
                    },
                    pf24bit),
                ElementsAre(0xFFFFFF, 0x9696C8, 0, 0xF0F0F0));
    // Red is the lowest byte: 0xC8 + 100 exceeds 255 and stops at 0xFF without a carry into green,
    // which goes from 0x96 to 0x97.
    EXPECT_EQ(After(
                  form, [](TDIB& image) { AddColor(image, Rgb(100, 1, 0)); }, pf24bit)[1],
              0x9697FF);
}

}  // namespace
}  // namespace quorio
