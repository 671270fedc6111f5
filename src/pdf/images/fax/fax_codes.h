// The code words of ITU-T T.4 and T.6, shared by the fax filter and the MMR coding of JBIG2.
//
// All of them are prefix codes, so one look-up on as many bits as the longest code has finds the code and its length.

#pragma once

#include <array>
#include <cstdint>

#include "base/bit_reader.h"

namespace quorio::pdf::fax {

enum class Colour : uint8_t { White, Black };

constexpr Colour Opposite(Colour colour) {
    return colour == Colour::White ? Colour::Black : Colour::White;
}

/// The end-of-line code: eleven zeros and a one.
inline constexpr uint32_t kEol = 1;
inline constexpr int kEolBits = 12;

/// A run is any number of make-up codes followed by one terminating code.
struct RunCode {
    uint16_t Length : 12;
    uint16_t Bits : 4;  ///< 0 where the data holds no code

    bool IsTerminating() const { return Length < 64; }
};

/// How a two-dimensional row places its next change of colour.
enum class Mode : uint8_t { Invalid, Vertical, Horizontal, Pass, Extension };

struct ModeCode {
    Mode Kind;
    uint8_t Bits;
    int8_t Offset;  ///< of a vertical mode: from the change in the row above
};

inline constexpr int kLongestRunCode = 13;
inline constexpr int kLongestModeCode = 7;

using RunTable = std::array<RunCode, 1 << kLongestRunCode>;
using ModeTable = std::array<ModeCode, 1 << kLongestModeCode>;

extern const RunTable kWhiteRuns;
extern const RunTable kBlackRuns;
extern const ModeTable kModes;

inline RunCode PeekRunCode(const BitReader& bits, Colour colour) {
    return (colour == Colour::White ? kWhiteRuns : kBlackRuns)[bits.Peek(kLongestRunCode)];
}

inline ModeCode PeekModeCode(const BitReader& bits) {
    return kModes[bits.Peek(kLongestModeCode)];
}

}  // namespace quorio::pdf::fax
