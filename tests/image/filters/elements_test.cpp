/*
 * Checks the removal of connected marks, thin lines and background, mostly on pictures small
 * enough to follow by eye. After draws a picture as an image, applies one remover and reads it
 * back. The remaining tests cover the depth each operation demands, that a refused image stays
 * untouched, and that wire removal gives the same result at one bit as at eight.
 */
#include "image/filters/elements.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using testing::ImageOf;
using testing::Picture;

template <class Remove>
Picture After(const Picture& picture, Remove remove) {
    TDIB image = ImageOf(picture);
    remove(image);
    return testing::PictureOf(image);
}

// The page holds an L of 5 pixels in a 3 by 3 box, a single pixel inside that box, and a pair. The
// small and light limits are inclusive: the pair is 2 wide, weighs 2 and goes. To count as large,
// an element must exceed both limits, so the L survives 3 by 2 but not 2 by 2. Erasing the
// bounding box of the L also takes the single pixel inside it.
TEST(Elements, AreRemovedBySizeOrWeight) {
    const Picture page = {"#.#..##", "#......", "###...."};
    const Picture onlyTheCorner = {"#......", "#......", "###...."};
    EXPECT_EQ(After(page, [](TDIB& image) { RemoveSmallElements(image, 2, 3, -1, Erase::Pixels); }), onlyTheCorner);
    EXPECT_EQ(After(page, [](TDIB& image) { RemoveLightElements(image, 2, Erase::Pixels); }), onlyTheCorner);
    EXPECT_EQ(After(page, [](TDIB& image) { RemoveLargeElements(image, 3, 2, Erase::Pixels); }), page);
    EXPECT_EQ(After(page, [](TDIB& image) { RemoveLargeElements(image, 2, 2, Erase::Pixels); })[0], "..#..##");
    EXPECT_EQ(After(page, [](TDIB& image) { RemoveDarkElements(image, 5, Erase::BoundBox); })[0], ".....##");
}

TEST(Elements, IntrusionsTouchAnEdgeAndStayNearIt) {
    // The middle bar touches the top edge but runs down four of the six rows, so it stays.
    const Picture field = {"#.#..", "#.#.#", "..#..", "..#..", ".....", "....."};
    EXPECT_EQ(After(field, [](TDIB& image) { EXPECT_EQ(RemoveIntrusions(image, 34), 2); }),
              (Picture{"..#..", "..#.#", "..#..", "..#..", ".....", "....."}));
}

TEST(Elements, OtherDepthsNeedAListAndLeaveTheImageAsItIs) {
    TDIB grey = testing::RandomImage(9, 4, pf8bit);
    const auto before = testing::ValuesOf(grey);
    const std::function<void()> refused[] = {
        [&] { RemoveSmallElements(grey, 3, 3, -1, Erase::Pixels); },
        [&] { RemoveLargeElements(grey, 1, 1, Erase::BoundBox); },
        [&] { RemoveLightElements(grey, 3, Erase::Pixels); },
        [&] { RemoveDarkElements(grey, 0, Erase::BoundBox); },
        [&] { RemoveIntrusions(grey, 20); },
    };
    for (const auto& remove : refused)
        EXPECT_EQ(testing::ErrorOf(remove), "This operation requires 1 bit per pixel bitmap !");
    EXPECT_EQ(testing::ValuesOf(grey), before);

    TBlobList corner;
    corner.AddRect({0, 0, 1, 1});
    // With a list supplied, the 8-bit image is accepted. The rectangle includes its right and
    // bottom edge, so pixel (1, 1) is cleared too.
    RemoveDarkElements(grey, 0, Erase::BoundBox, &corner);
    EXPECT_EQ(testing::ValuesOf(grey)[1][1], 255);
    TDIB bits = ImageOf({"#.#", "..."});
    EXPECT_EQ(testing::ErrorOf([&] { RemoveBackground(bits); }), "This operation requires 8 bit per pixel bitmap !");
    EXPECT_EQ(testing::PictureOf(bits)[0], "#.#");
}

TEST(Wires, AreTheSameAtOneBitAsAtEight) {
    for (const auto remove : {RemoveBlackWires, RemoveWhiteWires}) {
        TDIB bilevel = testing::RandomImage(131, 9, pf1bit);
        TDIB gray = testing::ImageOf(testing::PictureOf(bilevel), pf8bit);
        EXPECT_EQ(remove(bilevel, true, true), remove(gray, true, true));
        // Pictures are compared because the raw values for white differ between the two depths.
        EXPECT_EQ(testing::PictureOf(bilevel), testing::PictureOf(gray));
    }
}

TEST(Wires, AreOnePixelWide) {
    const Picture lines = {"#.#.##.", "#.#.##."};
    EXPECT_EQ(After(lines, [](TDIB& image) { EXPECT_EQ(RemoveBlackWires(image, true, true), 2); })[0], "#...##.");
    EXPECT_EQ(After(lines, [](TDIB& image) { RemoveWhiteWires(image, false, true); })[0], "######.");
    // All three inner columns of width one flip, so black and white wires are both judged on the
    // original. Removing the black one first would leave a white gap three wide and nothing more
    // to fill.
    EXPECT_EQ(After(lines, [](TDIB& image) { RemoveWires(image, false, true); })[0], "##.###.");
}

TEST(Background, HandsItsDarknessToItsNeighbours) {
    TDIB image = ImageOf(3, 3, pf8bit, [](int x, int y) { return x == 1 && y == 1 ? 215 : 100 * x; });
    RemoveBackground(image);
    // The centre lacks 255 - 215 = 40, an eighth of which goes to each neighbour: 200 drops by 5
    // to 195, and 0 can't go lower.
    EXPECT_EQ(testing::ValuesOf(image)[1], (std::vector{0, 255, 195}));
}

}  // namespace
}  // namespace quorio
