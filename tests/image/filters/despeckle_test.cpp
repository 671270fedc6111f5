#include "image/filters/despeckle.h"

#include <gmock/gmock.h>

#include "base/errors.h"
#include "image/core/drawing.h"
#include "image/filters/crimmins.h"
#include "image/filters/salt_and_pepper.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using testing::Picture;
using testing::PictureOf;

TDIB Flat(int width, int height, TPixelFormat format, int value) {
    return ImageOf(width, height, format, [&](int, int) { return value; });
}

template <class Remove>
Picture After(const Picture& picture, Remove remove, TPixelFormat format = pf1bit) {
    TDIB image = ImageOf(picture, format);
    remove(image);
    return PictureOf(image);
}

TEST(Despeckle, EachRemoverHasItsOwnIdeaOfASpeck) {
    const Picture row = {"#.##.##.###.####.####.#######"};
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        EXPECT_EQ(After(
                      row, [](TDIB& image) { EXPECT_EQ(Despeckle(image, 0, 0), 6); }, format)[0],
                  "......................#######");
    }
    EXPECT_EQ(After(row, [](TDIB& image) { AutoDespeckle(image); })[0], "............####.####.#######");
    EXPECT_EQ(After(row, [](TDIB& image) { DespeckleUsingZones(image, 4, 4, 3, 10); })[0],
              "............####.####.#######");
    EXPECT_THROW(After(row, [](TDIB& image) { DespeckleUsingZones(image, 4, 4, 2, 0); }), EDivByZero);
}

TEST(Despeckle, SmartKeepsPunctuation) {
    TDIB page = Flat(600, 300, pf1bit, 1);
    for (const int left : {10, 200}) FillRect(page, {left, 10, left + 15, 50}, 0);
    for (int dot = 0; dot < 8; ++dot) FillRect(page, {40 + 20 * dot, 46, 44 + 20 * dot, 50}, 0);
    for (const int left : {400, 410}) FillRect(page, {left, 200, left + 3, 203}, 0);

    EXPECT_EQ(DespeckleSmart(page, 0, 0, false), 2);
    EXPECT_EQ(DespeckleSmart(page, 0, 0, true), 5);
    EXPECT_EQ(page.GetPixelValue(80, 48), 0);
    EXPECT_EQ(page.GetPixelValue(100, 48), 1);
}

TEST(Despeckle, AddedSpecksAreMeasured) {
    TDIB page = Flat(900, 900, pf1bit, 1);
    EXPECT_EQ(CalcNoise(page, 0, 0), 0);
    AddSpeckle(page, 1300, 3, false);
    EXPECT_NEAR(CalcNoise(page, 0, 0), 100, 10);  // the inner 69% of them, over nine square inches
}

TEST(SaltAndPepper, JudgesByTheImageAsItWas) {
    const Picture diagonal = {"#.....", ".....#", ".#....", "..#...", "...#..", "......"};
    EXPECT_THAT(After(diagonal, [](TDIB& image) { EXPECT_EQ(RemoveSaltAndPepper(image, 1), 2); }),
                ElementsAre("#.....", ".....#", "......", "..#...", "......", "......"));
    EXPECT_EQ(After(diagonal, RemovePepper)[3], "......");
    EXPECT_EQ(After({"######", "#.#..#", "######"}, RemoveSalt)[1], "###..#");
    EXPECT_EQ(After({".....", "..#..", "#####"}, [](TDIB& image) { RemoveEdgeDots(image, 2, 0); })[1], ".....");
    EXPECT_EQ(After({"#.#"}, RemoveSalt)[0], "#.#");
}

TEST(Crimmins, ASpeckFadesBySixteenLevels) {
    for (const auto& [ground, faded] : {std::pair{255, 16}, {0, 239}}) {
        TDIB image = Flat(7, 7, pf8bit, ground);
        image.SetPixelValue(3, 3, 255 - ground);
        DespeckleCrimmins(image, 1);
        EXPECT_EQ(image.GetPixelValue(3, 3), faded);
    }
}

}  // namespace
}  // namespace quorio
