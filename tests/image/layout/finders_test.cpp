/*
 * Runs the page-level finders on synthetic sheets whose ink is given as rectangles, so that
 * expected positions can be worked out by hand. It covers clusters of similar shapes, smearing,
 * distance maps, code lines, the gutter of a book and photos on a dark bed. Several tests add ink
 * to the same sheet step by step, so the order of their statements matters.
 */
#include <cmath>

#include "image/layout/binding.h"
#include "image/layout/clusters.h"
#include "image/layout/codelines.h"
#include "image/layout/pieces.h"
#include "image/layout/smear.h"
#include "image/layout/voronoi.h"
#include "image/measure/char_size.h"
#include "sheets.h"
#include "support/failures.h"

namespace quorio::testing {
namespace {

TEST(Clusters, GatherShapesWithinTheTolerance) {
    TDIB page = Sheet(200, 30, {{0, 0, 19, 19}, {30, 0, 50, 19}, {60, 0, 81, 19}});
    InvertPaletteAnPixels(page);
    // The shapes are 20, 21 and 22 pixels wide. A tolerance of 0.1 puts the last two together,
    // while 0 keeps all three apart.
    EXPECT_EQ(ClusterizeBlob(page, FindCharacters(page), 0.1F),
              (std::vector<TClusterInfo>{{20, 20, 220, 180, 220, 180, 1}, {21, 20, 231, 189, 220, 200, 2}}));
    EXPECT_EQ(ClusterizeBlob(page, FindCharacters(page), 0).size(), 3U);
}

TEST(Smear, ClosesGapsWithinTheDistance) {
    const Picture rows{"#...#....#.#", "#.#..#....##"};
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf24bit}) {
        // Distance 4 joins ink up to 4 columns apart, which closes gaps of up to 3 pixels: in the
        // first row the gap of 3 is filled and the gap of 4 stays. A negative distance changes
        // nothing.
        EXPECT_EQ(PictureOf(*Smear(ImageOf(rows, format), 4)), (Picture{"#####....###", "######....##"}));
        EXPECT_EQ(PictureOf(*Smear(ImageOf(rows, format), -3)), rows);
    }
    EXPECT_FALSE(Smear(ImageOf(rows, pf32bit), 4));

    // The forms that name a depth read the rows as that depth, so they refuse any other.
    const TDIB bilevel = ImageOf(rows, pf1bit);
    EXPECT_EQ(PictureOf(Smear1BitHorz(bilevel, 4)), PictureOf(*Smear(bilevel, 4)));
    EXPECT_EQ(ErrorOf([&] { Smear1BitHorz(ImageOf(rows, pf8bit), 4); }),
              "This operation requires 1 bit per pixel bitmap !");
    EXPECT_EQ(ErrorOf([&] { Smear4Bit(bilevel, 4); }), "This operation requires 4 bit per pixel bitmap !");
    EXPECT_EQ(ErrorOf([&] { Smear8Bit(bilevel, 4); }), "This operation requires 8 bit per pixel bitmap !");
    EXPECT_EQ(ErrorOf([&] { Smear24Bit(bilevel, 4); }), "This operation requires 24 bit per pixel bitmap !");
    TDIB grey = ImageOf(rows, pf8bit);
    EXPECT_EQ(ErrorOf([&] { Smear1BitVert(grey, 4); }), "This operation requires 1 bit per pixel bitmap !");

    TDIB columns = ImageOf({"##", "..", "#.", ".#"});
    // The vertical form works in place. Distance 2 closes the gap of one row in the first column
    // but not the gap of two in the second.
    Smear1BitVert(columns, 2);
    EXPECT_EQ(PictureOf(columns), (Picture{"##", "#.", "#.", ".#"}));
}

TEST(Voronoi, EqualsASearchOfTheWindow) {
    const std::vector<TPoint> marks{{3, 4}, {20, 9}, {29, 19}, {8, 16}};
    TDIB page = Sheet(30, 20);
    for (const TPoint mark : marks) Ink(page, {{mark.X, mark.Y, mark.X, mark.Y}});
    for (const int reach : {0, 2, 7, 400}) {
        const TDIB expected = ImageOf(30, 20, pf8bit, [&](int x, int y) {
            double nearest = 255;
            for (const TPoint mark : marks) {
                // The window is a square, so the distance kept may exceed the reach: with reach 2,
                // a mark two columns and two rows away gives 2.83, stored as 3. Without a mark in
                // the window the value stays 255.
                if (std::max(std::abs(x - mark.X), std::abs(y - mark.Y)) > reach) continue;
                nearest = std::min(nearest, std::hypot(x - mark.X, y - mark.Y));
            }
            return static_cast<int>(std::lround(nearest));
        });
        EXPECT_EQ(ValuesOf(Voronoi(page, reach, -1)), ValuesOf(expected)) << reach;
    }
}

