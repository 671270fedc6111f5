/*
 * Compares drawing, searching and scrambling routines with small pictures in which '#' is black
 * and '.' is white. ExpectDrawn repeats a drawing in five pixel formats, so one expected picture
 * covers them all. Where a picture would be too large to write down, the result is held against a
 * slower or independent method: a plain search for the flood fill, a drawn line for the inverted
 * one. The remaining tests check point lists, ink positions, the random sequence behind the strip
 * order, and kernel presets.
 */
#include "image/core/drawing.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "image/core/ink_search.h"
#include "image/core/kernel.h"
#include "image/core/line_walk.h"
#include "image/core/pseudo_random.h"
#include "image/core/scramble.h"
#include "image/core/whole_image.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using testing::Picture;
using testing::PictureOf;
using testing::ValuesOf;

// Each format gets a fresh image of the start picture. Drawings pass colour 0, which is black in
// all five formats.
template <class Draw>
void ExpectDrawn(Draw draw, const Picture& expected, const Picture& start = Picture(3, ".....")) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf16bit, pf24bit, pf32bit}) {
        TDIB image = ImageOf(start, format);
        draw(image);
        EXPECT_EQ(PictureOf(image), expected) << image.BitCount() << " bits";
    }
}

TEST(Drawing, ShapesAreCutToTheImage) {
    // The slope is 1/2, so odd columns fall halfway between rows: column 1 (0.5) lands in row 0
    // and column 3 (1.5) in row 2.
    ExpectDrawn([](TDIB& image) { DrawLine(image, 8, 4, 0, 0, 0); }, {"##...", "..#..", "...##"});
    // Edges may come in either order and both belong to the rectangle: this one covers columns
    // from 3 on and rows up to 1, even with extreme coordinates.
    ExpectDrawn([](TDIB& image) { FillRect(image, {INT32_MAX, 1, 3, INT32_MIN}, 0); }, {"...##", "...##", "....."});
    // The bottom edge, row 7, lies outside, so only the top and the two sides appear; the cut must
    // not draw a false edge in row 2.
    ExpectDrawn([](TDIB& image) { DrawRect(image, {1, 0, 3, 7}, 0); }, {".###.", ".#.#.", ".#.#."});
    ExpectDrawn([](TDIB& image) { InvertRect(image, {-3, 2, 1, 1}); }, {".....", "##...", "##..."});
    ExpectDrawn([](TDIB& image) { DrawEllipse(image, {2, 0}, 2, 2, 0, 0); }, {"#...#", "##.##", ".###."});
    ExpectDrawn([](TDIB& image) { FillEllipse(image, {2, 0}, 2, 2, 0.1, 0); }, {"#####", "#####", ".###."});
    // With both radii 0 not even the centre is painted.
    ExpectDrawn([](TDIB& image) { FillEllipse(image, {2, 0}, 0, 0, 0, 0); }, Picture(3, "....."));
    ExpectDrawn(
        [](TDIB& image) {
            // The first list has one count per row, the second one per column: 5 fills row 2, and
            // 2 gives the bar in column 3.
            DrawHisto(image, std::vector{0, 0, 5}, std::vector{0, 0, 0, 2, 0});
        },
        {"...#.", "...#.", "#####"});
    ExpectDrawn([](TDIB& image) { AddBorder(image, 1, 0); }, {"####", "#.##", "####"}, {".#"});
    TBlobList blobs;
    blobs.Add(0, 0, 2, 2);
    blobs.Add(4, 1, 3, 9);  // edges in either order; its bottom edge lies below the image
    ExpectDrawn([&](TDIB& image) { DrawRectList(image, blobs, 0); }, {"###..", "#.###", "#####"});
}

TEST(Drawing, InvertingALineFlipsThePixelsThatDrawingItWouldPaint) {
    const Picture start = {"#.#.#.#", "..##..#", "#######"};
    for (const auto& [from, to] : {std::pair<TPoint, TPoint>{{0, 0}, {6, 2}}, {{6, 0}, {0, 1}}, {{3, 2}, {3, 0}}}) {
        // The line is drawn on blank paper first, and its black pixels tell which pixels of the
        // start picture have to flip. A pixel inverted twice would fall back to its old value and
        // show up here.
        TDIB drawn = ImageOf(Picture(3, "......."));
        DrawLine(drawn, from.X, from.Y, to.X, to.Y, drawn.GetBlackValue());
        Picture expected = start;
        const Picture line = PictureOf(drawn);
        for (size_t y = 0; y < start.size(); ++y) {
            for (size_t x = 0; x < start[y].size(); ++x) {
                if (line[y][x] == '#') expected[y][x] = start[y][x] == '#' ? '.' : '#';
            }
        }
        ExpectDrawn([&, from = from, to = to](TDIB& image) { InvertLine(image, from.X, from.Y, to.X, to.Y); }, expected,
                    start);
    }
    // A value v becomes the number of colours - 1 - v: its complement in the colour table.
    for (const auto& [format, before, after] :
         {std::tuple{pf8bit, std::vector{0, 10, 200, 255}, std::vector{255, 245, 55, 0}},
          std::tuple{pf4bit, std::vector{0, 3, 9, 15}, std::vector{15, 12, 6, 0}}}) {
        TDIB row = testing::RowOf(before, format);
        InvertLine(row, 0, 0, 3, 0);
        EXPECT_EQ(ValuesOf(row), std::vector<std::vector<int>>{after}) << row.BitCount();
    }
}

