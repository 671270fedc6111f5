// The MQ arithmetic decoder of T.88 Annex E, and the integers that Annex A builds from its decisions.
//
// Each decision is decoded under a context, which remembers the more probable symbol and how probable it has been. The
// decoder itself is a few registers: a pixel loop works on a local copy, which the compiler keeps out of memory.

#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace quorio::pdf::jbig2 {

/// Twice the row of T.88 Table E.1, plus the more probable symbol. New contexts are 0.
enum class ContextState : uint8_t {};

/// One state for each context.
using TArithmeticDecoderStats = std::vector<ContextState>;

/// What Table E.1 says of a state.
struct Estimate {
    uint16_t Qe;  ///< the share of the interval that the less probable symbol takes
    ContextState AfterMoreProbable;
    ContextState AfterLessProbable;
};

inline constexpr size_t kStateCount = 2 * 47;
extern const std::array<Estimate, kStateCount> kEstimates;

/// A decoded number; nothing stands for the out-of-band value that ends a series.
using TDecodeIntResult = std::optional<int64_t>;

/// The contexts of one kind of integer.
using IntegerStats = std::array<ContextState, 512>;

class TArithmeticDecoder {
public:
    /// The data is followed by zeros. The decoder borrows it, and it must outlive the decoder.
    explicit TArithmeticDecoder(std::string_view data);

    [[gnu::always_inline]] unsigned DecodeBit(ContextState& state) {
        const Estimate& estimate = kEstimates[static_cast<size_t>(state)];
        const unsigned moreProbable = static_cast<unsigned>(state) & 1;
        const uint32_t qe = estimate.Qe;
        FInterval -= qe;
        bool surprise = FInterval < qe;  // the two symbols trade places when the larger part is the other one
        if (FCode >> kFractionBits < FInterval) [[likely]] {
            if (FInterval >= kMinInterval) [[likely]]
                return moreProbable;
        } else {
            FCode -= FInterval << kFractionBits;
            FInterval = qe;
            surprise = !surprise;
        }
        state = surprise ? estimate.AfterLessProbable : estimate.AfterMoreProbable;
        Renormalise();
        return moreProbable ^ static_cast<unsigned>(surprise);
    }

    /// Takes the next `count` decisions under one context at once, if they all are 0 and leave it as it is. Blank paper
    /// is nearly all such runs.
    bool TakeZeros(ContextState state, int count) {
        const uint32_t step = count * kEstimates[static_cast<size_t>(state)].Qe;
        const bool zeroIsProbable = (static_cast<unsigned>(state) & 1) == 0;
        if (!zeroIsProbable || FInterval < kMinInterval + step || FCode >> kFractionBits >= FInterval - step)
            return false;
        FInterval -= step;
        return true;
    }

    TDecodeIntResult DecodeInt(IntegerStats& stats);

    /// A symbol ID; `stats` has a context for every value of its code length.
    int64_t DecodeIAID(TArithmeticDecoderStats& stats);

private:
    static constexpr uint32_t kMinInterval = 0x8000;
    static constexpr int kFractionBits = 16;

    uint32_t ByteAt(size_t position) const { return position < FData.size() ? FData[position] : 0; }

    [[gnu::always_inline]] void ReadByte() {
        constexpr uint32_t kLastBeforeMarkers = 0x8F;
        const uint32_t next = ByteAt(FPosition + 1);
        FBitsLeft = 8;
        if (ByteAt(FPosition) != 0xFF) {
            FCode += 0xFF00 - (next << 8);
            ++FPosition;
        } else if (next <= kLastBeforeMarkers) {  // a bit is stuffed in after 0xFF; a marker is never passed
            FCode += 0xFE00 - (next << 9);
            FBitsLeft = 7;
            ++FPosition;
        }
    }

    [[gnu::always_inline]] void Renormalise() {
        int shift = std::countl_zero(static_cast<uint16_t>(FInterval));
        FInterval <<= shift;
        while (shift > FBitsLeft) {
            FCode <<= FBitsLeft;
            shift -= FBitsLeft;
            ReadByte();
        }
        FCode <<= shift;
        FBitsLeft -= shift;
    }

    ByteSpan FData;
    size_t FPosition = 0;
    uint32_t FCode;
    uint32_t FInterval = kMinInterval;
    int FBitsLeft = 0;
};

}  // namespace quorio::pdf::jbig2
