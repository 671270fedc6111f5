/*
 * Turns arithmetically coded bytes into bits, and the bits into signed integers and symbol IDs.
 * The constructor primes the registers, and the integer methods then draw their bits through
 * `DecodeBit`, which looks up the table built here at compile time. Decoding changes both the
 * decoder and the contexts, so values must be read in the order in which they were coded.
 */
#include "pdf/images/jbig2/arithmetic_decoder.h"

#include <iterator>

namespace quorio::pdf::jbig2 {
namespace {

struct EstimateRow {
    uint16_t Qe;
    uint8_t NextAfterMoreProbable;
    uint8_t NextAfterLessProbable;
    uint8_t SwitchesSymbol;
};

/// T.88 Table E.1.
constexpr EstimateRow kEstimateRows[kStateCount / 2] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0}};

// State 1 is row 0 with symbol 1: the likelier symbol leads to 2 * 1 + 1 = 3, the other to 2 * 1 +
// (1 ^ 1) = 2, whose symbol is 0.
constexpr std::array<Estimate, kStateCount> MakeEstimates() {
    std::array<Estimate, kStateCount> estimates{};
    for (size_t state = 0; state < kStateCount; ++state) {
        const EstimateRow& row = kEstimateRows[state / 2];
        const size_t symbol = state % 2;
        estimates[state] = {row.Qe, static_cast<ContextState>(2 * row.NextAfterMoreProbable + symbol),
                            static_cast<ContextState>(2 * row.NextAfterLessProbable + (symbol ^ row.SwitchesSymbol))};
    }
    return estimates;
}

/// A number's magnitude is a unary choice of one of these, then an offset into it.
struct MagnitudeRange {
    int OffsetBits;
    int First;
};

// Each range starts where the one before it ended. The choice 1, 1, 0 takes the third, where an
// offset of 5 gives 25; five ones take the last without a closing 0.
constexpr MagnitudeRange kMagnitudes[] = {{2, 0}, {4, 4}, {6, 20}, {8, 84}, {12, 340}, {32, 4436}};

}  // namespace

constinit const std::array<Estimate, kStateCount> kEstimates = MakeEstimates();

TArithmeticDecoder::TArithmeticDecoder(std::string_view data)
    : FData(AsBytes(data)), FCode((ByteAt(0) ^ 0xFF) << kFractionBits) {
    // The register holds the data inverted, so the zeros after its end enter as ones.
    constexpr int kFirstShift = 7;
    ReadByte();
    FCode <<= kFirstShift;
    FBitsLeft -= kFirstShift;
}

TDecodeIntResult TArithmeticDecoder::DecodeInt(IntegerStats& stats) {
    // The context is a one followed by the bits so far, or by the last eight of them.
    constexpr unsigned kFull = 256;
    unsigned context = 1;
    const auto nextBit = [&] {
        const unsigned bit = DecodeBit(stats[context]);
        // Once the leading one reaches bit 8 it stays there, so the index never passes 511.
        context = (context & kFull) | (context << 1 | bit) % (2 * kFull);
        return bit;
    };

    const bool negative = nextBit() != 0;
    size_t range = 0;
    while (range + 1 < std::size(kMagnitudes) && nextBit() != 0) ++range;
    int64_t magnitude = 0;
    for (int i = 0; i < kMagnitudes[range].OffsetBits; ++i) magnitude = magnitude << 1 | nextBit();
    magnitude += kMagnitudes[range].First;

    // Minus zero is no number, so its code marks the out-of-band value.
    if (negative && magnitude == 0) return std::nullopt;
    return negative ? -magnitude : magnitude;
}

int64_t TArithmeticDecoder::DecodeIAID(TArithmeticDecoderStats& stats) {
    // With 8 contexts the bits 1, 0, 1 lead through 3 and 6 to 13, and 13 - 8 is 5. The number of
    // contexts must be a power of two.
    size_t context = 1;
    while (context < stats.size()) context = context << 1 | DecodeBit(stats[context]);
    return static_cast<int64_t>(context - stats.size());
}

}  // namespace quorio::pdf::jbig2
