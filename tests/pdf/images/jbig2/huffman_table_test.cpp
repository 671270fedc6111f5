/*
 * Checks that Huffman tables turn bits into the right values, first with a small table of its own
 * and then with the fifteen standard ones. Those are tested twice: a walk through all codes shows
 * that they leave no gap or overlap, and a comparison with the printed lines in kPublished shows
 * that each code has the right meaning. All reads go through a BitReader, whose position tells how
 * many bits a code took.
 */
#include "pdf/images/jbig2/huffman_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/bit_text.h"

namespace quorio::pdf::jbig2 {
namespace {

// A line holds a value and the length of its prefix. Codes are given out by rising length and,
// within a length, in the order of the lines: 0 gets 00, 2 gets 01, then 3 gets 100 and 4 gets
// 101. Value 1 has length 0 and therefore no code.
TEST(HuffmanTable, HandsOutPrefixesByLengthThenLine) {
    const HuffmanLine lines[] = {{0, 2}, {1, 0}, {2, 2}, {3, 3}, {4, 3}};
    const std::string data = testing::PackBits("101 00 100 01 111");
    BitReader bits(data);
    // Only the reader carries state from one value to the next, so a new table for each read does
    // no harm.
    for (const int value : {4, 0, 3, 2}) EXPECT_EQ(THuffmanTable(lines).DecodeInt(bits), value);
    // The prefix 111 belongs to no line, and reading it gives no value.
    EXPECT_EQ(THuffmanTable(lines).DecodeInt(bits), std::nullopt);
}

/// A slip in any line leaves a gap or an overlap, in the codes or in the values.
TEST(HuffmanTable, StandardTablesGiveEachValueOneCode) {
    // Codes are tried as numbers of 20 bits. That must be no fewer than the longest prefix and
    // offset of a closed range together, such as 3 + 16 = 19 in B.1, or the shift below would
    // become negative.
    constexpr int kTried = 20;
    for (int number = 0; number <= static_cast<int>(StandardTable::B15); ++number) {
        SCOPED_TRACE(number + 1);
        // A multiset keeps a value that two codes share, which a set would hide.
        std::multiset<int64_t> values;
        int outOfBand = 0;
        for (uint32_t code = 0; code < 1U << kTried;) {
            std::string data;
            // Moves the 20 bits to the top of the word, since the reader takes the highest bit
            // first.
            AppendU32BE(data, code << (32 - kTried));
            BitReader bits(data);
            const TDecodeIntResult value = Standard(static_cast<StandardTable>(number)).DecodeInt(bits);
            const int length = static_cast<int>(bits.BitPosition());
            // Only open ranges have offsets of 32 bits, so with the prefix they take more than 32.
            // The data ends after 32, so this needs a position that counts on past the end.
            const bool isOpenRange = length > 32;
            if (value) values.insert(*value);
            // An out-of-band code and a prefix without a line both give no value, so a gap in the
            // codes raises this count too.
            outOfBand += !value;
            // Skips all numbers that start with the code just read: one of 5 bits covers 2^15 of
            // them. For an open range only the prefix counts, so the whole range is passed after
            // its first value, the one with offset 0.
            code += 1U << (kTried - (isOpenRange ? length - 32 : length));
        }
        int64_t expected = *values.begin();
        // The values come out sorted and must rise by one each time. A repeated value or a missing
        // one breaks the run at that point. An open range adds just its start, which has to adjoin
        // its neighbour: in B.3, -257 comes right before -256.
        for (const int64_t value : values) ASSERT_EQ(value, expected++);
        // Just these tables have an out-of-band line, and there it must turn up exactly once.
        EXPECT_EQ(outOfBand, std::set({2, 3, 8, 9, 10}).count(number + 1));
    }
}

/// A line of a table as the standard prints it: the range it starts (or, below, ends), its prefix, the bits that
/// follow.
struct PublishedLine {
    // Downwards subtracts the offset from Start, so in B.3 an offset of 1 gives -258. With
    // OutOfBand the Start means nothing and is written as 0.
    enum Kind { Upwards, Downwards, OutOfBand };

