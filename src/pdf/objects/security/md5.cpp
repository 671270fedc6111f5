/*
 * Computes MD5 digests, either piecewise through MD5Context or in one call for strings and
 * streams. Update hands its data to the block cutter, which calls Transform for each full block to
 * fold it into FState. Final sends the padding down the same path, writes the four state words out
 * in little-endian order, and resets the context.
 */
#include "pdf/objects/security/md5.h"

#include "base/stream.h"
#include "base/text.h"

namespace quorio::pdf {
namespace {

constexpr size_t kRounds = 4;

/// The fractional bits of |sin(1)|, |sin(2)|, ...: one for each step.
constexpr std::array<uint32_t, kRounds * kWordsPerDigestBlock> kSines{
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

/// How a round picks its words, and the rotations that its steps take in turn.
struct Round {
    size_t firstWord;
    size_t wordStride;
    std::array<int, 4> rotations;
};
// A step reads word (firstWord + step * wordStride) % 16: step 16 takes (1 + 80) % 16 = 1, step 17
// takes 6. The step may count on from round to round because 16 strides are a multiple of 16, and
// the odd strides make a round use each word once.
constexpr std::array<Round, kRounds> kRoundPlans{{
    {0, 1, {7, 12, 17, 22}},
    {1, 5, {5, 9, 14, 20}},
    {5, 3, {4, 11, 16, 23}},
    {0, 7, {6, 10, 15, 21}},
}};

/// The functions F, G, H and I of RFC 1321.
constexpr uint32_t Mix(size_t round, uint32_t x, uint32_t y, uint32_t z) {
    switch (round) {
        case 0: return (x & y) | (~x & z);
        case 1: return (x & z) | (y & ~z);
        case 2: return x ^ y ^ z;
        default: return y ^ (x | ~z);
    }
}

}  // namespace

void MD5Context::Update(std::string_view data) {
    FBlocks.Add(data, [this](const Blocks::Block& block) { Transform(block); });
}

MD5Digest MD5Context::Final() {
    // The padding can call Transform once or twice: 55 bytes waiting still leave room for the one
    // bit and the length, 56 need a second block.
    FBlocks.Close([this](const Blocks::Block& block) { Transform(block); });
    MD5Digest digest;
    for (size_t i = 0; i < FState.size(); ++i) Blocks::Store(FState[i], &digest[i * sizeof FState[i]]);
    *this = {};
    return digest;
}

void MD5Context::Transform(const Blocks::Block& block) {
    // The steps change a copy, because the state from before the block is added back at the end.
    auto work = FState;
#pragma GCC unroll 64
    for (size_t step = 0; step < kSines.size(); ++step) {
        const size_t round = step / kWordsPerDigestBlock;
        const Round& plan = kRoundPlans[round];
        const uint32_t word = block[(plan.firstWord + step * plan.wordStride) % kWordsPerDigestBlock];
        const uint32_t sum = work[0] + Mix(round, work[1], work[2], work[3]) + word + kSines[step];
        // The whole list is computed from the old words before the assignment, so the words move
        // along one place without a temporary.
        work = {work[3], work[1] + std::rotl(sum, plan.rotations[step % plan.rotations.size()]), work[1], work[2]};
    }
    for (size_t i = 0; i < FState.size(); ++i) FState[i] += work[i];
}

MD5Digest MD5OfString(std::string_view data) {
    MD5Context context;
    context.Update(data);
    return context.Final();
}

std::string MD5OfBytes(std::string_view data) {
    return MD5DigestToString(MD5OfString(data));
}

std::string MD5OfStream(Stream& stream) {
    stream.Seek(0);
    return MD5OfBytes(stream.ReadToEnd());
}

std::string MD5DigestToHex(const MD5Digest& digest) {
    std::string text;
    // Read as unsigned, since a plain char may be signed and a byte such as 0xFF would reach
    // IntToHex as -1.
    for (const unsigned char byte : digest) text += IntToHex(byte, 2);
    return LowerCase(text);
}

std::string MD5DigestToString(const MD5Digest& digest) {
    // Built from a range, so zero bytes in the digest do not end the string.
    return {digest.begin(), digest.end()};
}

}  // namespace quorio::pdf
