/*
 * Checks that thinning reduces strokes to lines without breaking or joining anything. One test
 * counts the connected regions of a text page before and after, and another compares Thin with a
 * slow version of the algorithm on random pages. The remaining tests use small shapes whose result
 * can be seen directly, for the corner option and for the labels that ThinCHR can hand back.
 */
#include "image/filters/thinning.h"

#include <gmock/gmock.h>

#include "image/core/whole_image.h"
#include "image/measure/components.h"
#include "support/images.h"
#include "support/pages.h"

namespace quorio {
namespace {

using testing::ImageOf;
using testing::PictureOf;

// Counts the connected regions of one pixel value. With value 1 on a text page these are the paper
// around the letters as well as the holes inside them.
int CountOf(const TDIB& image, TConnectionType connection, int value) {
    TBlobList blobs;
    SegmentBlob(image, connection, 0, 0, 0, blobs, value);
    return blobs.Count();
}

TEST(Thinning, LettersKeepTheirStrokesAndHoles) {
    const TDIB page = testing::TextPage(pf1bit, 400, 200);
    const std::function<void(TDIB&)> methods[] = {[](TDIB& image) { Thin(image, false); },
                                                  [](TDIB& image) { Thin(image, true); },
                                                  [](TDIB& image) { ThinCHR(image, nullptr); }};
    for (const auto& thin : methods) {
        TDIB image = Duplicate(page);
        thin(image);
        // An equal count of black regions means that no letter broke up, vanished or merged with
        // another; the white count below shows that no hole opened or closed.
        EXPECT_EQ(CountOf(image, ctFull, 0), CountOf(page, ctFull, 0));
        EXPECT_EQ(CountOf(image, ctStrong, 1), CountOf(page, ctStrong, 1));
        const testing::Picture picture = PictureOf(image);
        // Joins two pixels of a row with the two below them; four black ones would be a spot that
        // is still two pixels thick.
        for (size_t y = 1; y < picture.size(); ++y) {
            for (size_t x = 0; x + 1 < picture[y].size(); ++x)
                ASSERT_NE(picture[y - 1].substr(x, 2) + picture[y].substr(x, 2), "####");
        }
    }
}

/// Zhang and Suen's thinning as published, on a copy with a white frame: the pictures before and after.
testing::Picture ThinnedPlainly(const TDIB& image) {
    const int width = image.Width(), height = image.Height();
    // The frame shifts the page by one, so every page pixel has eight neighbours in the array and
    // the loops need no bounds test.
    std::vector<std::vector<int>> ink(height + 2, std::vector<int>(width + 2));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) ink[y + 1][x + 1] = image.GetPixelValue(x, y) == image.GetBlackValue();
    }
    for (int deleted = 1; deleted > 0;) {
        deleted = 0;
        for (const int pass : {0, 1}) {
            // Deletions wait until the pass has seen the whole page. Removing pixels at once would
            // make the result depend on the scanning order.
            std::vector<std::pair<int, int>> marked;
            for (int y = 1; y <= height; ++y) {
                for (int x = 1; x <= width; ++x) {
                    // P2 .. P9, from the north clockwise
                    const int p[8] = {ink[y - 1][x], ink[y - 1][x + 1], ink[y][x + 1], ink[y + 1][x + 1],
                                      ink[y + 1][x], ink[y + 1][x - 1], ink[y][x - 1], ink[y - 1][x - 1]};
                    int black = 0, arcs = 0;
                    for (int i = 0; i < 8; ++i) {
                        black += p[i];
                        // Counts the steps from white to black around the ring, with the last
                        // neighbour followed by the first. One step means a single run of black,
                        // so removing the pixel cannot cut a line; 0 1 1 0 0 0 1 0 has two.
                        arcs += p[i] == 0 && p[(i + 1) % 8] == 1;
                    }
                    // Indices 0, 2, 4 and 6 are north, east, south and west. The first pass needs
                    // white to the east or south, or to both north and west; the second mirrors
                    // this.
                    const bool sides = pass == 0 ? p[0] * p[2] * p[4] == 0 && p[2] * p[4] * p[6] == 0
                                                 : p[0] * p[2] * p[6] == 0 && p[0] * p[4] * p[6] == 0;
                    // One black neighbour marks the end of a line and more than six the inside of
                    // a stroke, so both are kept.
                    if (ink[y][x] && black >= 2 && black <= 6 && arcs == 1 && sides) marked.emplace_back(x, y);
                }
            }
            for (const auto& [x, y] : marked) ink[y][x] = 0;
            deleted += static_cast<int>(marked.size());
        }
    }
    testing::Picture picture(height, std::string(width, '.'));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture[y][x] = ink[y + 1][x + 1] ? '#' : '.';
    }
    return picture;
}

TEST(Thinning, AgreesWithThePlainRule) {
    const TDIB pages[] = {testing::RandomImage(67, 13, pf1bit), testing::RandomImage(130, 9, pf1bit, 7),
                          testing::RandomImage(1, 40, pf1bit, 3), testing::TextPage(pf1bit, 150, 70)};
    for (const TDIB& page : pages) {
        TDIB image = Duplicate(page);
        Thin(image, false);
        EXPECT_EQ(PictureOf(image), ThinnedPlainly(page)) << page.Width() << " x " << page.Height();
    }
}

TEST(Thinning, CornersGoOnlyWhenAsked) {
    const testing::Picture corner = {".#...", ".#...", ".####", "....."};
    TDIB image = ImageOf(corner);
    Thin(image, false);
    // The first call must change nothing, which also gives the second call the same corner to
    // start from. That one drops the corner pixel, and the two arms still touch diagonally.
    EXPECT_EQ(PictureOf(image), corner);
    Thin(image, true);
    EXPECT_EQ(PictureOf(image)[2], "..###");
}

TEST(Thinning, LabelsTellTheThickness) {
    TDIB bar = ImageOf(30, 9, pf8bit, [](int x, int y) { return x > 1 && x < 28 && y > 1 && y < 7 ? 90 : 255; });
    TDIB labels;
    ThinCHR(bar, &labels);
    // The bar covers rows 2 to 6. Its labels count the layers from the outside, so row 4, the
    // third from either side, gets 3. Row 3 is peeled off and turns white.
    EXPECT_EQ(labels.GetPixelValue(15, 4), 3);
    EXPECT_EQ(bar.GetPixelValue(15, 3), 255);

    TDIB black(5, 5, pf1bit);
    ThinCHR(black, &labels);  // has no contour, and must still end
    EXPECT_EQ(labels.GetPixelValue(2, 2), 1);
}

}  // namespace
}  // namespace quorio
