/*
 * Builds pages with a known amount of ink and checks how GetPageType sorts them by colour,
 * coverage and pixel format.
 */
#include "image/core/page_type.h"

#include <gtest/gtest.h>

#include "image/core/conversion.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

/// 100 x 100 pixels of near-white paper, the first `count` of them in `ink`.
TDIB Page(RGBQUAD ink, int count) {
    // Pixels are counted row by row, so `count` of 10000 is the coverage: 100 is 1%.
    return ImageOf(100, 100, pf24bit,
                   [&](int x, int y) { return ColorToValue24(100 * y + x < count ? ink : Rgb(250, 250, 255)); });
}

TEST(PageType, GoesByTheColorAndCoverageOfWhatStandsOnThePaper) {
    // The pairs straddle the limits: 13 black pixels end emptiness, 2000 (20%) make greyscale, and
    // grey 160 still passes for paper.
    const std::tuple<RGBQUAD, int, TPageType> cases[] = {
        {kBlack, 12, ptEmpty},        {kBlack, 13, ptMonochrome},          {kBlack, 1999, ptMonochrome},
        {kBlack, 2000, ptGrayscale},  {Gray(160), 300, ptEmpty},           {Gray(159), 300, ptMonochrome},
        {Rgb(200, 0, 0), 1, ptColor}, {Rgb(255, 255, 224), 3000, ptEmpty}, {Rgb(255, 255, 223), 3000, ptColor}};
    for (const auto& [ink, count, type] : cases) EXPECT_EQ(GetPageType(Page(ink, count), 0.05, 0), type) << count;
    // With 1 instead of 0 as last argument, 1% of red no longer makes the page coloured.
    EXPECT_EQ(GetPageType(Page(Rgb(200, 0, 0), 100), 0.05, 1), ptMonochrome);
}

TEST(PageType, ReadsOtherDepths) {
    TDIB page = Page(Rgb(200, 0, 0), 100);
    SetPixelFormat(page, pf16bit);
    EXPECT_EQ(GetPageType(page, 0.05, 0), ptColor);
    EXPECT_EQ(GetPageType(TDIB(3, 3, pf1bit), 0.05, 0), ptMonochrome);

    TDIB indexed(3, 3, pf8bit);
    EXPECT_EQ(GetPageType(indexed, 0.05, 0), ptGrayscale);
    // All pixels have value 0, so changing this entry recolours the whole page.
    indexed.SetPaletteEntry(0, Rgb(0, 0, 200));
    EXPECT_EQ(GetPageType(indexed, 0.05, 0), ptColor);
}

}  // namespace
}  // namespace quorio