    int64_t Start;
    std::string Prefix;
    // With 0 the prefix alone stands for the single value Start; 32 marks a range that is open at
    // one end.
    int RangeLength = 0;
    Kind Meaning = Upwards;
};

using enum PublishedLine::Kind;

// The index picks the table, with B.1 at 0, so the tables must stay in this order. The lines
// within a table are checked one by one and may stand in any order. A closed range covers 2 to the
// power of RangeLength values: the first of B.1 has 4 bits and runs from 0 to 15.
const std::vector<PublishedLine> kPublished[] = {
    // B.1
    {{0, "0", 4}, {16, "10", 8}, {272, "110", 16}, {65808, "111", 32}},
    // B.2
    {{0, "0"},
     {1, "10"},
     {2, "110"},
     {3, "1110", 3},
     {11, "11110", 6},
     {75, "111110", 32},
     {0, "111111", 0, OutOfBand}},
    // B.3
    {{-256, "11111110", 8},
     {0, "0"},
     {1, "10"},
     {2, "110"},
     {3, "1110", 3},
     {11, "11110", 6},
     {-257, "11111111", 32, Downwards},
     {75, "1111110", 32},
     {0, "111110", 0, OutOfBand}},
    // B.4
    {{1, "0"}, {2, "10"}, {3, "110"}, {4, "1110", 3}, {12, "11110", 6}, {76, "11111", 32}},
    // B.5
    {{-255, "1111110", 8},
     {1, "0"},
     {2, "10"},
     {3, "110"},
     {4, "1110", 3},
     {12, "11110", 6},
     {-256, "1111111", 32, Downwards},
     {76, "111110", 32}},
    // B.6
    {{-2048, "11100", 10},
     {-1024, "1000", 9},
     {-512, "1001", 8},
     {-256, "1010", 7},
     {-128, "11101", 6},
     {-64, "11110", 5},
     {-32, "1011", 5},
     {0, "00", 7},
     {128, "010", 7},
     {256, "011", 8},
     {512, "1100", 9},
     {1024, "1101", 10},
     {-2049, "111110", 32, Downwards},
     {2048, "111111", 32}},
    // B.7
    {{-1024, "1000", 9},
     {-512, "000", 8},
     {-256, "1001", 7},
     {-128, "11010", 6},
     {-64, "11011", 5},
     {-32, "1010", 5},
     {0, "1011", 5},
     {32, "11100", 5},
     {64, "11101", 6},
     {128, "1100", 7},
     {256, "001", 8},
     {512, "010", 9},
     {1024, "011", 10},
     {-1025, "11110", 32, Downwards},
     {2048, "11111", 32}},
    // B.8
    {{-15, "11111100", 3},
     {-7, "111111100", 1},
     {-5, "11111101", 1},
     {-3, "111111101"},
     {-2, "1111100"},
     {-1, "1010"},
     {0, "00", 1},
     {2, "11010"},
     {3, "111010"},
     {4, "100", 4},
     {20, "111011", 1},
     {22, "1011", 4},
     {38, "1100", 5},
     {70, "11011", 6},
     {134, "11100", 7},
     {262, "111100", 7},
     {390, "1111101", 8},
     {646, "111101", 10},
     {-16, "111111110", 32, Downwards},
     {1670, "111111111", 32},
     {0, "01", 0, OutOfBand}},
    // B.9
    {{-31, "11111100", 4},    {-15, "111111100", 2},  {-11, "11111101", 2}, {-7, "111111101", 1},
     {-5, "1111100", 1},      {-3, "1010", 1},        {-1, "010", 1},       {1, "011", 1},
     {3, "11010", 1},         {5, "111010", 1},       {7, "100", 5},        {39, "111011", 2},
     {43, "1011", 5},         {75, "1100", 6},        {139, "11011", 7},    {267, "11100", 8},
     {523, "111100", 8},      {779, "1111101", 9},    {1291, "111101", 11}, {-32, "111111110", 32, Downwards},
     {3339, "111111111", 32}, {0, "00", 0, OutOfBand}},
    // B.10
    {{-21, "1111010", 4},
     {-5, "11111100"},
     {-4, "1111011"},
     {-3, "11000"},
     {-2, "00", 2},
     {2, "11001"},
     {3, "110110"},
     {4, "1111100"},
     {5, "11111101"},
     {6, "01", 6},
     {70, "11010", 5},
     {102, "110111", 5},
     {134, "111000", 6},
     {198, "111001", 7},
     {326, "111010", 8},
     {582, "111011", 9},
     {1094, "111100", 10},
     {2118, "1111101", 11},
     {-22, "11111110", 32, Downwards},
     {4166, "11111111", 32},
     {0, "10", 0, OutOfBand}},
    // B.11
    {{1, "0"},
     {2, "10", 1},
     {4, "1100"},
     {5, "1101", 1},
     {7, "11100", 1},
     {9, "11101", 2},
     {13, "111100", 2},
     {17, "1111010", 2},
     {21, "1111011", 3},
     {29, "1111100", 4},
     {45, "1111101", 5},
     {77, "1111110", 6},
     {141, "1111111", 32}},
    // B.12
    {{1, "0"},
     {2, "10"},
     {3, "110", 1},
     {5, "11100"},
     {6, "11101", 1},
     {8, "111100", 1},
     {10, "1111010"},
     {11, "1111011", 1},
     {13, "1111100", 2},
     {17, "1111101", 3},
     {25, "1111110", 4},
     {41, "11111110", 5},
     {73, "11111111", 32}},
    // B.13
    {{1, "0"},
     {2, "100"},
     {3, "1100"},
     {4, "11100"},
     {5, "1101", 1},
     {7, "101", 3},
     {15, "111010", 1},
     {17, "111011", 2},
     {21, "111100", 3},
     {29, "111101", 4},
     {45, "111110", 5},
     {77, "1111110", 6},
     {141, "1111111", 32}},
    // B.14
    {{-2, "100"}, {-1, "101"}, {0, "0"}, {1, "110"}, {2, "111"}},
    // B.15
    {{-24, "1111100", 4},
     {-8, "111100", 2},
     {-4, "11100", 1},
     {-2, "1100"},
     {-1, "100"},
     {0, "0"},
     {1, "101"},
     {2, "1101"},
     {3, "11101", 1},
     {5, "111101", 2},
     {9, "1111101", 4},
     {-25, "1111110", 32, Downwards},
     {25, "1111111", 32}},
};

// Writes the lowest count bits, highest first, so 5 in 4 bits is 0101; a count of 0 gives an empty
// string.
std::string BitsOf(uint64_t value, int count) {
    std::string bits;
    for (int i = count - 1; i >= 0; --i) bits += (value >> i & 1) != 0 ? '1' : '0';
    return bits;
}

/// Each line's prefix with the first and the last offset of its range (of an open range, a large one) gives the
/// line's first and last value and takes exactly its bits; an out-of-band prefix gives nothing.
TEST(HuffmanTable, StandardTablesAreThoseThatTheStandardPrints) {
    for (size_t number = 0; number < std::size(kPublished); ++number) {
        for (const PublishedLine& line : kPublished[number]) {
            // A range of 4 bits ends at offset 15, and one of 0 bits tests offset 0 twice. An open
            // range has no last value, so a large offset serves instead.
            const uint64_t last = line.RangeLength == 32 ? 0x7FFFFFFF : (uint64_t{1} << line.RangeLength) - 1;
            for (const uint64_t offset : {uint64_t{0}, last}) {
                SCOPED_TRACE("B." + std::to_string(number + 1) + " " + line.Prefix + " + " + std::to_string(offset));
                // The 1 at the end belongs to no code; it gives the reader something to run into
                // if it takes too many bits.
                const std::string data = testing::PackBits(line.Prefix + BitsOf(offset, line.RangeLength) + "1");
                BitReader bits(data);
                const TDecodeIntResult value = Standard(static_cast<StandardTable>(number)).DecodeInt(bits);
                EXPECT_EQ(bits.BitPosition(), line.Prefix.size() + line.RangeLength);
                if (line.Meaning == OutOfBand) {
                    EXPECT_EQ(value, std::nullopt);
                } else {
                    // Needs 64 bits: in B.1 the large offset leads to 65808 + 2147483647 =
                    // 2147549455, which is more than a signed 32-bit number holds.
                    const int64_t expected = line.Meaning == Downwards ? line.Start - static_cast<int64_t>(offset)
                                                                       : line.Start + static_cast<int64_t>(offset);
                    EXPECT_EQ(value, expected);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorio::pdf::jbig2
