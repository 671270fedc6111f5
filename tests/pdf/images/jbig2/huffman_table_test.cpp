#include "pdf/images/jbig2/huffman_table.h"

#include <gtest/gtest.h>

#include <set>

#include "support/bit_text.h"

namespace quorio::pdf::jbig2 {
namespace {

TEST(HuffmanTable, HandsOutPrefixesByLengthThenLine) {
    const HuffmanLine lines[] = {{0, 2}, {1, 0}, {2, 2}, {3, 3}, {4, 3}};
    const std::string data = testing::PackBits("101 00 100 01 111");
    BitReader bits(data);
    for (const int value : {4, 0, 3, 2}) EXPECT_EQ(THuffmanTable(lines).DecodeInt(bits), value);
    EXPECT_EQ(THuffmanTable(lines).DecodeInt(bits), std::nullopt);
}

/// A slip in any line leaves a gap or an overlap, in the codes or in the values.
TEST(HuffmanTable, StandardTablesGiveEachValueOneCode) {
    constexpr int kTried = 20;
    for (int number = 0; number <= static_cast<int>(StandardTable::B15); ++number) {
        SCOPED_TRACE(number + 1);
        std::multiset<int64_t> values;
        int outOfBand = 0;
        for (uint32_t code = 0; code < 1U << kTried;) {
            std::string data;
            AppendU32BE(data, code << (32 - kTried));
            BitReader bits(data);
            const TDecodeIntResult value = Standard(static_cast<StandardTable>(number)).DecodeInt(bits);
            const int length = static_cast<int>(bits.BitPosition());
            const bool isOpenRange = length > 32;
            if (value) values.insert(*value);
            outOfBand += !value;
            code += 1U << (kTried - (isOpenRange ? length - 32 : length));
        }
        int64_t expected = *values.begin();
        for (const int64_t value : values) ASSERT_EQ(value, expected++);
        EXPECT_EQ(outOfBand, std::set({2, 3, 8, 9, 10}).count(number + 1));
    }
}

}  // namespace
}  // namespace quorio::pdf::jbig2
