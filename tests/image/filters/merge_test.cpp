/*
 * Checks pasting one image into another and blending a watermark into a page. The pages are a
 * single row of four pixels, so each expected value can be worked out by hand, and a mark is
 * placed so that some pixels stay outside it and must keep their value. The last test makes sure
 * that a mark which cannot be converted leaves the page as it was.
 */
#include "image/filters/merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "support/images.h"

namespace quorio {
namespace {

using testing::ImageOf;
using testing::Picture;
using testing::PictureOf;
using testing::RowOf;
using Values = std::vector<int>;

TEST(Merge, CopiesTheSourceOrAllButItsTransparentLevel) {
    // Every change gets its own copy of the same row, so the results do not build on each other.
    const auto after = [](const std::function<void(TDIB&)>& change) {
        TDIB image = RowOf({40, 64, 120, 200});
        change(image);
        return testing::ValuesOf(image)[0];
    };
    // The source starts one pixel left of the page, so its first pixel falls outside.
    EXPECT_EQ(after([](TDIB& image) { Merge(image, RowOf({1, 2, 3}), -1, 0); }), (Values{2, 3, 120, 200}));
    // The source lies on columns 1 to 3. Its middle pixel equals the transparent level, so column
    // 2 keeps 120 while 1 and 3 are copied.
    EXPECT_EQ(after([](TDIB& image) {
                  MergeTransparent(image, RowOf({1, 2, 3}), 1, 0, /*transparent=*/2);
              }),
              (Values{40, 1, 120, 3}));
}

TEST(Watermark, BlendsWhereTheMaskIsNotWhite) {
    // The mark is placed at column 1, so column 0 must never change.
    const TDIB mark = RowOf({100, 100, 100});
    // The masks share the mark's origin, so the black third pixel falls on column 3 of the page.
    // Where a mask has ended, as the one-pixel mask does after column 1, nothing is blended.
    const TDIB oneHole = ImageOf({"..#"});
    const TDIB blank = ImageOf({"...."});
    const TDIB small = ImageOf({"#"});
    // One row of the page before and after. A null Mask means that the whole mark is blended;
    // otherwise it points to one of the images above, which outlive the table.
    struct Case {
        TPixelFormat Format;
        Values Image;
        const TDIB* Mask;
        double Opacity;
        Values Expected;
    };
    // Opacity is a percentage held to 0 .. 100, so 150 copies the mark and -5 does nothing. At 25,
    // 64 becomes 64 * 0.75 + 100 * 0.25 = 73. In colour the grey 100 is blended into each channel:
    // 255 at half opacity gives 177.5, rounded to 178 or 0xB2. A 32-bit page is left alone.
    const Case cases[] = {
        {pf8bit, {40, 64, 120, 200}, nullptr, 150, {40, 100, 100, 100}},
        {pf8bit, {40, 64, 120, 200}, nullptr, -5, {40, 64, 120, 200}},
        {pf8bit, {40, 64, 120, 200}, nullptr, 25, {40, 73, 115, 175}},
        {pf8bit, {40, 64, 120, 200}, &blank, 100, {40, 64, 120, 200}},
        {pf8bit, {40, 64, 120, 200}, &oneHole, 100, {40, 64, 120, 100}},
        {pf8bit, {40, 64, 120, 200}, &small, 100, {40, 100, 120, 200}},
        {pf24bit, {0x0000FF, 0xFF0000, 0x102030, 0}, nullptr, 50, {0x0000FF, 0xB23232, 0x3A424A, 0x323232}},
        {pf32bit, {1, 2, 3, 4}, nullptr, 50, {1, 2, 3, 4}},
    };
    for (const auto& [format, values, mask, opacity, expected] : cases) {
        TDIB image = RowOf(values, format);
        Watermark(image, mark, mask, 1, 0, opacity);
        EXPECT_EQ(testing::ValuesOf(image)[0], expected) << static_cast<int>(format) << " at " << opacity;
    }

    // A 4-bit image blends the mark's sixteen levels.
    TDIB sixteen = RowOf({2, 4, 6, 15}, pf4bit);
    // The mark's 255 counts as level 15, so 2 and 4 give 8.5 and 9.5, which round to the even 8
    // and 10. The fourth pixel lies beyond the mark.
    Watermark(sixteen, RowOf({255, 255, 0}), nullptr, 0, 0, 50);
    EXPECT_EQ(testing::ValuesOf(sixteen)[0], (Values{8, 10, 3, 15}));

    // A mark reaching past the right edge blends only where it lies on the page: half way from 120 and 200 to 100.
    TDIB right = RowOf({40, 64, 120, 200});
    Watermark(right, mark, nullptr, 2, 0, 50);
    EXPECT_EQ(testing::ValuesOf(right)[0], (Values{40, 64, 110, 150}));
}

TEST(Watermark, AFaintMarkOnlyMarksWhitePaper) {
    const auto after = [](const Picture& page, const TDIB& mark, double opacity) {
        TDIB image = ImageOf(page);
        Watermark(image, mark, nullptr, 0, 0, opacity);
        return PictureOf(image)[0];
    };
    const TDIB bits = ImageOf({"##.."});
    // At 30 the black of the mark is added and the page's own black survives under the mark's
    // white. At 60 the mark replaces the page, so column 2 turns white.
    EXPECT_EQ(after({"#.#."}, bits, 30), "###.");
    EXPECT_EQ(after({"#.#."}, bits, 60), "##..");
    EXPECT_EQ(after({"#.#."}, RowOf({0, 0, 255, 255}), 100), "##..");
    // No opacity, or less, leaves even a page of two levels alone.
    EXPECT_EQ(after({"...."}, RowOf({0, 0, 255, 255}), 0), "....");
    EXPECT_EQ(after({"#.#."}, bits, -5), "#.#.");
}

TEST(Watermark, RefusesAMarkThatCannotBeMadeGreyAndLeavesThePage) {
    // Returns the message, or an empty string if nothing was thrown. An exception of another type
    // passes through and fails the test.
    const auto failure = [](TDIB& page, const TDIB& mark) -> std::string {
        try {
            Watermark(page, mark, nullptr, 0, 0, 50);
        } catch (const EQuorvaleException& error) {
            return error.what();
        }
        return "";
    };
    const TDIB fifteen = RowOf({0x48C8, 0x007E, 0x7F10}, pf15bit);
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        TDIB page = RowOf({0, 1, 0, 1}, format);
        // One comparison after both refusals covers them together, as neither may touch the page.
        const Values before = testing::ValuesOf(page)[0];
        EXPECT_EQ(failure(page, fifteen), "This operation requires 8 bit per pixel bitmap !") << page.BitCount();
        EXPECT_EQ(failure(page, TDIB()), "DIB Duplicate error !") << page.BitCount();
        EXPECT_EQ(testing::ValuesOf(page)[0], before);
    }
}

}  // namespace
}  // namespace quorio
