/*
 * Checks one-bit-per-pixel planes and the bit copy CopyBits against slow reference code that goes
 * pixel by pixel or bit by bit. The plane tests turn an image into a plane for one pixel value
 * and, in the storing test, write it back into a copy of the image. Widths, offsets and lengths
 * sit on and around byte and word edges, where packed code has its special cases.
 */
#include "image/core/bit_plane.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/core/bit_runs.h"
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
            // Rebuilt from the reported runs alone, so a run that is missing, too long or in the
            // wrong row breaks the comparison at the end.
            BitPlane fromRuns(width, 70);
            for (int y = 0; y < 70; ++y) {
                int count = 0;
                for (int x = 0; x < width; ++x) {
                    const bool matches = image.GetPixelValue(x, y) == value;
                    ASSERT_EQ(plane.Get(x, y), matches);
                    ASSERT_EQ(turned.Get(y, x), matches);
                    count += matches && x >= y;
                }
                // The range starts at column y; once y passes width - 1 it is empty and must count
                // 0, as in row 1 of the one-pixel image.
                ASSERT_EQ(plane.Count(y, y, width - 1), count);
                plane.ForEachRun(y, [&](int left, int right) { fromRuns.Fill(y, left, right, true); });
            }
            EXPECT_TRUE(fromRuns == plane);
        }
    }
}

TEST(BitPlane, FindsAMatchingPixelInAnyAreaAndNotInThePadding) {
    // One pixel of the other value on a page of random padding: every area holding it, and none without it, has it.
    std::mt19937 random(3);
    for (const int width : {5, 8, 67, 130}) {
        for (const int value : {0, 1}) {
            TDIB image = testing::RandomImage(width, 9, pf1bit);
            for (int y = 0; y < 9; ++y) {
                // Overwrites the pixels but not the padding, whose random bits must never count as
                // a match.
                for (int x = 0; x < width; ++x) image.SetPixelValue(x, y, 1 - value);
            }
            const int x = static_cast<int>(random() % width);
            image.SetPixelValue(x, 4, value);
            for (int left = 0; left < width; ++left) {
                for (int right = left; right < width; ++right) {
                    const bool holds = left <= x && x <= right;
                    ASSERT_EQ(BitPlane::AnyMatching(image, value, {left, 4, right, 8}), holds) << left << " " << right;
                    // Starts one row below the pixel, so no choice of columns may find it.
                    ASSERT_FALSE(BitPlane::AnyMatching(image, value, {left, 5, right, 8}));
                }
            }
            EXPECT_TRUE(BitPlane::AnyMatching(image, value, {-5, -5, width + 5, 20}));  // only the image counts
            EXPECT_FALSE(BitPlane::AnyMatching(image, 2, {0, 0, width - 1, 8}));
        }
    }
}

TEST(BitPlane, StoringLeavesThePadding) {
    const TDIB image = testing::RandomImage(67, 5, pf1bit);
    TDIB copy = Duplicate(image);
    // Value 1 gives the ink pixels the opposite of what they hold in the image; storing with 0
    // then restores them. Equality of the raw bytes covers the 29 padding bits that follow the 67
    // pixels in a 96-bit row.
    BitPlane::Ink(image).StoreInto(copy, 1);
    EXPECT_NE(copy.GetPixelValue(66, 4), image.GetPixelValue(66, 4));
    BitPlane::Ink(image).StoreInto(copy, 0);
    EXPECT_EQ(AsText(copy.Bits()), AsText(image.Bits()));
}

// Runs are copied by words; every alignment of both ends and lengths around a word must give the plain bit copy, and
// no bit outside the run may change.
TEST(BitRuns, CopyAgreesWithCopyingBitByBit) {
    std::mt19937 random(7);
    std::vector<uint8_t> source(48);
    for (uint8_t& byte : source) byte = static_cast<uint8_t>(random());
    const auto bitOf = [](const std::vector<uint8_t>& bytes, size_t bit) {
        return bytes[bit / 8] >> (7 - bit % 8) & 1;
    };
    for (size_t sourceBit = 0; sourceBit < 16; ++sourceBit) {
        for (size_t targetBit = 0; targetBit < 16; ++targetBit) {
            // Offsets reach 15, so keeping 16 bits back holds the furthest read at bit 15 + 368 -
            // 1 = 382 of 384.
            for (size_t count = 0; count <= 8 * source.size() - 16; count += count < 140 ? 1 : 37) {
                std::vector<uint8_t> target(source.size(), 0x5A);
                std::vector<uint8_t> expected = target;
                for (size_t i = 0; i < count; ++i) {
                    const size_t bit = targetBit + i;
                    // Bit 0 is the highest of its byte: bit 10 lies in byte 1 under the mask 0x20.
                    expected[bit / 8] = static_cast<uint8_t>((expected[bit / 8] & ~(0x80 >> bit % 8)) |
                                                             bitOf(source, sourceBit + i) << (7 - bit % 8));
                }
                CopyBits(target.data(), targetBit, source.data(), sourceBit, count);
                ASSERT_EQ(target, expected) << "from bit " << sourceBit << " to bit " << targetBit << ", " << count;
            }
        }
    }
}

}  // namespace
}  // namespace quorio
