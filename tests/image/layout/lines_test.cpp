/*
 * Checks line detection, run finding and line removal on small drawn pages whose ink is known to
 * the pixel. The tests draw rectangles with Sheet, both corners included, and compare the
 * resulting boxes or the whole picture exactly. Removal changes the page in place, so its tests
 * draw a fresh page for each call and compare it with a second one drawn as the result should
 * look. Several lengths, gaps and ratios sit right at a limit, so moving one coordinate can change
 * which case is tested.
 */
#include <functional>

#include "image/layout/boxes.h"
#include "image/layout/line_detector.h"
#include "image/layout/line_removal.h"
#include "sheets.h"
#include "support/failures.h"

namespace quorio::testing {
namespace {

TEST(LineDetector, MeasuresLongThinLinesAndDropsTheRest) {
    // Only the first two rectangles can pass. The third is 110 by 40, a ratio of 2.75 where 10 is
    // needed, and the last is 71 long where 100 is needed.
    const TDIB page =
        Sheet(300, 300, {{10, 20, 109, 22}, {200, 100, 202, 299}, {10, 100, 119, 139}, {10, 200, 80, 200}});
    TLineDetector detector{.Settings = {.MinLen = 100, .MaxSkew = 2, .MinRatio = 10}};
    detector.Execute(page);

    ASSERT_EQ(detector.HorzLines.size(), 1U);
    const TLine& line = detector.HorzLines[0];
    EXPECT_EQ(line.BoundBox, (TRect{10, 20, 109, 22}));
    EXPECT_EQ(line.Start, (TPoint{10, 22}));
    EXPECT_EQ(line.Length, 100);
    EXPECT_EQ(line.AverageThickness, 3);
    EXPECT_DOUBLE_EQ(line.Ratio(), 100.0 / 3);
    // One entry for each of the 100 columns, holding the top and bottom row of the ink there.
    EXPECT_EQ(line.GetStartStopPoints(), std::vector<TPoint>(100, {20, 22}));
    ASSERT_EQ(detector.VertLines.size(), 1U);
    // The ink goes down to row 299, the last of the sheet, but the line is measured to 298, hence
    // a length of 199.
    EXPECT_EQ(detector.VertLines[0].BoundBox, (TRect{200, 100, 202, 298}));
    EXPECT_DOUBLE_EQ(detector.VertLines[0].Ratio(), 199.0 / 3);
    detector.Clear();
    EXPECT_TRUE(detector.HorzLines.empty());
    EXPECT_TRUE(detector.VertLines.empty());
}

TEST(LineDetector, BridgesGapsAndFollowsASkew) {
    const LineDetectorSettings settings{.MinLen = 100, .MaxDisconnectivity = 30, .MaxSkew = 2};
    TLineList lines = DetectLines(Sheet(300, 9, {{0, 4, 99, 4}, {120, 4, 219, 4}}), Axis::Horizontal, settings);
    ASSERT_EQ(lines.size(), 1U);
    // Columns 100 to 119 are blank, which is within the 30 allowed. The last value matches the
    // step over the gap, 120 - 99 = 21.
    EXPECT_EQ(lines[0].Segments, (std::vector<TSegment>{{4, 0, 219, 21}}));

    // The steps are no lines by themselves, and the last is too short to count at all.
    lines = DetectLines(Sheet(300, 9, {{0, 1, 59, 1}, {60, 2, 119, 2}, {149, 3, 199, 3}, {229, 4, 240, 4}}),
                        Axis::Horizontal, settings);
    // The steps are 60, 60 and 51 long, so none reaches 100 alone. The third starts at 149,
    // exactly 30 past 119, and still joins; the piece at 229 is just as near but only 12 long, so
    // the line ends at 199.
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].BoundBox, (TRect{0, 1, 199, 3}));
}

TEST(LineDetector, JoinsPiecesThatManyOthersLieBetween) {
    TDIB page = Sheet(1000, 400, {{0, 200, 59, 200}, {60, 200, 99, 201}, {140, 202, 239, 202}});
    // These hundred pieces are 31 long and too far from each other and from the line to join
    // anything. The real line has to be chained past them, over a step of 41 columns from 99 to
    // 140.
    for (int y = 0; y < 400; y += 8) Ink(page, {{500, y, 530, y + 1}, {700, y, 730, y}});
    const TLineList lines =
        DetectLines(page, Axis::Horizontal, {.MinLen = 200, .MaxDisconnectivity = 45, .MaxSkew = 2});
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].BoundBox, (TRect{0, 200, 239, 202}));
}

