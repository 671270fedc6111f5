/*
 * Holds the standard tables and decodes numbers with any table, without ever storing a prefix. The
 * constructor sorts the lines by prefix length and counts them per length; `DecodeInt` needs only
 * that order and those counts to find the line for the bits it reads. `SelectTable` maps a choice
 * to one of the standard tables, which `Standard` builds and keeps.
 */
#include "pdf/images/jbig2/huffman_table.h"

#include <algorithm>

namespace quorio::pdf::jbig2 {
namespace {

// The offset is subtracted from `highest`: with -257, offset 0 means -257 and offset 3 means -260.
constexpr HuffmanLine LowerRange(int highest, uint8_t prefixLength) {
    return {highest, prefixLength, 32, HuffmanLine::Kind::Downwards};
}

// The value and range length are placeholders, as `DecodeInt` stops at such a line before it reads
// an offset.
constexpr HuffmanLine OutOfBand(uint8_t prefixLength) {
    return {0, prefixLength, 0, HuffmanLine::Kind::OutOfBand};
}

// Each line gives the first number, the prefix length and the number of offset bits, so {16, 2, 8}
// covers 16 to 271. The lengths 1, 2, 3, 3 yield the prefixes 0, 10, 110 and 111.
constexpr HuffmanLine kB1[] = {{0, 1, 4}, {16, 2, 8}, {272, 3, 16}, {65808, 3, 32}};
// The order of lines with equal prefix length is part of the code: 111110 starts the numbers from
// 75 and 111111 is out of band. Swapping the last two lines would swap their meanings.
constexpr HuffmanLine kB2[] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 3}, {11, 5, 6}, {75, 6, 32}, OutOfBand(6)};
constexpr HuffmanLine kB3[] = {{-256, 8, 8}, {0, 1, 0},           {1, 2, 0},   {2, 3, 0},   {3, 4, 3},
                               {11, 5, 6},   LowerRange(-257, 8), {75, 7, 32}, OutOfBand(6)};
constexpr HuffmanLine kB4[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 3}, {12, 5, 6}, {76, 5, 32}};
constexpr HuffmanLine kB5[] = {{-255, 7, 8}, {1, 1, 0},  {2, 2, 0},           {3, 3, 0},
                               {4, 4, 3},    {12, 5, 6}, LowerRange(-256, 7), {76, 6, 32}};
constexpr HuffmanLine kB6[] = {
    {-2048, 5, 10}, {-1024, 4, 9}, {-512, 4, 8}, {-256, 4, 7}, {-128, 5, 6},  {-64, 5, 5},          {-32, 4, 5},
    {0, 2, 7},      {128, 3, 7},   {256, 3, 8},  {512, 4, 9},  {1024, 4, 10}, LowerRange(-2049, 6), {2048, 6, 32}};
constexpr HuffmanLine kB7[] = {{-1024, 4, 9}, {-512, 3, 8}, {-256, 4, 7},  {-128, 5, 6},         {-64, 5, 5},
                               {-32, 4, 5},   {0, 4, 5},    {32, 5, 5},    {64, 5, 6},           {128, 4, 7},
                               {256, 3, 8},   {512, 3, 9},  {1024, 3, 10}, LowerRange(-1025, 5), {2048, 5, 32}};
constexpr HuffmanLine kB8[] = {{-15, 8, 3},        {-7, 9, 1},    {-5, 8, 1},  {-3, 9, 0},  {-2, 7, 0},  {-1, 4, 0},
                               {0, 2, 1},          {2, 5, 0},     {3, 6, 0},   {4, 3, 4},   {20, 6, 1},  {22, 4, 4},
                               {38, 4, 5},         {70, 5, 6},    {134, 5, 7}, {262, 6, 7}, {390, 7, 8}, {646, 6, 10},
                               LowerRange(-16, 9), {1670, 9, 32}, OutOfBand(2)};
constexpr HuffmanLine kB9[] = {{-31, 8, 4},   {-15, 9, 2},        {-11, 8, 2},   {-7, 9, 1},  {-5, 7, 1},  {-3, 4, 1},
                               {-1, 3, 1},    {1, 3, 1},          {3, 5, 1},     {5, 6, 1},   {7, 3, 5},   {39, 6, 2},
                               {43, 4, 5},    {75, 4, 6},         {139, 5, 7},   {267, 5, 8}, {523, 6, 8}, {779, 7, 9},
                               {1291, 6, 11}, LowerRange(-32, 9), {3339, 9, 32}, OutOfBand(2)};
constexpr HuffmanLine kB10[] = {
    {-21, 7, 4}, {-5, 8, 0},  {-4, 7, 0},    {-3, 5, 0},    {-2, 2, 2},         {2, 5, 0},     {3, 6, 0},
    {4, 7, 0},   {5, 8, 0},   {6, 2, 6},     {70, 5, 5},    {102, 6, 5},        {134, 6, 6},   {198, 6, 7},
    {326, 6, 8}, {582, 6, 9}, {1094, 6, 10}, {2118, 7, 11}, LowerRange(-22, 8), {4166, 8, 32}, OutOfBand(2)};
