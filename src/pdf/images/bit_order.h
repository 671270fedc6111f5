// Fax machines send the low bit of each byte first, and some TIFF files keep that order. PDF wants the high bit first.

#pragma once

#include "base/bytes.h"

namespace quorio::pdf {

/// The values of TIFF's FillOrder tag.
inline constexpr int kHighBitFirst = 1;
inline constexpr int kLowBitFirst = 2;

/// Turns the bits of each byte round.
inline void ReverseBits(MutableByteSpan bytes) {
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(byte >> 4 | byte << 4);
        byte = static_cast<uint8_t>((byte & 0xCC) >> 2 | (byte & 0x33) << 2);
        byte = static_cast<uint8_t>((byte & 0xAA) >> 1 | (byte & 0x55) << 1);
    }
}

}  // namespace quorio::pdf
