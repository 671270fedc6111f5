/*
 * Checks operations on black and white pages against rules written out pixel by pixel, along with
 * the neighbour lookups and the Hough transforms. The long comparison draws a random page,
 * computes each expected pixel from the unchanged source, and compares pictures of black and
 * white, not raw bits, so that it holds for either meaning of 0 and 1. Pixels beyond the edge
 * count as white throughout, which decides what happens along the border.
 */
#include "image/filters/morphology.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/errors.h"
#include "image/core/palette.h"
#include "image/core/whole_image.h"
#include "image/filters/despeckle.h"
#include "image/filters/hough.h"
#include "image/filters/salt_and_pepper.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using testing::ImageOf;
using testing::PictureOf;

TEST(Morphology, AgreesWithThePlainRulesWhicheverValueIsBlack) {
    // 130 is no multiple of 8, 32 or 64, so the last pixels of a row fill a byte or word only in
    // part.
    constexpr int kWidth = 130, kHeight = 9;
    TDIB source = testing::RandomImage(kWidth, kHeight, pf1bit);
    // Tests the bounds first, so a position off the page is simply not ink and the rules below
    // need no border cases. It asks the source for its black value each time and therefore follows
    // a change of palette.
    const auto ink = [&](int x, int y) {
        return source.Contains(x, y) && source.GetPixelValue(x, y) == source.GetBlackValue();
    };
    const auto sides = [&](int x, int y) { return ink(x - 1, y) + ink(x + 1, y) + ink(x, y - 1) + ink(x, y + 1); };
    // Counts the black pixels of a square that includes the centre: reach 0 looks at the pixel
    // alone, and reach 1 gives 9 when everything is black.
    const auto square = [&](int x, int y, int reach) {
        int count = 0;
        for (int dx = -reach; dx <= reach; ++dx) {
            for (int dy = -reach; dy <= reach; ++dy) count += ink(x + dx, y + dy);
        }
        return count;
    };
    const auto isInner = [](int x, int y) { return x > 0 && y > 0 && x < kWidth - 1 && y < kHeight - 1; };
    // Changes a copy and compares it with the rule applied to the untouched source, so a result
    // must not depend on neighbours that were already changed.
    const auto expect = [&](const std::function<void(TDIB&)>& change, const std::function<bool(int, int)>& isBlack) {
        TDIB image = Duplicate(source);
        change(image);
        EXPECT_EQ(PictureOf(image),
                  PictureOf(ImageOf(kWidth, kHeight, pf1bit, [&](int x, int y) { return !isBlack(x, y); })));
    };

    // The step of the loop also calls FixMonoPalette, so the second round repeats every comparison
    // on the source as that call leaves it.
    for (int round = 0; round < 2; ++round, FixMonoPalette(source)) {
        // A black pixel on the border has a white side beyond the page, so Erode always removes
        // it.
        expect([](TDIB& image) { image = Erode(image); }, [&](int x, int y) { return ink(x, y) && sides(x, y) == 4; });
        expect([](TDIB& image) { image = Dilate(image); }, [&](int x, int y) { return ink(x, y) || sides(x, y) > 0; });
        expect([](TDIB& image) { image = Darkize(image); },
               [&](int x, int y) { return ink(x, y - 1) || ink(x, y) || ink(x, y + 1); });
        // The Ascent pair looks at the full 3 x 3 square, diagonals included, and leaves the
        // outermost rows and columns as they were.
        expect(DilateAscent, [&](int x, int y) { return isInner(x, y) ? square(x, y, 1) > 0 : ink(x, y); });
        expect(ErodeAscent, [&](int x, int y) { return isInner(x, y) ? square(x, y, 1) == 9 : ink(x, y); });
        // The outline is the black that touches white: across a side when the flag is true, across
        // a side or a corner when it is false.
        expect([](TDIB& image) { Outline(image, true); }, [&](int x, int y) { return ink(x, y) && sides(x, y) < 4; });
        expect([](TDIB& image) { Outline(image, false); },
               [&](int x, int y) { return ink(x, y) && square(x, y, 1) < 9; });
        // A negative radius acts as 0 and changes nothing. Radius 12 is more than the height of
        // the page, so the square is cut off above and below.
        for (const int radius : {-1, 0, 1, 2, 12}) {
            expect([&](TDIB& image) { Thick(image, radius); },
                   [&](int x, int y) { return square(x, y, std::max(radius, 0)) > 0; });
        }
        // Columns and rows that do not fill a block are dropped: blocks of 7 x 4 give 18 x 2
        // pixels and ignore the last four columns and the last row. One black pixel makes its
        // block black.
        for (const auto& block : {std::pair{1, 1}, {3, 2}, {7, 4}, {64, 9}}) {
            const int blockWidth = block.first, blockHeight = block.second;
            const auto isBlack = [&](int x, int y) {
                for (int dx = 0; dx < blockWidth; ++dx) {
                    for (int dy = 0; dy < blockHeight; ++dy) {
                        if (ink(x * blockWidth + dx, y * blockHeight + dy)) return true;
                    }
                }
                return false;
            };
            EXPECT_EQ(PictureOf(ReduceDark(source, blockWidth, blockHeight)),
                      PictureOf(ImageOf(kWidth / blockWidth, kHeight / blockHeight, pf1bit,
                                        [&](int x, int y) { return !isBlack(x, y); })));
        }
        // A pixel keeps its colour if at least this many of its four sides share it. With 0
        // nothing changes, and with 5, which no pixel can reach, every pixel flips.
        for (int least = 0; least <= 5; ++least) {
            expect([&](TDIB& image) { Smooth(image, least, false); },
                   [&](int x, int y) { return ink(x, y) ? sides(x, y) >= least : 4 - sides(x, y) < least; });
        }
    }
}

