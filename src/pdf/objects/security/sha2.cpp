/*
 * Turns a message into its digest. Update and Final hand their bytes to FBlocks, which passes
 * blocks back to TransformBlock, and that folds each one into FCurrentHash; Final then writes the
 * hash words out and resets the object. FInitialized guards the order of calls, so every message
 * needs its own Init. The functions at the end run the whole sequence on a local object and share
 * no state between calls.
 */
#include "pdf/objects/security/sha2.h"

namespace quorio::pdf {
namespace {

// The constants are the first 64 fractional bits of roots of the primes. SHA-256 uses their upper halves.
constexpr std::array<uint64_t, 80> kCubeRoots{
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};
// Entries 0 to 7 start SHA-256 and SHA-512, entries 8 to 15 start SHA-384; Init picks the half.
constexpr std::array<uint64_t, 16> kSquareRoots{
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
    0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
    0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};

template <class Word>
constexpr Word LeadingBits(uint64_t fraction) {
    // The shift is 0 for 64-bit words and 8 * (8 - 4) = 32 for 32-bit ones, where
    // 0x6a09e667f3bcc908 gives 0x6a09e667.
    return static_cast<Word>(fraction >> 8 * (sizeof fraction - sizeof(Word)));
}

using Amounts = std::array<int, 3>;

/// All that tells the 32-bit compression function from the 64-bit one.
struct Schedule {
    // Also the length of the word array in TransformBlock and the number of kCubeRoots read, so it
    // must not exceed 80.
    size_t rounds;
    // The big sigmas rotate by all three amounts. The small ones rotate by the first two and shift
    // by the third, so the order within a triple matters.
    Amounts bigSigma0, bigSigma1, smallSigma0, smallSigma1;
};
constexpr Schedule kSchedule32{64, {2, 13, 22}, {6, 11, 25}, {7, 18, 3}, {17, 19, 10}};
constexpr Schedule kSchedule64{80, {28, 34, 39}, {14, 18, 41}, {1, 8, 7}, {19, 61, 6}};

template <class Word>
constexpr Word BigSigma(Word word, const Amounts& by) {
    return std::rotr(word, by[0]) ^ std::rotr(word, by[1]) ^ std::rotr(word, by[2]);
}

template <class Word>
constexpr Word SmallSigma(Word word, const Amounts& by) {
    return std::rotr(word, by[0]) ^ std::rotr(word, by[1]) ^ (word >> by[2]);
}

}  // namespace

template <class Word, size_t kDigestSize>
void TDigest_hash<Word, kDigestSize>::Init() {
    // Drops what an unfinished message left behind, so a digest can be started afresh at any
    // point.
    Burn();
    // SHA-384 starts from other primes than SHA-512, so that it is no mere prefix of it.
    const size_t firstPrime = kDigestSize < sizeof FCurrentHash ? FCurrentHash.size() : 0;
    // The hash state takes 8 * 8 = 64 bytes with 64-bit words: a 48-byte digest is shorter and
    // starts at entry 8, a 64-byte one at entry 0. SHA-256 has 32 bytes of both and also starts at
    // entry 0.
    for (size_t i = 0; i < FCurrentHash.size(); ++i) {
        FCurrentHash[i] = LeadingBits<Word>(kSquareRoots[firstPrime + i]);
    }
    FInitialized = true;
}

template <class Word, size_t kDigestSize>
void TDigest_hash<Word, kDigestSize>::Update(std::string_view data) {
    RequireInitialized();
    FBlocks.Add(data, [this](const Block& block) { TransformBlock(block); });
}

template <class Word, size_t kDigestSize>
std::string TDigest_hash<Word, kDigestSize>::Final() {
    RequireInitialized();
    // This can still run TransformBlock, so the hash words may only be read afterwards.
    FBlocks.Close([this](const Block& block) { TransformBlock(block); });
    std::string digest(kDigestSize, '\0');
    // SHA-384 gives out 48 / 8 = 6 of its eight words and drops the last two; the other digests
    // use all eight.
    for (size_t i = 0; i < kDigestSize / sizeof(Word); ++i) {
        Blocks::Store(FCurrentHash[i], &digest[i * sizeof(Word)]);
    }
    // Only after the words are copied out, since this zeroes them. It also clears FInitialized, so
    // a second Final throws.
    Burn();
    return digest;
}

// Assigning a default object resets the flag, the hash words and the block buffer together; a
// field added later is covered as well.
template <class Word, size_t kDigestSize>
void TDigest_hash<Word, kDigestSize>::Burn() {
    *this = {};
}

template <class Word, size_t kDigestSize>
void TDigest_hash<Word, kDigestSize>::RequireInitialized() const {
    if (!FInitialized) throw EDigest_hash("Hash not initialized");
}

template <class Word, size_t kDigestSize>
void TDigest_hash<Word, kDigestSize>::TransformBlock(const Block& block) {
    // Chosen at compile time by the word size, which lets `rounds` set the size of the array
    // below.
    constexpr Schedule kPlan = sizeof(Word) == sizeof(uint32_t) ? kSchedule32 : kSchedule64;

    std::array<Word, kPlan.rounds> words;
    std::copy(block.begin(), block.end(), words.begin());
    // Stretches the sixteen words of the block to one word per round. words[16], for example, is
    // made from words 0, 1, 9 and 14, so the loop must run upwards.
    for (size_t i = block.size(); i < words.size(); ++i) {
        words[i] = words[i - 16] + SmallSigma(words[i - 15], kPlan.smallSigma0) + words[i - 7] +
                   SmallSigma(words[i - 2], kPlan.smallSigma1);
    }

    // A working copy: the old hash is needed again after the rounds.
    auto work = FCurrentHash;
#pragma GCC unroll 8
    for (size_t i = 0; i < kPlan.rounds; ++i) {
        const auto [a, b, c, d, e, f, g, h] = work;  // as FIPS 180-4 names them
        // Bit by bit, e selects: f where its bit is 1, g where it is 0.
        const Word choice = (e & f) ^ (~e & g);
        const Word majority = (a & b) ^ (a & c) ^ (b & c);
        const Word sum = h + BigSigma(e, kPlan.bigSigma1) + choice + LeadingBits<Word>(kCubeRoots[i]) + words[i];
        // The names above are bound to a copy of `work`, so replacing the whole array here does
        // not disturb the values being read. Each word moves one place down, and only the first
        // and fifth are newly computed.
        work = {sum + BigSigma(a, kPlan.bigSigma0) + majority, a, b, c, d + sum, e, f, g};
    }
    // Adding the old hash chains the blocks together, and keeps the rounds from being simply run
    // backwards. The sums wrap at the word size, as the algorithm wants.
    for (size_t i = 0; i < work.size(); ++i) FCurrentHash[i] += work[i];
}

// The member templates are defined only in this source file, so a further word or digest size
// needs its own line here, or its users will not link.
template class TDigest_hash<uint32_t, 32>;
template class TDigest_hash<uint64_t, 48>;
template class TDigest_hash<uint64_t, 64>;

namespace {

template <class Digest>
std::string DigestOf(std::string_view data) {
    Digest digest;
    digest.Init();
    digest.Update(data);
    return digest.Final();
}

}  // namespace

std::string SHA256OfBytes(std::string_view data) {
    return DigestOf<TDigest_sha256>(data);
}

std::string SHA384OfBytes(std::string_view data) {
    return DigestOf<TDigest_sha384>(data);
}

std::string SHA512OfBytes(std::string_view data) {
    return DigestOf<TDigest_sha512>(data);
}

}  // namespace quorio::pdf
