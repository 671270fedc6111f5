/*
 * Covers changes of pixel depth, conversion to grey, and splitting colour images into channels and
 * joining them again. Most tests build a one-row image from raw values or colours, change it in
 * place and compare values, so each expected number spells out one rounding or cutting rule.
 * Conversions must also keep the handle and resolution, and refuse depths or sizes they cannot
 * handle with an exception.
 */
#include "image/core/conversion.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "image/core/channels.h"
#include "image/core/palette.h"
#include "image/core/pixel_color.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

using Values = std::vector<std::vector<int>>;

// Values are stored as they are: for indexed formats they are palette indices, not colours.
TDIB RowOf(TPixelFormat format, const std::vector<int>& values) {
    return ImageOf(std::ssize(values), 1, format, [&](int x, int) { return values[x]; });
}

TDIB ColorRow(const std::vector<RGBQUAD>& colors) {
    return ImageOf(std::ssize(colors), 1, pf24bit, [&](int x, int) { return ColorToValue24(colors[x]); });
}

TEST(Conversion, KeepsAPictureAndItsHandleBetweenAnyTwoDepths) {
    const Picture picture{"#..##.#.#.#", ".##......##", "..#.#####.."};
    for (const TPixelFormat from : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
        for (const TPixelFormat to : {pf1bit, pf4bit, pf8bit, pf24bit}) {
            const TDIB owner = ImageOf(picture, from);
            // The owner is converted through a borrowed image and then looked at through a newly
            // borrowed one, so the new depth must have arrived behind the same handle and not just
            // in the object that was converted.
            TDIB borrowed = TDIB::Borrow(owner.Handle());
            SetPixelFormat(borrowed, to);
            const TDIB result = TDIB::Borrow(owner.Handle());
            EXPECT_EQ(result.PixelFormat(), to);
            EXPECT_EQ(result.XResolution(), 300);
            EXPECT_EQ(PictureOf(result), picture);
        }
    }
}

TEST(Conversion, FollowsTheRuleOfEachStep) {
    struct Case {
        TPixelFormat From, To;
        std::vector<int> Before, After;
    };
    // In 24-bit values red is the lowest byte, so 0x0000FF is red and becomes 76. One bit splits
    // at 128. Going to 16 bits keeps the top five bits of each channel: 0xF8, 0x10 and 0x08 give
    // 31, 2 and 1. From 16 bits the number itself is carried over, cut to its low byte for 8 bits.
    // Between 8 and 4 bits the value is divided or multiplied by 16, and from 4 bits to 1 anything
    // but 0 becomes 1.
    const Case cases[] = {{pf24bit, pf8bit, {0xFFFFFF, 0x0000FF}, {254, 76}},
                          {pf24bit, pf1bit, {0x808080, 0x7F7F7F}, {1, 0}},
                          {pf24bit, pf16bit, {0x0810F8}, {31 << 10 | 2 << 5 | 1}},
                          {pf32bit, pf24bit, {0x7F1E140A}, {0x0A141E}},
                          {pf16bit, pf8bit, {0x1234}, {0x34}},
                          {pf16bit, pf24bit, {0x1234}, {0x1234}},
                          {pf8bit, pf4bit, {15, 16, 255}, {0, 1, 15}},
                          {pf4bit, pf1bit, {0, 1, 15}, {0, 1, 1}},
                          {pf4bit, pf8bit, {1, 15}, {16, 240}},
                          {pf1bit, pf16bit, {0, 1}, {0, 0x7FFF}}};
    for (const Case& test : cases) {
        TDIB image = RowOf(test.From, test.Before);
        SetPixelFormat(image, test.To);
        EXPECT_EQ(ValuesOf(image), Values{test.After});
    }
}

TEST(Conversion, KeepsTheColorsOfATable) {
    for (const TPixelFormat from : {pf4bit, pf8bit}) {
        TDIB image = RowOf(from, {3, 3, 3});
        // Five bits per channel can hold this colour exactly: 255 is level 31 and 132 is level 16,
        // so the 16-bit case loses nothing.
        image.SetPaletteEntry(3, Rgb(255, 132, 0));
        SetPixelFormat(image, from == pf4bit ? pf24bit : pf16bit);
        EXPECT_EQ(GetPixelRGB(image, 2, 0), Rgb(255, 132, 0));
    }
}

