/*
 * Checks what the readers and the recursion guard do at their limits: ByteReader throws past its
 * view, BitReader goes on with zeros and records it, and DepthGuard throws but restores the count.
 */
#include <gtest/gtest.h>

#include "base/bit_reader.h"
#include "base/byte_reader.h"
#include "base/walk_guard.h"

namespace quorio {
namespace {

TEST(ByteReader, ReadsBothByteOrders) {
    ByteReader reader("\x01\x02\x01\x02\xFF\xFF\xFF\xFE");
    EXPECT_EQ(reader.U16BE(), 0x0102);
    EXPECT_EQ(reader.U16LE(), 0x0201);
    EXPECT_EQ(reader.S32BE(), -2);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ByteReader, NeverLeavesItsView) {
    const ByteReader reader("abcdef");
    EXPECT_THROW(reader.Sub(2, 3).U32BE(), EReadError);
    // An offset plus this length wraps around to 1, which a plain check of the sum would let
    // through.
    EXPECT_THROW(reader.Sub(2, SIZE_MAX), EReadError);
    EXPECT_THROW(reader.From(7), EReadError);
    EXPECT_EQ(reader.SubClipped(4, 100).Data(), "ef");
    EXPECT_EQ(reader.SubClipped(100, 1).Data(), "");
}

TEST(BitReader, ReadsAcrossBytesAndThenZeros) {
    BitReader reader("\xA5\xFF\x01\x02\x03");
    EXPECT_EQ(reader.Read(0), 0U);
    EXPECT_EQ(reader.Read(4), 0xAU);
    EXPECT_EQ(reader.Read(32), 0x5FF01020U);
    EXPECT_FALSE(reader.AtEnd());
    // Four bits, 3, are left; zeros fill the rest.
    EXPECT_EQ(reader.Read(8), 0x30U);
    EXPECT_TRUE(reader.Overrun());
}

int Descend(int& depth, int levels) {
    const DepthGuard guard(depth);
    return levels == 1 ? depth : Descend(depth, levels - 1);
}

TEST(DepthGuard, StopsARecursionAndUnwinds) {
    int depth = 0;
    EXPECT_THROW(Descend(depth, kMaxNestingDepth + 1), ELimitError);
    // Reaches the full depth only if the throw above brought the count back to 0.
    EXPECT_EQ(Descend(depth, kMaxNestingDepth), kMaxNestingDepth);
}

}  // namespace
}  // namespace quorio
