// What MD5 and the SHA-2 family have in common: the message is cut into blocks for a compression function,
// and closed with a one bit, zeros, and its length in bits at the end of the last block.

#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorio::pdf {

/// Every block holds sixteen words, whatever their size.
inline constexpr size_t kWordsPerDigestBlock = 16;

/// Cuts a message that arrives in pieces into blocks of words in the given byte order.
template <class Word, std::endian kOrder>
class DigestBlocks {
public:
    using Block = std::array<Word, kWordsPerDigestBlock>;

    /// Calls `compress(block)` for each block that `data` completes, and keeps the rest.
    void Add(std::string_view data, auto compress) {
        while (!data.empty()) {
            const size_t waiting = FLength % kBlockSize;
            const size_t count = std::min(data.size(), kBlockSize - waiting);
            if (count == kBlockSize) {
                compress(Load(data.data()));
            } else {
                data.copy(FWaiting.data() + waiting, count);
                if (waiting + count == kBlockSize) compress(Load(FWaiting.data()));
            }
            FLength += count;
            data.remove_prefix(count);
        }
    }

    /// Ends the message. The length field is two words wide, of which no message fills more than 64 bits.
    void Close(auto compress) {
        const uint64_t bitCount = FLength * 8;
        std::string tail(1, '\x80');
        const size_t used = (FLength + tail.size() + 2 * sizeof(Word)) % kBlockSize;
        tail.append((kBlockSize - used) % kBlockSize + 2 * sizeof(Word) - sizeof bitCount, '\0');
        tail.resize(tail.size() + sizeof bitCount);
        Store(bitCount, &tail[tail.size() - sizeof bitCount]);
        Add(tail, compress);
    }

    /// Writes the bytes of `value` in this digest's order.
    template <class Value>
    static void Store(Value value, char* target) {
        for (size_t i = 0; i < sizeof value; ++i) target[i] = static_cast<char>(value >> Shift<Value>(i));
    }

private:
    static constexpr size_t kBlockSize = sizeof(Block);

    template <class Value>
    static constexpr size_t Shift(size_t byteIndex) {
        return 8 * (kOrder == std::endian::little ? byteIndex : sizeof(Value) - 1 - byteIndex);
    }

    static Block Load(const char* bytes) {
        Block block{};
        for (Word& word : block) {
            for (size_t i = 0; i < sizeof word; ++i) {
                word |= Word{static_cast<uint8_t>(*bytes++)} << Shift<Word>(i);
            }
        }
        return block;
    }

    std::array<char, kBlockSize> FWaiting{};
    uint64_t FLength = 0;
};

}  // namespace quorio::pdf