TEST(Drawing, FloodFillTurnsCornersButNotDiagonals) {
    ExpectDrawn(
        [](TDIB& image) {
            // The fill goes down column 0, under the wall in column 1 and up column 2 to (3, 0);
            // the white pixels on the right stay cut off.
            FloodFill(image, {0, 0}, 0);
        },
        {"#####.", "#####.", "####.."}, {".#..#.", ".#.##.", "...#.."});
    // A value of -1, all 32 bits set, must be matched like any other.
    TDIB opaque = ImageOf(2, 1, pf32bit, [](int, int) { return -1; });
    FloodFill(opaque, {1, 0}, 5);
    EXPECT_EQ(opaque.GetPixelValue(0, 0), 5);
    TDIB white = ImageOf({".."});
    FloodFill(white, {0, 0}, 255);  // must end, although 255 is not the seed's value
    EXPECT_THAT(PictureOf(white), ElementsAre(".."));
}

/// The 4-connected area of the seed's value, found the slow way.
std::vector<std::vector<int>> PlainlyFlooded(const TDIB& image, TPoint seed, int color) {
    std::vector<std::vector<int>> values = ValuesOf(image);
    const int old = values[seed.Y][seed.X];
    for (std::vector<TPoint> open{seed}; !open.empty();) {
        const auto [x, y] = open.back();
        open.pop_back();
        // Neighbours are pushed unchecked, so the bounds have to be tested before the value is
        // looked up.
        if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height() || values[y][x] != old) continue;
        // The new colour also marks the pixel as visited, so `color` must differ from the old
        // value or the search never ends.
        values[y][x] = color;
        open.insert(open.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
    }
    return values;
}

TEST(Drawing, FloodFillAgreesWithAPlainSearch) {
    const auto fewValues = [](int x, int y) { return (x * 7 + y * 13 + x * y) % 5 < 3 ? -1 : 5; };
    for (const TPixelFormat format : {pf1bit, pf8bit, pf32bit}) {
        const TDIB start = format == pf1bit ? testing::RandomImage(37, 13, format) : ImageOf(37, 13, format, fewValues);
        for (const TPoint seed : {TPoint{0, 0}, {36, 12}, {17, 6}, {3, 11}}) {
            // The plain search needs a colour unlike the seed's: the other value in 1 bit, and 9,
            // which `fewValues` does not produce, elsewhere.
            const int color = format == pf1bit ? 1 - start.GetPixelValue(seed.X, seed.Y) : 9;
            TDIB image = Duplicate(start);
            FloodFill(image, seed, color);
            EXPECT_EQ(ValuesOf(image), PlainlyFlooded(start, seed, color)) << image.BitCount() << " bits";
        }
    }
}

TEST(Drawing, RefusesBeforeDrawing) {
    TBlobItem pointless;
    const struct {
        TPixelFormat Format;
        std::function<void(TDIB&)> Draw;
        std::string Error;
    } kCases[] = {
        {pf8bit, [](TDIB& image) { DrawHorzLine1Bit(image, 0, 0, 2, 1); },
         "This operation requires 1 bit per pixel bitmap !"},
        {pf4bit, [](TDIB& image) { DrawVertLine1Bit(image, 0, 0, 2, 1); },
         "This operation requires 1 bit per pixel bitmap !"},
        {pf1bit, [](TDIB& image) { DrawHorzLine8Bit(image, 0, 0, 2, 0); },
         "This operation requires 8 bit per pixel bitmap !"},
        {pf8bit,
         [](TDIB& image) {
             DrawHisto(image, std::vector{1, 1}, std::vector{1, 1, 1});
         },
         "Hist size different than Height !"},
        {pf8bit,
         [](TDIB& image) {
             DrawHisto(image, std::vector{1, 1, 1}, std::vector{1, 1});
         },
         "Hist size different than Width !"},
        {pf24bit, [&](TDIB& image) { DrawBlob(image, pointless, 0); }, "No point in the blob list to draw!"},
    };
    for (const auto& [format, draw, error] : kCases) {
        TDIB image = testing::RandomImage(3, 3, format);
        // The pixels are kept to show that the checks run before the first write.
        const auto before = ValuesOf(image);
        EXPECT_EQ(testing::ErrorOf([&, &draw = draw] { draw(image); }), error);
        EXPECT_EQ(ValuesOf(image), before) << error;
    }
}