constexpr HuffmanLine kB11[] = {{1, 1, 0},  {2, 2, 1},  {4, 4, 0},  {5, 4, 1},  {7, 5, 1},  {9, 5, 2},   {13, 6, 2},
                                {17, 7, 2}, {21, 7, 3}, {29, 7, 4}, {45, 7, 5}, {77, 7, 6}, {141, 7, 32}};
constexpr HuffmanLine kB12[] = {{1, 1, 0},  {2, 2, 0},  {3, 3, 1},  {5, 5, 0},  {6, 5, 1},  {8, 6, 1},  {10, 7, 0},
                                {11, 7, 1}, {13, 7, 2}, {17, 7, 3}, {25, 7, 4}, {41, 8, 5}, {73, 8, 32}};
constexpr HuffmanLine kB13[] = {{1, 1, 0},  {2, 3, 0},  {3, 4, 0},  {4, 5, 0},  {5, 4, 1},  {7, 3, 3},   {15, 6, 1},
                                {17, 6, 2}, {21, 6, 3}, {29, 6, 4}, {45, 6, 5}, {77, 7, 6}, {141, 7, 32}};
// This table has no open-ended line: it covers -2 to 2 and nothing else.
constexpr HuffmanLine kB14[] = {{-2, 3, 0}, {-1, 3, 0}, {0, 1, 0}, {1, 3, 0}, {2, 3, 0}};
constexpr HuffmanLine kB15[] = {{-24, 7, 4}, {-8, 6, 2},         {-4, 5, 1}, {-2, 4, 0}, {-1, 3, 0},
                                {0, 1, 0},   {1, 3, 0},          {2, 4, 0},  {3, 5, 1},  {5, 6, 2},
                                {9, 7, 4},   LowerRange(-25, 7), {25, 7, 32}};

}  // namespace

THuffmanTable::THuffmanTable(std::span<const HuffmanLine> lines) {
    for (const HuffmanLine& line : lines) {
        // An unused line has no prefix. If it were kept, it would sort to the front and shift the
        // index of every line that `DecodeInt` looks up.
        if (line.PrefixLength == 0) continue;
        FLines.push_back(line);
        // `at` throws for a length of 32 or more, which keeps the loop in `DecodeInt` within the
        // array.
        ++FCountOfLength.at(line.PrefixLength);
    }
    // The sort must be stable, because lines of one length get their prefixes in the order in
    // which they were given.
    std::stable_sort(FLines.begin(), FLines.end(), [](const HuffmanLine& left, const HuffmanLine& right) {
        return left.PrefixLength < right.PrefixLength;
    });
}

TDecodeIntResult THuffmanTable::DecodeInt(BitReader& bits) const {
    // The prefixes of one length are consecutive numbers, so it is enough to know how far past the first we are.
    size_t rank = 0;
    // Index in `FLines` of the first line whose prefix has the current length.
    size_t firstLine = 0;
    // The counts add up to the number of lines, so the loop ends once the longest length in use
    // has been tried. An empty table reads no bits at all.
    for (int length = 1; firstLine < FLines.size(); ++length) {
        rank = rank << 1 | bits.Read(1);
        const size_t count = FCountOfLength[length];
        // With table B1, the bits 10 and then 00000101 give 21. The first bit makes rank 1, which
        // is not below the one line of length 1, so rank drops to 0 and `firstLine` becomes 1. The
        // second bit keeps rank 0, which selects {16, 2, 8}, and the offset 5 is added to 16.
        if (rank < count) {
            const HuffmanLine& line = FLines[firstLine + rank];
            if (line.Meaning == HuffmanLine::Kind::OutOfBand) break;
            // Kept in 64 bits, since a 32-bit offset added to or taken from the line's value can
            // leave the range of `int32_t`.
            const int64_t offset = bits.Read(line.RangeLength);
            return line.Meaning == HuffmanLine::Kind::Downwards ? line.Value - offset : line.Value + offset;
        }
        // What remains counts from the first prefix that is not taken by this length; the next bit
        // then doubles it, as each such prefix has two continuations.
        rank -= count;
        firstLine += count;
    }
    return std::nullopt;
}

const THuffmanTable& Standard(StandardTable table) {
    // The order must match `StandardTable`, whose values are the indices.
    static const THuffmanTable kTables[] = {
        THuffmanTable(kB1),  THuffmanTable(kB2),  THuffmanTable(kB3),  THuffmanTable(kB4),  THuffmanTable(kB5),
        THuffmanTable(kB6),  THuffmanTable(kB7),  THuffmanTable(kB8),  THuffmanTable(kB9),  THuffmanTable(kB10),
        THuffmanTable(kB11), THuffmanTable(kB12), THuffmanTable(kB13), THuffmanTable(kB14), THuffmanTable(kB15)};
    return kTables[static_cast<size_t>(table)];
}

const THuffmanTable& SelectTable(int choice, std::initializer_list<StandardTable> choices) {
    // The cast turns a negative choice into a huge number, so it throws as well. With two choices,
    // 0 and 1 are accepted.
    if (static_cast<size_t>(choice) >= choices.size())
        throw EJBIG2Error("Custom JBIG2 Huffman tables are not supported.");
    return Standard(std::data(choices)[choice]);
}

}  // namespace quorio::pdf::jbig2