TEST(RuledLines, RunsBridgeOnlySoManyBreaks) {
    TBlobList runs;
    TDIB page = Sheet(120, 3, {{0, 0, 49, 0}, {52, 0, 99, 0}, {0, 1, 49, 1}, {53, 1, 99, 1}, {76, 2, 119, 2}});
    EXPECT_EQ(FindHLines(page, 45, 2, runs), 3);
    // Row 0 has two white pixels, as many as allowed, and stays whole. Row 1 has three, so its run
    // is closed at 53 and the next starts at 55, which leaves exactly the 45 pixels required. Row
    // 2 has 44 and is dropped.
    EXPECT_EQ(RectsOf(runs), (Rects{{0, 0, 99, 0}, {0, 1, 53, 1}, {55, 1, 99, 1}}));

    runs.Clear();
    FindVLines(Sheet(2, 200, {{1, 0, 1, 99}, {1, 101, 1, 199}}), 10, 0, runs);
    EXPECT_EQ(RectsOf(runs), (Rects{{1, 0, 1, 199}})) << "one break in 64 pixels is free";
}

TEST(RuledLines, RunsAreStackedAndFilteredByRatio) {
    TBlobList lines;
    // The list is not emptied first: this line takes part in the stacking and merges with the ink
    // on row 40.
    lines.Add(0, 39, 199, 39);
    const TDIB page = Sheet(200, 50, {{0, 0, 49, 5}, {100, 0, 159, 5}, {100, 7, 159, 7}, {20, 40, 90, 40}});
    FindUniqueHLines(page, {20, 0, 10}, lines);
    // The block at the left is 50 by 6, a ratio of 8.3, and is dropped, while the one at 100 is 60
    // by 6 and just meets 10. Blank row 6 keeps the line on row 7 apart.
    EXPECT_EQ(RectsOf(lines), (Rects{{0, 39, 199, 40}, {100, 0, 159, 5}, {100, 7, 159, 7}}));

    lines.Clear();
    // The rows hold 127, 128, 129 and 130. Without explicit bounds the first two count as ink;
    // with 128 and 129 given below, both bounds are included.
    const TDIB gray = ImageOf(30, 4, pf8bit, [](int, int y) { return 127 + y; });
    FindUniqueGrayHLines(gray, 20, 0, lines);
    EXPECT_EQ(RectsOf(lines), (Rects{{0, 0, 29, 1}}));
    EXPECT_THROW(FindHLines(gray, 1, 0, lines), Exception);

    lines.Clear();
    EXPECT_EQ(FindGrayHLines(gray, 20, 0, lines, 128, 129), 2);
    EXPECT_EQ(RectsOf(lines), (Rects{{0, 1, 29, 1}, {0, 2, 29, 2}}));
}

TEST(LineRemoval, RepairsTheTextAroundALine) {
    // The stroke crosses the line on rows 10 to 12, the bump stands two pixels high on its upper
    // edge, and the fringe is a single pixel under it. With both repairs the stroke is rejoined
    // and the fringe goes; with none the stroke stays cut and the fringe remains. The bump
    // survives either way.
    const TRect stroke{30, 5, 31, 17};
    const TRect bump{60, 8, 60, 9};
    const TRect fringe{80, 13, 80, 13};
    const Rects drawn{{0, 10, 149, 12}, stroke, bump, fringe};
    const auto removed = [&](auto remove, LineRepairs repairs) {
        TDIB page = Sheet(160, 24, drawn);
        EXPECT_EQ(remove(page, {100, 0, 10}, repairs), 1);
        return PictureOf(page);
    };
    for (const auto remove : {RemoveHLinesOld, RemoveHLines}) {
        EXPECT_EQ(removed(remove, {true, true}), PictureOf(Sheet(160, 24, {stroke, bump})));
        EXPECT_EQ(removed(remove, {}), PictureOf(Sheet(160, 24, {{30, 5, 31, 9}, {30, 13, 31, 17}, bump, fringe})));
    }

    // The same page on its side, for the vertical lines.
    const auto across = [](Rects rects) {
        // Swaps the axes of each rectangle. The parameter is a copy, so `drawn` keeps its upright
        // form.
        for (TRect& rect : rects) rect = {rect.Top, rect.Left, rect.Bottom, rect.Right};
        return rects;
    };
    const auto removedAcross = [&](auto remove, LineRepairs repairs) {
        TDIB page = Sheet(24, 160, across(drawn));
        EXPECT_EQ(remove(page, {100, 0, 10}, repairs), 1);
        return PictureOf(page);
    };
    for (const auto remove : {RemoveVLinesOld, RemoveVLines}) {
        EXPECT_EQ(removedAcross(remove, {true, true}), PictureOf(Sheet(24, 160, across({stroke, bump}))));
        EXPECT_EQ(removedAcross(remove, {}),
                  PictureOf(Sheet(24, 160, across({{30, 5, 31, 9}, {30, 13, 31, 17}, bump, fringe}))));
    }
}

