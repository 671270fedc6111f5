#include "image/core/drawing.h"

#include <gmock/gmock.h>

#include "image/core/ink_search.h"
#include "image/core/kernel.h"
#include "image/core/line_walk.h"
#include "image/core/scramble.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using testing::Picture;
using testing::PictureOf;
using testing::ValuesOf;

template <class Draw>
void ExpectDrawn(Draw draw, const Picture& expected, const Picture& start = Picture(3, ".....")) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf16bit, pf24bit, pf32bit}) {
        TDIB image = ImageOf(start, format);
        draw(image);
        EXPECT_EQ(PictureOf(image), expected) << image.BitCount() << " bits";
    }
}

TEST(Drawing, ShapesAreCutToTheImage) {
    ExpectDrawn([](TDIB& image) { DrawLine(image, 8, 4, 0, 0, 0); }, {"##...", "..#..", "...##"});
    ExpectDrawn([](TDIB& image) { FillRect(image, {INT32_MAX, 1, 3, INT32_MIN}, 0); }, {"...##", "...##", "....."});
    ExpectDrawn([](TDIB& image) { DrawRect(image, {1, 0, 3, 7}, 0); }, {".###.", ".#.#.", ".#.#."});
    ExpectDrawn([](TDIB& image) { InvertRect(image, {-3, 2, 1, 1}); }, {".....", "##...", "##..."});
    ExpectDrawn([](TDIB& image) { DrawEllipse(image, {2, 0}, 2, 2, 0, 0); }, {"#...#", "##.##", ".###."});
    ExpectDrawn([](TDIB& image) { FillEllipse(image, {2, 0}, 2, 2, 0.1, 0); }, {"#####", "#####", ".###."});
    ExpectDrawn([](TDIB& image) { FillEllipse(image, {2, 0}, 0, 0, 0, 0); }, Picture(3, "....."));
    ExpectDrawn(
        [](TDIB& image) {
            DrawHisto(image, std::vector{0, 0, 5}, std::vector{0, 0, 0, 2, 0});
        },
        {"...#.", "...#.", "#####"});
    ExpectDrawn([](TDIB& image) { AddBorder(image, 1, 0); }, {"####", "#.##", "####"}, {".#"});
}

TEST(Drawing, FloodFillTurnsCornersButNotDiagonals) {
    ExpectDrawn(
        [](TDIB& image) {
            FloodFill(image, {0, 0}, 0);
        },
        {"#####.", "#####.", "####.."}, {".#..#.", ".#.##.", "...#.."});
    TDIB opaque = ImageOf(2, 1, pf32bit, [](int, int) { return -1; });
    FloodFill(opaque, {1, 0}, 5);
    EXPECT_EQ(opaque.GetPixelValue(0, 0), 5);
    TDIB white = ImageOf({".."});
    FloodFill(white, {0, 0}, 255);  // must end, although 255 is not the seed's value
    EXPECT_THAT(PictureOf(white), ElementsAre(".."));
}

TEST(LineWalk, OnlyASlopingLineStopsShort) {
    TPointList points;
    FindPixelInLine(3, 1, 0, 0, points);
    EXPECT_EQ(points.Count(), 3);
    EXPECT_EQ(points.getAsTPoint(2), (TPoint{2, 1}));
    FindPixelInLine(3, 0, 0, 0, points);
    EXPECT_EQ(points.Count(), 7);
    FindPixelInEllipse({10, 10}, 4, 2, points, 90);
    EXPECT_EQ(points.Count(), 11);
    EXPECT_EQ(points.getAsTPoint(8), (TPoint{10, 12}));
}

TEST(InkSearch, FindsTheEndsOfTheInk) {
    const TDIB image = ImageOf({"....", ".#.#", "..#.", "...."});
    EXPECT_THAT((std::vector{FindBlackTopLine(image), FindBlackBottomLine(image), FindBlackLeftPixel(image, 1),
                             FindBlackRightPixel(image, 1), FindBlackLeftPixel(image, 4)}),
                ElementsAre(1, 2, 1, 3, -1));
    EXPECT_EQ(CountBlackPixelsLine(image, 1, 1, 1, 1), 2);
    EXPECT_EQ(CountBlackPixelsLine(image, 3, 1, INT32_MAX, 0), 1);
    EXPECT_EQ(CountBlackPixelsLine(image, 1, 1, 0, 0), 0);
}

TEST(Scramble, TheSameKeyRestoresTheImage) {
    const auto rowNumbers = [] { return ImageOf(1, 11, pf8bit, [](int /*x*/, int y) { return y; }); };
    TDIB image = rowNumbers();
    Encrypt(image, -7, 4);
    EXPECT_EQ(image.GetPixelValue(0, 1), 5);
    EXPECT_EQ(image.GetPixelValue(0, 9), 9);
    Encrypt(image, -7, 4);
    for (int round = 0; round < 2; ++round) Encrypt(image, 12345, 1);
    EXPECT_EQ(ValuesOf(image), ValuesOf(rowNumbers()));
    EXPECT_THROW(Encrypt(image, 1, 0), EDivByZero);
}

TEST(Kernel, PresetsNeedRoom) {
    EXPECT_THAT(CreateKernel(3, 4, 3).Values[1], ElementsAre(-2, 0, 2, 0));
    EXPECT_THROW(CreateKernel(3, 2, 1), ERangeError);
}

}  // namespace
}  // namespace quorio
