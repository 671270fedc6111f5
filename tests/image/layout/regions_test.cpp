#include "image/geometry/deskew.h"
#include "image/layout/bound_box.h"
#include "image/layout/page_regions.h"
#include "image/layout/text_lines.h"
#include "image/layout/xy_cut.h"
#include "image/measure/char_size.h"
#include "image/tone/counters.h"
#include "sheets.h"

namespace quorio::testing {
namespace {

TEST(BoundBox, IgnoresSpecks) {
    const TDIB page = Sheet(100, 100, {{5, 5, 6, 6}, {40, 50, 70, 60}, {55, 45, 55, 49}});
    EXPECT_EQ(FindBoundBox(page, {-9, -9, 200, 200}, 0, 0), (TRect{5, 5, 70, 60}));
    EXPECT_EQ(FindBoundBox(page, page.ImageRect(), 2, 2), (TRect{40, 45, 70, 60}));
    EXPECT_EQ(FindBoundBox(page, {0, 0, 20, 20}, 2, 2), TRect{});
    EXPECT_EQ(FindBoundBox(page, {50, 0, 50, 99}, 0, 0), TRect{});
}

TEST(CharSize, IsTheCommonestHeightOrTenPoints) {
    TDIB page = Sheet(600, 400, {{0, 300, 500, 340}, {550, 0, 560, 310}, {0, 380, 9, 399}});
    EXPECT_EQ(CalcAverageCharSize(page, page.ImageRect()), 42);
    Ink(page, {{20, 0, 40, 99}, {60, 0, 80, 49}, {100, 0, 120, 49}});
    EXPECT_EQ(CalcAverageCharSize(page, page.ImageRect()), 75) << "the mean with the former leader";
    Ink(page, {{140, 0, 160, 49}});
    EXPECT_EQ(CalcAverageCharSize(page, page.ImageRect()), 50);
}

TEST(PageRegions, TellTextFromPictures) {
    TDIB page = Sheet(1200, 1600);
    const TRect text = Write(page, {100, 100}, 900, 8);
    const TRect picture{200, 900, 899, 1399};
    Ink(page, {picture});
    EXPECT_TRUE(IsTextLine(page, {0, 90, 1199, 140}));
    EXPECT_FALSE(IsTextLine(page, picture));

    TBlobList texts;
    TBlobList pictures;
    int reports = 0;
    FindImageAndTextRects(page, texts, pictures, [&](int) { ++reports; });
    texts.MergeSameVertical(0);  // the paragraph may come in several blocks of lines
    EXPECT_EQ(RectsOf(texts), Rects{text});
    EXPECT_EQ(RectsOf(pictures), Rects{picture});
    EXPECT_GE(reports, 2);
}

TEST(PageRegions, TheOlderMethodGoesByHeight) {
    TDIB page = Sheet(400, 400, {{200, 200, 259, 299}});
    Ink(page, {{16, 16, 27, 39}, {30, 16, 41, 39}, {44, 16, 55, 39}});
    TBlobList texts;
    TBlobList pictures;
    EXPECT_EQ(FindImageAndTextRectsOld(page, 0, 12, pictures, texts), 1);
    EXPECT_EQ(RectsOf(texts), (Rects{{16, 16, 55, 39}}));
    EXPECT_EQ(RectsOf(pictures), (Rects{{200, 200, 263, 303}}));
}

TEST(PageRegions, DitheredAreasAreNotLookedFor) {
    // A caller may hand over a list that it has filled, and count on getting it back as it was.
    const TDIB page = Sheet(100, 100, {{10, 10, 59, 59}});
    TBlobList areas;
    areas.Add(1, 2, 3, 4);
    EXPECT_EQ(FindDitheredRects(page, 0, 0, areas), 0);
    EXPECT_EQ(FindDitheredRects(page, 40, 40, areas), 0);
    EXPECT_EQ(RectsOf(areas), (Rects{{1, 2, 3, 4}}));
}

TEST(XYCut, GivesParagraphsAndColumnsInReadingOrder) {
    TDIB page = Sheet(1600, 1400);
    const Rects blocks{Write(page, {100, 50}, 1400, 2), Write(page, {100, 300}, 600, 8),
                       Write(page, {100, 850}, 600, 8), Write(page, {900, 300}, 600, 19)};
    TBlobList regions;
    XYCut(page, {true, false, 2, 2}, regions);
    EXPECT_EQ(RectsOf(regions), blocks);

    // A blank page has no region, not one of nothing at the origin.
    TDIB blank = Sheet(300, 300);
    XYCut(blank, {}, regions);
    EXPECT_EQ(regions.Count(), 0);
}

TEST(XYCut, CutsAlongRulesAndErasesThemFromASkewedPage) {
    TDIB page = Sheet(1400, 900);
    const Rects blocks{Write(page, {100, 100}, 1200, 5), Write(page, {100, 380}, 1200, 5)};
    const int textInk = CountBlackPixels(page, page.ImageRect());
    Ink(page, {{100, 353, 1299, 356}});
    TDIB skewed = Duplicate(page);

    TBlobList regions;
    TBlobList rules;
    XYCut(page, {true, true, 3, 3}, regions, &rules);
    EXPECT_EQ(RectsOf(regions), blocks);
    EXPECT_EQ(RectsOf(rules), (Rects{{100, 356, 1299, 356}}));
    EXPECT_EQ(CountBlackPixels(page, page.ImageRect()), textInk);

    for (const double angle : {-2.0, 2.0}) {
        page = Duplicate(skewed);
        CorrectSkew(page, angle, angle, page.GetWhiteValue(), false, false);
        XYCut(page, {false, true, 3, 3}, regions);
        EXPECT_EQ(regions.Count(), 2);
        // Two turns fray the rule's edges into runs too short to count. A miss by one row would leave 1200 more.
        EXPECT_THAT(CountBlackPixels(page, page.ImageRect()) - textInk,
                    ::testing::AllOf(::testing::Ge(0), ::testing::Lt(1000)));
    }
}

TEST(TextLines, AreChainedAcrossStrips) {
    TDIB page = Sheet(600, 300, {{50, 20, 499, 49}, {50, 100, 299, 129}, {300, 110, 549, 139}, {50, 280, 499, 299}});
    Ink(page, {{50, 200, 499, 200}});
    TBlobList lines;
    FindTextLines(page, lines, 0, 4, 20);
    EXPECT_EQ(RectsOf(lines), (Rects{{50, 20, 499, 49}, {50, 100, 549, 139}}));
    // What holds no ink is no line, neither on a blank page nor among those passed in: it is not kept as a rectangle
    // of nothing at the origin.
    TBlobList given;
    given.AddRect({0, 150, 599, 190});
    given.AddRect({40, 15, 509, 55});
    FindTextLines(page, given, 0, 4, 20);
    EXPECT_EQ(RectsOf(given), (Rects{{50, 20, 499, 49}, {50, 100, 549, 139}}));
    TDIB blank = Sheet(600, 300);
    FindTextLines(blank, lines, 0, 4, 20);
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_THROW(FindTextLines(Sheet(9, 9, {}, pf4bit), lines, 0, 4, 20), Exception);
}

TEST(TextLines, AParagraphIsSplitAtItsThinnestRows) {
    // The descender on the right reaches into the second line.
    const TDIB page = Sheet(200, 120, {{10, 10, 99, 39}, {110, 10, 114, 52}, {10, 50, 99, 79}, {150, 100, 160, 102}});
    TBlobList lines;
    SplitParagraphInLines(page, {0, 5, 199, 119}, nullptr, lines, 30, 12);
    EXPECT_EQ(RectsOf(lines), (Rects{{0, 10, 199, 40}, {0, 41, 199, 80}}));
}

}  // namespace
}  // namespace quorio::testing