TEST(LineWalk, OnlyASlopingLineStopsShort) {
    TPointList points;
    // The sloping line gives three points, ending at (2, 1) without (3, 1). The level one gives
    // all four, appended to the same list: 3 + 4 = 7.
    FindPixelInLine(3, 1, 0, 0, points);
    EXPECT_EQ(points.Count(), 3);
    EXPECT_EQ(points.getAsTPoint(2), (TPoint{2, 1}));
    FindPixelInLine(3, 0, 0, 0, points);
    EXPECT_EQ(points.Count(), 7);
    // Steps of 90 degrees add four points; the second, index 8, is the centre moved down by the
    // radius 2.
    FindPixelInEllipse({10, 10}, 4, 2, points, 90);
    EXPECT_EQ(points.Count(), 11);
    EXPECT_EQ(points.getAsTPoint(8), (TPoint{10, 12}));
}

TEST(InkSearch, FindsTheEndsOfTheInk) {
    const TDIB image = ImageOf({"....", ".#.#", "..#.", "...."});
    // Row 4 is below the image, and the answer is -1.
    EXPECT_THAT((std::vector{FindBlackTopLine(image), FindBlackBottomLine(image), FindBlackLeftPixel(image, 1),
                             FindBlackRightPixel(image, 1), FindBlackLeftPixel(image, 4)}),
                ElementsAre(1, 2, 1, 3, -1));
    // The last two arguments are the step: (1, 1), (2, 2) are black along the diagonal, a huge
    // step leaves the image after one pixel, and a zero step counts nothing.
    EXPECT_EQ(CountBlackPixelsLine(image, 1, 1, 1, 1), 2);
    EXPECT_EQ(CountBlackPixelsLine(image, 3, 1, INT32_MAX, 0), 1);
    EXPECT_EQ(CountBlackPixelsLine(image, 1, 1, 0, 0), 0);
}

TEST(Scramble, TheKeyChoosesTheStrips) {
    TPseudoRandomGenerator fresh;
    EXPECT_EQ(fresh.GetRandom(), 1);
    EXPECT_EQ(fresh.GetRandom(), 134775814);  // each step is x * 134775813 + 1, from 0
    // A range of 1 leaves only 0, yet the generator still advances, as the next line shows.
    EXPECT_EQ(fresh.GetRandom(1), 0);
    EXPECT_EQ(fresh.RandomSeed(), (134775814LL * 134775813 + 1) % (1LL << 32));  // the last number drawn
    fresh.SetRandomSeed(0);
    EXPECT_EQ(fresh.RandomSeed(), 0);
    EXPECT_EQ(fresh.GetRandom(), 1);  // a seed set again starts the same sequence
    fresh.SetRandomSeed((1LL << 32) + 5);
    EXPECT_EQ(fresh.RandomSeed(), 5);  // it is kept modulo 2^32
    EXPECT_EQ(fresh.GetRandom(), 5 * 134775813LL + 1);

    // Worked out apart from this code, from the rule of the generator; a negative key stands for its residue.
    const struct {
        int Key;
        int Height;
        int StripSize;
        std::vector<int> Rows;
    } kCases[] = {
        {12345, 9, 2, {2, 3, 0, 1, 6, 7, 4, 5, 8}},
        {-7, 7, 1, {5, 2, 1, 4, 3, 0, 6}},
        {2024, 12, 1, {6, 4, 3, 2, 1, 8, 0, 10, 5, 11, 7, 9}},
    };
    for (const auto& [key, height, stripSize, rows] : kCases) {
        // Each pixel holds its row number, so the column read back lists where the rows came from.
        // With key 12345 the strips of 2 swap as 0-1 and 2-3, and row 8, too short for a strip,
        // stays.
        TDIB image = ImageOf(1, height, pf8bit, [](int /*x*/, int y) { return y; });
        Encrypt(image, key, stripSize);
        std::vector<int> moved;
        for (const auto& row : ValuesOf(image)) moved.push_back(row[0]);
        EXPECT_EQ(moved, rows) << key;
    }
}

TEST(Scramble, TheSameKeyRestoresTheImage) {
    const auto rowNumbers = [] { return ImageOf(1, 11, pf8bit, [](int /*x*/, int y) { return y; }); };
    TDIB image = rowNumbers();
    // Eleven rows hold two whole strips of 4, which swap: row 1 gets 5, while rows 8 to 10 stay.
    Encrypt(image, -7, 4);
    EXPECT_EQ(image.GetPixelValue(0, 1), 5);
    EXPECT_EQ(image.GetPixelValue(0, 9), 9);
    // Strips trade places in pairs, so a second pass with the same key undoes the first.
    Encrypt(image, -7, 4);
    for (int round = 0; round < 2; ++round) Encrypt(image, 12345, 1);
    EXPECT_EQ(ValuesOf(image), ValuesOf(rowNumbers()));
    EXPECT_THROW(Encrypt(image, 1, 0), EDivByZero);
}

TEST(Kernel, PresetsNeedRoom) {
    // The preset fills three columns with -2, 0, 2; the fourth stays 0. A size too small for it is
    // refused.
    EXPECT_THAT(CreateKernel(3, 4, 3).Values[1], ElementsAre(-2, 0, 2, 0));
    EXPECT_THROW(CreateKernel(3, 2, 1), ERangeError);
}

}  // namespace
}  // namespace quorio
