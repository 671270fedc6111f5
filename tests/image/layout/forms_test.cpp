/*
 * Draws forms from frames, lines and writing, lets the finders and removers work on them, and
 * compares the remaining picture with a sheet that holds only what should be left. The subjects
 * are plain boxes, highlighted areas, combs with separators, character fields and rows of boxes.
 * Most expectations turn on one or two pixels of line width or distance, so a change to the drawn
 * coordinates has to be carried through to the expected rectangles.
 */
#include "image/layout/box_grid.h"
#include "image/layout/char_cells.h"
#include "image/layout/char_field.h"
#include "image/layout/combs.h"
#include "image/layout/highlights.h"
#include "sheets.h"

namespace quorio::testing {
namespace {

constexpr FormLineSearch kSearch{.MinHLen = 60, .MinVLen = 25};

/// Ten cells of 40 between the centres of the sides.
TDIB CombBox(const Rects& writing) {
    TDIB field = Sheet(440, 80, writing);
    Ink(field, Frame({19, 10, 421, 69}, 3));
    // Nine separators, from columns 59 to 381, stand between the sides; their centres, like those
    // of the sides at 20 and 420, are 40 apart.
    for (int x = 59; x < 400; x += 40) Ink(field, {{x, 10, x + 2, 69}});
    return field;
}

TEST(Boxes, AGridIsOneFrameButNineBlocks) {
    TDIB form = Sheet(200, 200, Frame({10, 10, 189, 189}, 2));
    Ink(form, {{10, 100, 189, 101}, {100, 10, 101, 189}});
    TRectBoxList boxes;
    ASSERT_EQ(FindRects(form, kSearch, boxes), 1);
    EXPECT_EQ(boxes.GetRectBox(0).Area, (TRect{10, 10, 189, 189}));
    EXPECT_EQ(boxes.GetRectBox(0).Right, (TRect{188, 10, 189, 189}));

    TBlobList horizontal;
    TBlobList vertical;
    // Two rows and two columns of cells form nine rectangles: four cells, two full rows, two full
    // columns and the whole.
    ASSERT_EQ(FindFormRectsAndLines(form, kSearch, boxes, horizontal, vertical), 9);
    EXPECT_EQ(boxes.GetRectBox(1).Area, (TRect{10, 10, 101, 101}));

    RemoveRects(form, kSearch, false);
    // Only the outer frame goes. The inner lines lose the two pixels at each end where they ran
    // through it.
    EXPECT_EQ(PictureOf(form), PictureOf(Sheet(200, 200, {{12, 100, 187, 101}, {100, 12, 101, 187}})));
}

TEST(Highlights, AreFoundAndRepainted) {
    TDIB page = Sheet(60, 30, {}, pf24bit);
    FillRect(page, {5, 5, 20, 10}, 0x00F0FF);
    // This colour is 5 off in green and in blue, and the rectangle touches the first one. A
    // tolerance of 5 therefore merges both into one area, while the tolerance of 4 used for
    // repainting leaves this one alone.
    FillRect(page, {21, 8, 30, 15}, 0x05F5FF);
    TBlobList areas;
    FindHighLightedRects(page, Rgb(255, 240, 0), 5, areas);
    EXPECT_EQ(RectsOf(areas), (Rects{{5, 5, 30, 15}}));

    ChangeColorInRects(page, {10, -5, 900, 900}, Rgb(255, 240, 0), 4, Rgb(1, 2, 3));
    // The area to repaint starts at column 10, so column 9 keeps its colour; the parts of the area
    // outside the page do no harm.
    EXPECT_EQ(page.GetPixelValue(9, 5), 0x00F0FF);
    EXPECT_EQ(page.GetPixelValue(10, 5), 0x030201);
    EXPECT_EQ(page.GetPixelValue(21, 8), 0x05F5FF);
}

TEST(Highlights, InvertedBlocksHaveTheirExactEdges) {
    TBlobList blocks;
    FindInvertedTextRects(Sheet(600, 400, {{95, 65, 444, 204}, {500, 300, 540, 340}}), 100, 50, blocks);
    // The second block is 41 pixels wide and high, below the minimum of 100 by 50.
    EXPECT_EQ(RectsOf(blocks), (Rects{{95, 65, 444, 204}}));
}

TEST(Combs, OnlySeparatorsOnThePitchGo) {
    TRectBoxList boxes;
    TBlobList separators;
    EXPECT_EQ(FindCharRects(CombBox({}), kSearch, boxes, separators), 1);
    EXPECT_EQ(separators.Count(), 9);

    const TRect one{200, 13, 202, 66};
    // The stroke at 200 to 202 lies midway between the separators at 179 and 219. With ten
    // characters it is off the pitch and stays; with 0 there is no pitch to check against, and it
    // goes as well.
    for (const auto& [characters, left] : {std::pair{10, Rects{one}}, {0, {}}}) {
        TDIB field = CombBox({one});
        RemoveCharRects(field, kSearch, characters, false);
        EXPECT_EQ(PictureOf(field), PictureOf(Sheet(440, 80, left)));
    }
    TDIB field = CombBox({});
    // Five thousand characters in 400 pixels make a pitch far below one pixel, which must not
    // throw.
    EXPECT_NO_THROW(RemoveCharRects(field, kSearch, 5000, false));
}

TEST(Combs, TicksStandOnOrAboveTheBaseline) {
    const auto comb = [](int tickBottom) {
        // Ticks stand every 40 columns from 20 to 220, and one more at 80 lies off that pitch, so
        // it has to survive the removal.
        TDIB field = Sheet(240, 80, {{20, 60, 220, 61}, {80, tickBottom - 30, 80, tickBottom}});
        for (int x = 20; x <= 220; x += 40) Ink(field, {{x, tickBottom - 30, x, tickBottom}});
        return field;
    };
    TDIB field = comb(59);
    RemoveCharSeparators(field, kSearch, 5);
    EXPECT_EQ(PictureOf(field), PictureOf(Sheet(240, 80, {{80, 29, 80, 59}})));

    // Ticks that end at row 51 leave 8 white rows above the baseline at 60 and still count. Those
    // that end at row 50 leave 9, and the field stays as it was.
    field = comb(51);
    RemoveDistCharSeparators(field, kSearch, 5, 0);
    EXPECT_EQ(PictureOf(field), PictureOf(Sheet(240, 80, {{80, 21, 80, 51}})));
    field = comb(50);
    RemoveDistCharSeparators(field, kSearch, 5, 0);
    EXPECT_EQ(PictureOf(field), PictureOf(comb(50)));

    TBlobList baselines;
    TBlobList ticks;
    EXPECT_EQ(FindDiscCharSeparators(Sheet(240, 9, {{0, 4, 99, 5}, {120, 4, 219, 5}}), kSearch, baselines, ticks, 0),
              1);
}

TEST(CharField, IsErasedOnlyAsThickAsItsLines) {
    // The line widths are given once and left out once, and both must erase the same pixels.
    for (const CharField known : {CharField{10, 3, 3}, CharField{.Cells = 10}}) {
        TDIB field = CombBox({{30, 30, 90, 32}});
        TBlobList cells;
        RemoveCharBoxesNew(field, known, &cells);
        ASSERT_EQ(cells.Count(), 10);
        EXPECT_EQ(cells.GetItem(1).Rect, (TRect{59, 11, 98, 66}));
        // The writing crosses the separator at columns 59 to 61 and loses only columns 57 to 61.
        EXPECT_EQ(PictureOf(field), PictureOf(Sheet(440, 80, {{30, 30, 56, 32}, {62, 30, 90, 32}})));
    }
}

TEST(CharField, CountsItsCellsWhenNotTold) {
    TDIB field = CombBox({});
    field.SetXResolution(100);
    TBlobList cells;
    RemoveCharBoxesNew(field, {}, &cells);
    EXPECT_EQ(cells.Count(), 10);

    TDIB blank = Sheet(100, 40);
    // Without a cell count and without lines to count from, the call fails.
    EXPECT_THROW(RemoveCharBoxesNew(blank, {}), EQuorvaleException);
}

TEST(BoxGrid, FollowsADriftAndKeepsTheWriting) {
    const TRect writing{50, 25, 60, 40};
    TDIB field = Sheet(200, 70, {writing});
    Rects insides;
    // The boxes start 33, 34 and 33 columns apart, which leaves 3, 4 and 3 columns between insides
    // 30 wide. That fits the series below, with widths of 28 to 32 and gaps of 2 to 4.
    for (const int left : {10, 43, 77, 110}) {
        insides.push_back({left, 12, left + 29, 51});
        Ink(field, Frame({left - 1, 11, left + 30, 52}, 1));
    }
    TBlobList boxes;
    const BoxSeries columns{4, 28, 32, 2, 4};
    const TDIB content = IpotizzaCaselle(field, columns, {1, 38, 42, 3, 3}, &boxes);
    EXPECT_EQ(RectsOf(boxes), insides);
    EXPECT_EQ(PictureOf(content), PictureOf(Sheet(200, 70, {writing})));

    // No row of boxes 90 to 95 high fits into a sheet of 70 rows, so the field comes back
    // unchanged.
    EXPECT_EQ(PictureOf(IpotizzaCaselle(field, columns, {1, 90, 95, 3, 3}, nullptr, 2)), PictureOf(field));
}

TEST(CharCells, ARowOfFewBoxesIsNotCutIntoMany) {
    const Rects writing{{40, 40, 50, 60}, {150, 40, 160, 60}};
    TDIB form = Sheet(240, 110, writing);
    for (const int left : {20, 80, 140}) Ink(form, Frame({left, 10, left + 59, 89}, 4));
    TBlobList cells;
    RemoveDistCharRects(form, 0, 40, false, &cells);
    // The boxes are 60 wide with sides of 4, so the first inside runs from 20 + 4 = 24 to 79 - 4 =
    // 75.
    EXPECT_EQ(RectsOf(cells), (Rects{{24, 14, 75, 85}, {84, 14, 135, 85}, {144, 14, 195, 85}}));
    EXPECT_EQ(PictureOf(form), PictureOf(Sheet(240, 110, writing)));

    // Two to five boxes can never show the share of boundaries that more would; they are tried once more cells fail.
    // Boxes side by side meet in lines of twice the width; a grid's inner lines are as wide as its outer ones, and
    // a boundary is found only in their middle.
    for (const bool isGrid : {false, true}) {
        for (const int side : {2, 4, 7}) {
            for (const int boxes : {2, 3, 5, 8, 12}) {
                for (const int narrowest : {0, 14}) {
                    Rects letters;
                    for (int x = 40; x < 60 * boxes; x += 60) {
                        letters.insert(letters.end(), {{x, 35, x + 15, 37}, {x + 6, 38, x + 8, 65}});  // a T
                    }
                    TDIB row = Sheet(60 * boxes + 40, 110, letters);
                    // The frame extends `side` pixels past the last box, so that its right side
                    // keeps the pitch of 60 set by the inner lines.
                    if (isGrid) Ink(row, Frame({20, 10, 19 + 60 * boxes + side, 89}, side));
                    // In a grid the frame has already drawn the first boundary, so the inner lines
                    // start with box 1.
                    for (int box = isGrid ? 1 : 0; box < boxes; ++box) {
                        const int left = 20 + 60 * box;
                        Ink(row,
                            isGrid ? Rects{{left, 10, left + side - 1, 89}} : Frame({left, 10, left + 59, 89}, side));
                    }
                    cells.Clear();
                    RemoveDistCharRects(row, narrowest, 40, false, &cells);
                    const std::string what = std::to_string(boxes) + (isGrid ? " boxes of a grid" : " boxes") +
                                             " with sides of " + std::to_string(side) + ", narrowest " +
                                             std::to_string(narrowest);
                    EXPECT_EQ(cells.Count(), boxes) << what;
                    // The writing stays, but for what touches the edges of the insides.
                    const Picture kept = PictureOf(row);
                    const Picture writing = PictureOf(Sheet(60 * boxes + 40, 110, letters));
                    int written = 0;
                    int lost = 0;
                    for (size_t y = 0; y < kept.size(); ++y) {
                        for (size_t x = 0; x < kept[y].size(); ++x) {
                            written += writing[y][x] == '#';
                            // Only writing that disappeared is counted; leftovers of the boxes do
                            // not enter into it.
                            lost += writing[y][x] == '#' && kept[y][x] != '#';
                        }
                    }
                    // A letter has 16 * 3 + 3 * 28 = 132 pixels, so on average up to 22 of them
                    // may be lost.
                    EXPECT_LE(lost, written / 6) << what;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorio::testing
