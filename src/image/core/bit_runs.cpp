#include "image/core/bit_runs.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/fast_loop.h"

namespace quorio {
namespace {

/// A run, cut at the byte boundaries of its row.
struct RunParts {
    RunParts(size_t firstBit, size_t count)
        : headBits(std::min(count, (8 - firstBit % 8) % 8)),
          wholeBytes((count - headBits) / 8),
          tailBits((count - headBits) % 8),
          tailOffset(count - tailBits) {}

    size_t headBits;
    size_t wholeBytes;
    size_t tailBits;
    size_t tailOffset;
};

/// Takes `count` bits, all within one byte, from the same places of `bits`.
void MergeBits(uint8_t* target, size_t firstBit, size_t count, unsigned bits) {
    if (count == 0) return;
    const unsigned mask = (0xFF00U >> count & 0xFF) >> firstBit % 8;
    uint8_t& byte = target[firstBit / 8];
    byte = static_cast<uint8_t>((byte & ~mask) | (bits & mask));
}

/// Copies a run that lies within one byte of the target.
void CopyFewBits(uint8_t* target, size_t targetBit, const uint8_t* source, size_t sourceBit, size_t count) {
    if (count == 0) return;
    const unsigned window = source[sourceBit / 8] << 8 | source[(sourceBit + count - 1) / 8];
    MergeBits(target, targetBit, count, window << sourceBit % 8 >> 8 >> targetBit % 8);
}

}  // namespace

void CopyBits(uint8_t* target, size_t targetBit, const uint8_t* source, size_t sourceBit, size_t count) {
    const RunParts parts(targetBit, count);
    CopyFewBits(target, targetBit, source, sourceBit, parts.headBits);
    CopyFewBits(target, targetBit + parts.tailOffset, source, sourceBit + parts.tailOffset, parts.tailBits);

    uint8_t* to = target + (targetBit + parts.headBits) / 8;
    const uint8_t* from = source + (sourceBit + parts.headBits) / 8;
    const unsigned shift = (sourceBit + parts.headBits) % 8;
    if (shift == 0) {
        std::memcpy(to, from, parts.wholeBytes);
        return;
    }
    // Eight bytes at a time, the first pixel being the highest bit: each word takes the top bits of the byte after it.
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= parts.wholeBytes; i += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, from + i, sizeof word);
        word = __builtin_bswap64(__builtin_bswap64(word) << shift | from[i + sizeof word] >> (8 - shift));
        std::memcpy(to + i, &word, sizeof word);
    }
    for (; i < parts.wholeBytes; ++i) to[i] = static_cast<uint8_t>(from[i] << shift | from[i + 1] >> (8 - shift));
}

void FillBits(uint8_t* target, size_t firstBit, size_t count, uint8_t pattern) {
    const RunParts parts(firstBit, count);
    MergeBits(target, firstBit, parts.headBits, pattern);
    std::memset(target + (firstBit + parts.headBits) / 8, pattern, parts.wholeBytes);
    MergeBits(target, firstBit + parts.tailOffset, parts.tailBits, pattern);
}

QUORIO_FAST_LOOP int CountSetBits(const uint8_t* source, size_t firstBit, size_t count) {
    if (count == 0) return 0;
    const size_t lastBit = firstBit + count - 1;
    const size_t end = lastBit / 8 + 1;
    size_t at = firstBit / 8;

    // Whole bytes are counted, less the bits before the run in the first and those behind it in the last.
    int ones = -std::popcount<unsigned>(source[at] >> (8 - firstBit % 8)) -
               std::popcount<unsigned>(source[end - 1] & 0x7F >> lastBit % 8);
    for (uint64_t word = 0; at + sizeof word <= end; at += sizeof word) {
        std::memcpy(&word, source + at, sizeof word);
        ones += std::popcount(word);
    }
    for (; at < end; ++at) ones += std::popcount(source[at]);
    return ones;
}

}  // namespace quorio