TEST(Conversion, RefusesWhatItCannotDo) {
    TDIB image(2, 2, pf15bit);
    EXPECT_EQ(ErrorOf([&] { SetPixelFormat(image, pf32bit); }), "Function not available :-(");
    EXPECT_EQ(ErrorOf([&] { SetPixelFormat(image, pf8bit); }), "This operation requires 8 bit per pixel bitmap !");
    EXPECT_EQ(ErrorOf([&] { Gray16ToMono(image); }), "This operation requires 4 bit per pixel bitmap !");
}

TEST(GrayConversion, RowsAgreeWithSinglePixelsAtEveryLevelOfEveryChannel) {
    // Rows 0 to 2 run through all levels of red, green and blue alone; row 3 mixes the channels.
    const TDIB image = ImageOf(256, 4, pf24bit, [](int x, int y) { return y < 3 ? x << 8 * y : x * 0x1E3779; });
    // Relies on the modes being numbered without gaps from 0, with gcBlueComponent last; a mode
    // added after it would not be tried.
    for (int number = 0; number <= static_cast<int>(gcBlueComponent); ++number) {
        const auto mode = static_cast<TGrayConversionMode>(number);
        const TDIB expected = ImageOf(256, 4, pf8bit, [&](int x, int y) { return GetPixelGray(image, x, y, mode); });
        EXPECT_EQ(ValuesOf(GrayCopy(image, mode)), ValuesOf(expected)) << number;
    }
}

TEST(GrayConversion, HeedsTheSelectedChannels) {
    const auto gray = [](TGrayConversionMode mode, ChannelSelection channels) {
        TDIB image = ColorRow({Rgb(100, 201, 10)});
        TrueColorToGray256(image, mode, channels);
        return image.GetPixelValue(0, 0);
    };
    // With gcMax an empty selection does not matter, whereas gcAverage below refuses it.
    EXPECT_EQ(gray(gcMax, {false, false, false}), 201);
    // A single selected channel wins over the mode: green is asked for, but the red value 100
    // comes back.
    EXPECT_EQ(gray(gcGreenComponent, {true, false, false}), 100);
    EXPECT_EQ(gray(gcBlueComponent, {false, true, false}), 201);
    EXPECT_EQ(gray(gcWeighed, {false, false, true}), 10);
    // Only the selected channels are averaged: 301 / 2 = 150.5 gives 150. The weighted mode just
    // adds the shares of red and green, without scaling them up for the missing blue.
    EXPECT_EQ(gray(gcAverage, {true, true, false}), 150);
    EXPECT_EQ(gray(gcWeighed, {true, true, false}), 30 + 119);
    EXPECT_EQ(ErrorOf([&] {
                  gray(gcAverage, {false, false, false});
              }),
              "Unable to convert RGB to Gray without one channel selected !");
}

TEST(GrayConversion, FourBitPixelsNeverSpillIntoTheirNeighbours) {
    // Two pixels share a byte, so a zero sits beside each coloured pixel to show any spilled bits.
    TDIB image = RowOf(pf4bit, {0, 1, 0, 2});
    image.SetPaletteEntry(1, kWhite);
    image.SetPaletteEntry(2, Rgb(255, 0, 0));
    ConvertToGrayScale(image);
    // Red averages 255 / 3 = 85, which is level 5 of 15.
    EXPECT_EQ(ValuesOf(image), (Values{{0, 15, 0, 5}}));
    EXPECT_TRUE(IsPaletteGray(image));

    TGrayLut lut{};
    // 200 does not fit into four bits: the pixel must stop at 15 and its neighbour stay 0. The
    // former 15 becomes 0, as that table entry is empty.
    lut[5] = 200;
    ApplyLUT(image, lut);
    EXPECT_EQ(ValuesOf(image), (Values{{0, 0, 0, 15}}));
}