TEST(Morphology, ANeighbourBeyondTheEdgeIsWhite) {
    using Neighbour = int (*)(const TDIB&, int, int);
    const struct {
        const char* Name;
        Neighbour Get;
        TPoint Step;
    } kNeighbours[] = {{"GetWest", GetWest, {-1, 0}},
                       {"GetEast", GetEast, {1, 0}},
                       {"GetNorth", GetNorth, {0, -1}},
                       {"GetSouth", GetSouth, {0, 1}}};
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        const TDIB image = testing::RandomImage(3, 2, format, 5);
        const int white = image.GetWhiteValue();
        for (const auto& n : kNeighbours) {
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) {
                    const int nx = x + n.Step.X;
                    const int ny = y + n.Step.Y;
                    const int expected = image.Contains(nx, ny) ? image.GetPixelValue(nx, ny) : white;
                    EXPECT_EQ(n.Get(image, x, y), expected) << n.Name << " of " << x << "," << y;
                }
            }
        }
    }
    // A 1-bit image whose white is 0, and all of whose pixels are 1.
    TDIB reversed = testing::ImageOf(2, 2, pf1bit, [](int, int) { return 1; });
    reversed.SetPaletteEntry(0, kWhite);
    reversed.SetPaletteEntry(1, kBlack);
    for (const auto& n : kNeighbours) {
        // Picks a pixel whose step leaves the 2 x 2 page. For GetWest that is (0, 1), and the
        // opposite pixel (1, 0) steps to (0, 0), inside. The first must give the palette's white,
        // which is 0 here, and not a fixed 1.
        const TPoint beyond{n.Step.X < 0 ? 0 : 1, n.Step.Y < 0 ? 0 : 1};
        EXPECT_EQ(n.Get(reversed, beyond.X, beyond.Y), 0) << n.Name;
        EXPECT_EQ(n.Get(reversed, 1 - beyond.X, 1 - beyond.Y), 1) << n.Name;
    }
}

