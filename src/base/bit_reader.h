// Reads packed codes and samples, the most significant bit of each byte first.
//
// Decoders look further ahead than they consume, so the data is followed by endless zeros rather than by an error;
// `AtEnd` and `Overrun` tell a loop when to stop. Nothing here throws.
//
// A reader borrows the bytes that it is given, which must outlive it.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/bytes.h"

namespace quorio {

class BitReader {
public:
    BitReader() = default;
    explicit BitReader(ByteSpan data) : FData(data) {}
    explicit BitReader(std::string_view data) : FData(AsBytes(data)) {}

    /// The next 0 to 32 bits, without consuming them.
    uint32_t Peek(int count) const {
        const uint64_t ahead = WordAt(FPosition / 8) << (FPosition % 8);
        return static_cast<uint32_t>(ahead >> 32 >> (32 - count));
    }

    uint32_t Read(int count) {
        const uint32_t bits = Peek(count);
        Skip(count);
        return bits;
    }

    void Skip(size_t count) { FPosition += count; }
    void AlignToByte() { FPosition = (FPosition + 7) / 8 * 8; }

    size_t BitPosition() const { return FPosition; }
    void SeekBit(size_t position) { FPosition = position; }

    bool AtEnd() const { return FPosition >= FData.size() * 8; }

    /// Whether any of the zeros behind the data has been consumed.
    bool Overrun() const { return FPosition > FData.size() * 8; }

private:
    uint64_t WordAt(size_t offset) const {
        static_assert(std::endian::native == std::endian::little);
        uint64_t word = 0;
        if (offset + sizeof word <= FData.size()) [[likely]] {
            std::memcpy(&word, &FData[offset], sizeof word);
        } else if (offset < FData.size()) {
            std::memcpy(&word, &FData[offset], FData.size() - offset);
        }
        return __builtin_bswap64(word);
    }

    ByteSpan FData;
    size_t FPosition = 0;
};

}  // namespace quorio