TEST(Channels, RecolorInPlace) {
    const auto after = [](RGBQUAD color, auto change) {
        TDIB image = ColorRow({color});
        change(image);
        return GetPixelRGB(image, 0, 0);
    };
    EXPECT_EQ(after(Rgb(10, 200, 30), Desaturate), Gray(200));
    // Grey has hue 0, which is red, and the luminosity stays 128, midway between 255 and 1.
    EXPECT_EQ(after(Gray(128), Saturate), Rgb(255, 1, 1));
    // Blue keeps 220, green gains 20, and red gains 40 but is capped at 255.
    EXPECT_EQ(after(Gray(220), [](TDIB& image) { ConvertToSepia(image, 20); }), Rgb(255, 240, 220));
    EXPECT_EQ(after(Rgb(255, 0, 0), [](TDIB& image) { SetLuminosity(image, RowOf(pf8bit, {51})); }), Rgb(102, 0, 0));
}

TEST(Channels, ComeApartAndTogetherAgain) {
    const TDIB image = RandomImage(7, 3, pf24bit);
    // Red is a column wider and green a row taller than the image, which is accepted; a target one
    // row short is refused below.
    TDIB red(8, 3, pf8bit), green(7, 4, pf8bit), blue(7, 3, pf8bit);
    GetRGBChannels(image, red, green, blue);
    EXPECT_EQ(ValuesOf(blue), ValuesOf(GetBlueChannel(image)));
    EXPECT_EQ(ValuesOf(NewColorImageFromChannels(red, green, blue)), ValuesOf(image));

    TDIB tooSmall(7, 2, pf8bit);
    TDIB target(7, 3, pf24bit);
    EXPECT_THROW(GetRGBChannels(image, red, green, tooSmall), Exception);
    EXPECT_THROW(SetRGBChannels(target, red, green, tooSmall), Exception);
    EXPECT_THROW(SetLuminosity(target, tooSmall), Exception);
    EXPECT_EQ(ErrorOf([&] { SetRGBChannels(target, red, green, image); }),
              "R, G and B channels havent same bit depth !");
}

TEST(Channels, HueSaturationAndLuminosity) {
    const TDIB image = ColorRow({Rgb(200, 0, 0), Rgb(0, 200, 0), Rgb(50, 50, 200), Gray(9)});
    // Left empty on purpose: GetHSLChannels creates the three images itself.
    TDIB hue, saturation, luminosity;
    GetHSLChannels(image, hue, saturation, luminosity);
    EXPECT_EQ(ValuesOf(hue), (Values{{0, 85, 170, 0}}));
    EXPECT_EQ(ValuesOf(luminosity), (Values{{100, 100, 125, 9}}));
    // Takes every second pixel, columns 0 and 2, which halves the resolution from 300 to 150. The
    // saturation of (50, 50, 200) is 150 / 250, and 0.6 * 255 = 153.
    const TDIB sampled = GetSaturation(image, 2, 0);
    EXPECT_EQ(ValuesOf(sampled), (Values{{255, 153}}));
    EXPECT_EQ(sampled.XResolution(), 150);
}

TEST(Channels, EstimatesBlueFromARedGreenScan) {
    const TDIB image =
        NewColorImageFromPR2Channels(RowOf(pf8bit, {100, 20}), RowOf(pf8bit, {110, 40}), RowOf(pf8bit, {100, 50}));
    // Blue is the third channel plus a tenth: 100 gives 110 and, in the next pixel, 50 gives 55.
    EXPECT_EQ(GetPixelRGB(image, 0, 0), Rgb(100, 110, 110));
    EXPECT_EQ(GetPixelRGB(image, 1, 0), Rgb(20, 40, 55));
    const TDIB colored = NewColorImageFromPR2Channels(RowOf(pf8bit, {10}), RowOf(pf8bit, {40}), RowOf(pf8bit, {40}));
    // A tenth more than 40 would be 44; with green 30 above red, against 10 and 20 before, blue
    // comes out much higher.
    EXPECT_EQ(GetPixelRGB(colored, 0, 0), Rgb(10, 40, 122));
}

}  // namespace
}  // namespace quorio