TEST(LineRemoval, ALineThatReachesOutsideChangesNothing) {
    const Rects ink{{0, 10, 39, 12}, {10, 0, 12, 29}, {0, 0, 39, 1}, {38, 0, 39, 29}};
    const LineRepairs all{.CleanBorder = true, .ReconnectChars = true};
    // Of the four sides only Right leaves the 40 by 30 sheet, at column 40. Erasing side by side
    // before checking them all could leave the page half changed, which the picture comparison
    // would show.
    const TRectBoxItem box{.Top = {0, 0, 39, 1},
                           .Left = {10, 0, 12, 29},
                           .Right = {38, 0, 40, 29},
                           .Bottom = {0, 28, 39, 29},
                           .Area = {0, 0, 40, 29}};
    const std::pair<const char*, std::function<void(TDIB&)>> erasers[] = {
        {"past the right",
         [&](TDIB& page) {
             EraseLine(page, Axis::Horizontal, {0, 10, 40, 12}, all);
         }},
        {"above the top",
         [&](TDIB& page) {
             EraseLine(page, Axis::Vertical, {10, -1, 12, 29}, all);
         }},
        {"reversed",
         [&](TDIB& page) {
             EraseLine(page, Axis::Horizontal, {45, 12, 0, 10}, {});
         }},
        {"repairs",
         [&](TDIB& page) {
             RepairAroundLine(page, Axis::Horizontal, {0, 10, 40, 12}, all);
         }},
        {"a box's last side", [&](TDIB& page) { EraseBox(page, box, true); }},
    };
    for (const auto& [name, eraser] : erasers) {
        SCOPED_TRACE(name);
        // Gives the lambda an ordinary reference to capture, since a structured binding cannot be
        // captured before C++20.
        const std::function<void(TDIB&)>& erase = eraser;
        TDIB page = Sheet(40, 30, ink);
        EXPECT_EQ(ErrorOf([&] { erase(page); }), "Invalid rect !");
        EXPECT_EQ(PictureOf(page), PictureOf(Sheet(40, 30, ink)));
    }
}

TEST(LineRemoval, TakesBothDirectionsAndPaintsPaperAtAnyDepth) {
    TDIB box = Sheet(200, 200, Frame({10, 10, 180, 180}, 2));
    EXPECT_EQ(RemoveLines(box, {100, 0, 10}, {100, 0, 10}, {}), 4);
    EXPECT_EQ(PictureOf(box), PictureOf(Sheet(200, 200)));

    for (const auto& [format, paper] : {std::pair{pf4bit, 13}, {pf8bit, 200}, {pf24bit, 0xC8C8C8}}) {
        const int value = paper;
        // The bar fills columns 20 and 21 down to row 189. It must be replaced by the surrounding
        // paper value, which is not white here.
        TDIB page = ImageOf(40, 200, format, [&](int x, int y) { return x / 2 == 10 && y < 190 ? 0 : value; });
        EXPECT_EQ(RemoveVLines(page, {100, 0, 0}, {}), 1);
        EXPECT_EQ(ValuesOf(page), ValuesOf(ImageOf(40, 200, format, [&](int, int) { return value; })));
    }
}

}  // namespace
}  // namespace quorio::testing