TEST(Codelines, AreTheFullestBands) {
    const TDIB cheque = Sheet(200, 100, {{20, 10, 119, 19}, {20, 50, 129, 79}, {12, 12, 12, 12}});
    const TRect zone = cheque.ImageRect();
    // The band at row 50 has 110 ink pixels in a row and the one at row 10 has 100. FindCodeline
    // takes the fuller one at its topmost position, whereas FindCodeline2 settles on the upper
    // band.
    EXPECT_EQ(FindCodeline(cheque, zone, 10, true), (TRect{0, 50, 199, 60}));
    EXPECT_EQ(FindCodeline2(cheque, zone, 10, true), (TRect{0, 10, 199, 20}));
    // With a width of 100 given, the result also starts at column 20; the lone pixel at column 12
    // does not draw it to the left.
    EXPECT_EQ(FindCodelineEx(cheque, {0, 0, 199, 40}, 10, 100, true), (TRect{20, 10, 120, 20}));
    // The lower band reaches only the last row of this zone, and the zone itself comes back.
    EXPECT_EQ(FindCodeline(cheque, {0, 30, 199, 50}, 10, true), (TRect{0, 30, 199, 50}));

    const TDIB passport = Sheet(50, 70, {{0, 5, 49, 14}, {0, 23, 49, 32}, {0, 41, 49, 50}});
    TBlobList lines;
    FindCodelines(passport, passport.ImageRect(), 10, 5, 3, true, lines);
    // This call appends to the three lines already found; a count of 0 yields the zone itself.
    FindCodelines(passport, passport.ImageRect(), 10, 5, 0, true, lines);
    EXPECT_EQ(RectsOf(lines), (Rects{{0, 5, 49, 15}, {0, 23, 49, 33}, {0, 41, 49, 51}, passport.ImageRect()}));
    EXPECT_THROW(FindCodelines(passport, passport.ImageRect(), 10, 5, 1, true, lines), EQuorvaleException);
}

TEST(Binding, BorderPathsBridgeShortGaps) {
    const TDIB page = Sheet(4, 100, {{0, 0, 1, 39}, {0, 42, 0, 71}, {1, 44, 1, 73}, {2, 0, 2, 99}});
    // The first column has a gap of 2 rows, which 3 bridges, so its path runs on to 72. The gap of
    // 4 in the second column stops the path at 40; the limit of -10 below bridges that one too.
    EXPECT_EQ(GetBlackBorderPathTop(page, page.ImageRect(), 3), (std::vector{72, 40, 100, 0}));
    EXPECT_EQ(GetBlackBorderPathTop(page, page.ImageRect(), -10), (std::vector{72, 74, 100, 0}));
    // The path from the bottom gives the last row without ink: -1 for a full column, and 99 where
    // the bottom row is already white.
    EXPECT_EQ(GetBlackBorderPathBottom(page, page.ImageRect(), 3), (std::vector{99, 99, -1, 99}));
}

TEST(Binding, EachKindOfEvidenceFindsTheGutter) {
    for (const TPixelFormat format : {pf1bit, pf24bit}) {
        TDIB book = Sheet(900, 700, {{0, 0, 899, 19}, {0, 680, 899, 699}}, format);
        const TRect area{50, 0, 849, 699};
        // With plain borders there is no valley to go by, and the result is the middle of the
        // area, (50 + 849) / 2 = 449.
        EXPECT_EQ(FindBindingByValleys(book, area, 0), (Binding{449, 449}));
        EXPECT_FALSE(FindBindingByLine(book, area));
        EXPECT_FALSE(FindBindingByLineOld(book, area));

        // The text goes on a copy because the steps below need the book without it. Its white gap
        // runs from column 460 to 540, with its middle at 500.
        TDIB text = Duplicate(book);
        Ink(text, {{0, 20, 459, 679}, {541, 20, 899, 679}});
        EXPECT_EQ(FindBindingByText(text, area), (Binding{500, 500}));

        // Small bumps on both borders at columns 499 to 501 are enough to move the result from the
        // middle of the area to 500.
        Ink(book, {{499, 20, 501, 40}, {499, 660, 501, 679}});
        EXPECT_EQ(FindBindingByValleys(book, area, 0), (Binding{500, 500}));

        for (int x = 499; x <= 501; ++x) DrawLine(book, x, 0, x + 24, 699, book.GetBlackValue());
        for (const auto& found : {FindBindingByLine(book, area), FindBindingByLineOld(book, area)}) {
            ASSERT_TRUE(found);
            EXPECT_NEAR(found->TopX, 500, 3);
            EXPECT_NEAR(found->BottomX, 524, 3);
        }
    }
}

TEST(Pieces, AreFoundOnABlackBed) {
    const Rects photos{{20, 20, 199, 149}, {240, 30, 379, 159}, {50, 200, 349, 329}};
    TDIB scan = Sheet(400, 360, photos);
    // Inverting turns the inked rectangles into white photos on a black bed.
    Invert(scan);
    TBlobList pieces;
    FindMultipleImagesOverBlackBackgroundUsingProjections(scan, pieces, -1, 100, 100);
    EXPECT_EQ(RectsOf(pieces), photos);
    pieces.Clear();
    FindMultipleImagesOverBlackBackgroundUsingBlobs(scan, pieces, 100, 100);
    EXPECT_THAT(RectsOf(pieces), ::testing::UnorderedElementsAreArray(photos));
}

}  // namespace
}  // namespace quorio::testing
