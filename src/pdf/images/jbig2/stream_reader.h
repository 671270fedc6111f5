// The bits and bytes of a JBIG2 stream or segment. As with any `BitReader`, what lies past the end reads as zeros.

#pragma once

#include <cstdint>
#include <string_view>

#include "base/bit_reader.h"
#include "base/byte_reader.h"

namespace quorio::pdf::jbig2 {

/// A byte or two of flags. T.88 numbers their bits from the least significant.
struct TFlags {
    uint32_t Value;

    int Field(int firstBit, int bitCount) const { return static_cast<int>(Value >> firstBit) & ((1 << bitCount) - 1); }
    bool Bit(int bit) const { return Field(bit, 1) != 0; }
};

/// Borrows the data, which must outlive the reader and every view that `Rest` and `TakeBytes` give of it.
class TStreamReader : public BitReader {
public:
    explicit TStreamReader(std::string_view data) : BitReader(data), FBytes(data) {}

    uint8_t U8() { return static_cast<uint8_t>(Read(8)); }
    int8_t S8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() { return static_cast<uint16_t>(Read(16)); }
    uint32_t U32() { return Read(32); }
    int32_t S32() { return static_cast<int32_t>(U32()); }

    /// Everything from the next byte boundary on; the position stays.
    std::string_view Rest() const { return FBytes.SubClipped((BitPosition() + 7) / 8, FBytes.Size()).Data(); }

    /// Moves to a byte boundary and `count` bytes on, and gives those of them that exist.
    std::string_view TakeBytes(uint32_t count) {
        const std::string_view bytes = Rest().substr(0, count);
        AlignToByte();
        Skip(size_t{count} * 8);
        return bytes;
    }

private:
    ByteReader FBytes;
};

}  // namespace quorio::pdf::jbig2
