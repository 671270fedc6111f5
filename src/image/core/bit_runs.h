// Runs of bits in packed pixel rows.
//
// Bit 0 of a row is the top bit of its first byte. A run of pixels of any depth is a run of bits, so cutting,
// shifting and padding rows need no code of their own for each depth. Bits outside the run are left alone.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorio {

/// For each byte, its eight bits as the bytes 0 and 1 of a word, in memory order. Adding such words counts the set
/// bits of eight columns at once.
inline constexpr std::array<uint64_t, 256> kBitsAsBytes = [] {
    std::array<uint64_t, 256> words{};
    for (uint64_t byte = 0; byte < words.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) words[byte] |= (byte >> (7 - bit) & 1) << 8 * bit;
    }
    return words;
}();

/// The two runs must not overlap.
void CopyBits(uint8_t* target, size_t targetBit, const uint8_t* source, size_t sourceBit, size_t count);

/// Every bit of the run takes the bit that `pattern` has at the same place of a byte.
void FillBits(uint8_t* target, size_t firstBit, size_t count, uint8_t pattern);

int CountSetBits(const uint8_t* source, size_t firstBit, size_t count);

constexpr uint8_t BytePattern(int value, int bitsPerPixel) {
    if (bitsPerPixel == 1) return (value & 1) != 0 ? 0xFF : 0x00;
    return static_cast<uint8_t>(bitsPerPixel == 4 ? (value & 0xF) * 0x11 : value);
}

}  // namespace quorio
