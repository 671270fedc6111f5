#include "image/core/bit_plane.h"

#include <gtest/gtest.h>

#include "image/core/whole_image.h"
#include "support/images.h"

namespace quorio {
namespace {

TEST(BitPlane, AgreesWithThePixelsAtAwkwardWidths) {
    for (const int width : {1, 63, 64, 65, 130}) {
        for (const auto& [format, value] : {std::pair{pf1bit, 0}, {pf1bit, 1}, {pf4bit, 3}}) {
            const TDIB image = testing::RandomImage(width, 70, format);
            const BitPlane plane = BitPlane::Matching(image, value);
            const BitPlane turned = plane.Transposed();
            BitPlane fromRuns(width, 70);
            for (int y = 0; y < 70; ++y) {
                int count = 0;
                for (int x = 0; x < width; ++x) {
                    const bool matches = image.GetPixelValue(x, y) == value;
                    ASSERT_EQ(plane.Get(x, y), matches);
                    ASSERT_EQ(turned.Get(y, x), matches);
                    count += matches && x >= y;
                }
                ASSERT_EQ(plane.Count(y, y, width - 1), count);
                plane.ForEachRun(y, [&](int left, int right) { fromRuns.Fill(y, left, right, true); });
            }
            EXPECT_TRUE(fromRuns == plane);
        }
    }
}

TEST(BitPlane, StoringLeavesThePadding) {
    const TDIB image = testing::RandomImage(67, 5, pf1bit);
    TDIB copy = Duplicate(image);
    BitPlane::Ink(image).StoreInto(copy, 1);
    EXPECT_NE(copy.GetPixelValue(66, 4), image.GetPixelValue(66, 4));
    BitPlane::Ink(image).StoreInto(copy, 0);
    EXPECT_EQ(AsText(copy.Bits()), AsText(image.Bits()));
}

}  // namespace
}  // namespace quorio