TEST(Morphology, ThickensAndReduces) {
    TDIB image = ImageOf({".......", "......#", ".......", ".......", "#......"});
    // Seven columns make two blocks of three, and the dot in the seventh column is lost with the
    // remainder. This has to run before Thick, which changes the image in place.
    EXPECT_THAT(PictureOf(ReduceDark(image, 3, 1)), ::testing::ElementsAre("..", "..", "..", "..", "#."));
    Thick(image, 2);
    // The dot at (6, 1) grows to a 5 x 5 square cut by the page to columns 4 .. 6 and rows 0 .. 3.
    EXPECT_THAT(PictureOf(image), ::testing::ElementsAre("....###", "....###", "###.###", "###.###", "###...."));
    EXPECT_THROW(ReduceDark(image, 0, 1), EDivByZero);
    EXPECT_THROW(Darkize(TDIB(3, 3, pf8bit)), EQuorvaleException);
}

// Some of these return a new image and others work in place; the results are dropped, since only
// the refusal and the untouched input matter.
TEST(BilevelOperations, RefuseOtherDepthsBeforeChangingAnything) {
    const std::function<void(TDIB&)> operations[] = {
        [](TDIB& image) { Erode(image); },
        [](TDIB& image) { Dilate(image); },
        [](TDIB& image) { Darkize(image); },
        [](TDIB& image) { ReduceDark(image, 2, 2); },
        [](TDIB& image) { Thick(image, 1); },
        RemoveSalt,
        RemovePepper,
        [](TDIB& image) { RemoveSaltAndPepper(image, 1); },
        [](TDIB& image) { RemoveEdgeDots(image, 2, 0); },
        [](TDIB& image) { AutoDespeckle(image); },
        [](TDIB& image) { DespeckleUsingZones(image, 3, 3, 1, 0); },
        [](TDIB& image) { DespeckleSmart(image, 0, 0, true); },
        [](TDIB& image) { CalcNoise(image, 0, 0); },
    };
    for (const TPixelFormat format : {pf4bit, pf8bit}) {
        const TDIB original = testing::RandomImage(13, 7, format);
        for (const auto& operation : operations) {
            TDIB image = Duplicate(original);
            EXPECT_EQ(testing::ErrorOf([&] { operation(image); }), "This operation requires 1 bit per pixel bitmap !");
            EXPECT_EQ(testing::ValuesOf(image), testing::ValuesOf(original));
        }
    }
}

TEST(Hough, ShapesShowAsPeaks) {
    const TDIB line = ImageOf(100, 100, pf1bit, [](int x, int y) { return y != 10 || x >= 50; });
    // The rows are twice the rounded diagonal, 141, and one; distance 10 is row 10 + 141 + 1. The line's 50 pixels vote
    // there at 90 degrees, and a range of angles that passes 90 (mod 180) three times votes thrice.
    EXPECT_EQ(HoughtTransform(line, 0, 179).Height(), 283);
    EXPECT_EQ(HoughtTransform(line, 0, 179).GetPixelValue(90, 152), 50);
    // The angles -630, -450 and -270 all fold to 90, so the 50 pixels are counted 3 times.
    EXPECT_EQ(HoughtTransform(line, -630, -270).GetPixelValue(90, 152), 150);

    // A ring of radius 8 about (14, 16), drawn where the distance is within 0.8 of that radius.
    const TDIB ring =
        ImageOf(30, 30, pf8bit, [](int x, int y) { return std::abs(std::hypot(x - 14, y - 16) - 8) < 0.8 ? 0 : 255; });
    // The limits restrict the centres to rows from 10 down; the values off the page stand for its
    // edges. The votes gather at the true centre and fall off three pixels beside it.
    const TDIB votes = HoughtTransformCircle(ring, 8, 8, {-1, 10, 999, -1});
    EXPECT_GT(votes.GetPixelValue(14, 16), 44);
    EXPECT_LT(votes.GetPixelValue(17, 16), 25);
}

}  // namespace
}  // namespace quorio
