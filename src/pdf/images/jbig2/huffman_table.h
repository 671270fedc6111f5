// The Huffman tables of T.88 Annex B.
//
// A line of a table stands for a range of numbers: its prefix is followed by the offset into the range. Only the
// lengths of the prefixes are given; they are handed out in order of length, and of the lines within one length.

#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "base/bit_reader.h"
#include "pdf/images/jbig2/arithmetic_decoder.h"
#include "pdf/images/jbig2/budget.h"

namespace quorio::pdf::jbig2 {

struct HuffmanLine {
    enum class Kind : uint8_t { Upwards, Downwards, OutOfBand };

    int32_t Value;
    uint8_t PrefixLength;  ///< below 32; 0 for a line that is not used
    uint8_t RangeLength = 0;
    Kind Meaning = Kind::Upwards;
};

class THuffmanTable {
public:
    explicit THuffmanTable(std::span<const HuffmanLine> lines);

    /// Bits that match no line count as out of band.
    TDecodeIntResult DecodeInt(BitReader& bits) const;

private:
    std::vector<HuffmanLine> FLines;
    std::array<uint32_t, 32> FCountOfLength{};
};

enum class StandardTable { B1, B2, B3, B4, B5, B6, B7, B8, B9, B10, B11, B12, B13, B14, B15 };

/// The tables are built once, on first use, for the whole process; threads may share them.
const THuffmanTable& Standard(StandardTable table);

/// The table that a segment's flags choose. Throws `EJBIG2Error` "Custom JBIG2 Huffman tables are not supported." for
/// a choice beyond the standard ones.
const THuffmanTable& SelectTable(int choice, std::initializer_list<StandardTable> choices);

}  // namespace quorio::pdf::jbig2
