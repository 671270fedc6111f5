#include "image/filters/thinning.h"

#include <gmock/gmock.h>

#include "image/core/whole_image.h"
#include "image/layout/components.h"
#include "support/images.h"
#include "support/pages.h"

namespace quorio {
namespace {

using testing::ImageOf;
using testing::PictureOf;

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
        EXPECT_EQ(CountOf(image, ctFull, 0), CountOf(page, ctFull, 0));
        EXPECT_EQ(CountOf(image, ctStrong, 1), CountOf(page, ctStrong, 1));
        const testing::Picture picture = PictureOf(image);
        for (size_t y = 1; y < picture.size(); ++y) {
            for (size_t x = 0; x + 1 < picture[y].size(); ++x)
                ASSERT_NE(picture[y - 1].substr(x, 2) + picture[y].substr(x, 2), "####");
        }
    }
}

TEST(Thinning, CornersGoOnlyWhenAsked) {
    const testing::Picture corner = {".#...", ".#...", ".####", "....."};
    TDIB image = ImageOf(corner);
    Thin(image, false);
    EXPECT_EQ(PictureOf(image), corner);
    Thin(image, true);
    EXPECT_EQ(PictureOf(image)[2], "..###");
}

TEST(Thinning, LabelsTellTheThickness) {
    TDIB bar = ImageOf(30, 9, pf8bit, [](int x, int y) { return x > 1 && x < 28 && y > 1 && y < 7 ? 90 : 255; });
    TDIB labels;
    ThinCHR(bar, &labels);
    EXPECT_EQ(labels.GetPixelValue(15, 4), 3);
    EXPECT_EQ(bar.GetPixelValue(15, 3), 255);

    TDIB black(5, 5, pf1bit);
    ThinCHR(black, &labels);  // has no contour, and must still end
    EXPECT_EQ(labels.GetPixelValue(2, 2), 1);
}

}  // namespace
}  // namespace quorio
