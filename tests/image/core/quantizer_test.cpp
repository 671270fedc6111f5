/*
 * Checks the reduction of 24-bit images to a palette, and the classes behind it, on images with
 * known answers. Colours that all fit must come back exactly, while random images show that the
 * limits hold. The lookup is pinned where it differs from a plain nearest match.
 */
#include "image/core/quantizer.h"

#include <gtest/gtest.h>

#include <array>

#include "base/errors.h"
#include "image/core/pixel_color.h"
#include "image/core/whole_image.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

TEST(Quantizer, KeepsFewColorsExactlyAndLimitsMany) {
    const auto color = [](int x) { return Rgb(25 * x, 255 - 20 * x, 7); };
    TDIB few = ImageOf(10, 2, pf24bit, [&](int x, int) { return ColorToValue24(color(x)); });
    TrueColorToPalette256(few, 256);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(GetPixelRGB(few, x, 1), color(x));
    // Ten colours fill entries 0 to 9, so entry 10 is the first unused one.
    EXPECT_EQ(few.GetPaletteEntry(10), kBlack);

    TDIB many = RandomImage(50, 50, pf24bit);
    EXPECT_THROW(TrueColorToPalette256(many, 0), ERangeError);
    EXPECT_THROW(TrueColorToPalette256(many, 257), ERangeError);
    TrueColorToPalette256(many, 64);
    EXPECT_EQ(CountUniqueColors(many), 64);
    EXPECT_EQ(many.Header().biClrImportant, 64U);
}

TEST(Quantizer, OneColorIsTheMeanEvenOfAWholePage) {
    TDIB page(2900, 3000, pf24bit);
    BlankAll(page);
    // One black pixel among 8.7 million white ones puts the mean just under 255, and 254 shows
    // that it is truncated. A channel's sum, about 2.2 billion, exceeds a signed 32-bit integer.
    page.SetPixelValue(0, 0, 0);
    TrueColorToPalette256(page, 1);
    EXPECT_EQ(GetPixelRGB(page, 0, 0), Gray(254));
}

TEST(Quantizer, LookupAnswersByCell) {
    const RGBQUAD palette[] = {Gray(0), Gray(7), Gray(16)};
    TFastColorLookup lookup(palette);
    // Entry 1 matches exactly, yet entry 0 wins; and 15 gives 7 although 16 is nearer. This fits
    // cells of eight values, each answered for its lowest.
    EXPECT_EQ(lookup.LookupIndex(Gray(7)), 0);
    EXPECT_EQ(lookup.LookupColor(Gray(8)), Gray(7));
    EXPECT_EQ(lookup.LookupColor(Gray(15)), Gray(7));
}

TEST(Quantizer, ItsLeavesAreTheDistinctColoursUpToItsLimit) {
    const TDIB three = ImageOf(4, 2, pf24bit, [](int x, int) {
        return ColorToValue24(std::array{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 0, 0)}[x]);
    });
    TColorQuantizer roomy(16);
    EXPECT_EQ(roomy.ColorCount(), 0);
    roomy.ProcessImage(three);
    EXPECT_EQ(roomy.ColorCount(), 3);
    EXPECT_EQ(roomy.GetColorTable().size(), 3U);
    for (const int limit : {1, 2}) {
        TColorQuantizer tight(limit);
        tight.ProcessImage(RandomImage(20, 20, pf24bit));
        EXPECT_LE(tight.ColorCount(), limit);
        EXPECT_GE(tight.ColorCount(), 1);
        EXPECT_EQ(tight.GetColorTable().size(), static_cast<size_t>(tight.ColorCount()));
    }
}

TEST(Quantizer, CountsTheColorsInUse) {
    TDIB indexed = ImageOf(3, 1, pf4bit, [](int x, int) { return x; });
    indexed.SetPaletteEntry(1, Rgb(255, 0, 0));
    // Values 0 and 2 now share one colour, so three values make two colours.
    indexed.SetPaletteEntry(2, kBlack);
    EXPECT_EQ(CountUniqueColors(indexed), 2);
    EXPECT_THROW(CountUniqueColors(TDIB(1, 1, pf32bit)), Exception);
}

}  // namespace
}  // namespace quorio
