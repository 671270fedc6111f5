/*
 * Checks that orientation is found at the four quarter turns. A page is drawn upright and turned
 * by another 90 degrees at the end of each pass, so the loop's angle is the answer expected at
 * that moment. Within these loops, calls that alter their page get a duplicate, which keeps the
 * turned original exact for the next pass.
 */
#include "image/geometry/orientation.h"

#include <gtest/gtest.h>

#include <random>

#include "image/core/flip_rotate.h"
#include "support/images.h"
#include "support/pages.h"
#include "support/sheets.h"

namespace quorio::testing {
namespace {

/// Text with a ragged right edge.
TDIB RaggedPage(TPixelFormat format) {
    constexpr int kWidth = 1800;
    constexpr int kHeight = 1900;
    constexpr int kLinePitch = 52;
    TDIB page = TextPage(format, kWidth, kHeight);
    std::minstd_rand random;
    for (int top = kWidth / 12 + 14; top < kHeight; top += kLinePitch) {
        // A line keeps 40 to 67 steps of 22 pixels, so the cut falls between x = 1028 and x =
        // 1622. The generator starts from its default seed, which gives both formats the same
        // page.
        const int end = kWidth / 12 + 22 * static_cast<int>(40 + random() % 28) - 2;
        FillRect(page, {end, top, kWidth - 1, top + kLinePitch - 1}, page.GetPixelValue(0, 0));
    }
    return page;
}

TEST(Orientation, SetsATurnedPageUpright) {
    for (const TPixelFormat format : {pf1bit, pf8bit}) {
        const TDIB upright = RaggedPage(format);
        TDIB turned = Duplicate(upright);
        for (const int angle : {0, 90, 180, 270}) {
            SCOPED_TRACE(angle);
            EXPECT_EQ(DetectOrientation(turned, true), angle);
            EXPECT_EQ(DetectOrientationOld(turned, 20, 20), angle);
            TDIB page = Duplicate(turned);
            EXPECT_EQ(AutoOrient(page), angle);
            EXPECT_TRUE(ValuesOf(page) == ValuesOf(upright));
            Rotate90(turned);
        }
    }
}

/// Bars that are no letters, with a thin head and a solid foot, and slightly askew.
TDIB PageOfStrokes() {
    return ImageOf(900, 900, pf1bit, [](int x, int y) {
        // Bars are 40 rows high and rise by one row every 100 columns. In their first row one
        // column in 40 is black, in their last row all are.
        const int inLine = (y + x / 100) % 90 - 30;
        return x < 10 || x >= 890 || inLine < 0 || inLine >= 40 || (x * 7 + y * 3) % 40 > inLine;
    });
}

TEST(Orientation, FallsBackOnWhiteRunsWithoutTouchingThePage) {
    TDIB turned = PageOfStrokes();
    for (const int angle : {0, 90, 180, 270}) {
        SCOPED_TRACE(angle);
        TDIB page = Duplicate(turned);
        EXPECT_EQ(DetectOrientationHandwritten(page, true), angle);
        Rotate90(turned);
    }

    TDIB rules = ImageOf(900, 900, pf1bit, [](int x, int y) { return (y + x / 40) % 90 > 2; });
    const auto before = ValuesOf(rules);
    // This has to run before the handwritten detector, which changes the page on its way to the
    // same angle.
    const int angle = DetectOrientation(rules, true);
    EXPECT_TRUE(ValuesOf(rules) == before);
    EXPECT_EQ(DetectOrientationHandwritten(rules, true), angle);
    EXPECT_FALSE(ValuesOf(rules) == before);
}

TEST(Orientation, ABlankPageIsUpright) {
    for (const TPoint size : {TPoint{1400, 1500}, TPoint{1500, 1400}}) {
        TDIB page = WhiteSheet(size.X, size.Y, pf1bit);
        EXPECT_EQ(AutoOrient(page), 0);
        EXPECT_EQ(DetectOrientationOld(page, 20, 20), 0);
        EXPECT_EQ(DetectOrientationHandwritten(page, true), 0);
    }
}

}  // namespace
}  // namespace quorio::testing
