#include "codecs/group4_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "codecs/fax_code_words.h"
#include "codecs/pixel_rows.h"

namespace quorio::codecs {
namespace {

struct Code {
    uint32_t Bits = 0;
    int Length = 0;
};

constexpr Code CodeOf(std::string_view word) {
    Code code{0, static_cast<int>(word.size())};
    for (const char digit : word) code.Bits = code.Bits * 2 + (digit == '1' ? 1 : 0);
    return code;
}

constexpr int kTerminatingRuns = kMakeUpStep;
constexpr int kMakeUpRuns = kLongestMakeUp / kMakeUpStep;

struct RunCodes {
    std::array<Code, kTerminatingRuns> Terminating{};
    std::array<Code, kMakeUpRuns + 1> MakeUp{};  ///< at the run's length over 64
};

constexpr RunCodes MakeRunCodes(std::span<const std::string_view> terminating, std::span<const std::string_view> own) {
    RunCodes codes;
    for (size_t i = 0; i < terminating.size(); ++i) codes.Terminating[i] = CodeOf(terminating[i]);
    for (size_t i = 0; i < own.size(); ++i) codes.MakeUp[i + 1] = CodeOf(own[i]);
    const size_t firstShared = kFirstSharedMakeUp / kMakeUpStep;
    for (size_t i = 0; i < std::size(kSharedMakeUp); ++i) codes.MakeUp[firstShared + i] = CodeOf(kSharedMakeUp[i]);
    return codes;
}

constexpr RunCodes kWhiteCodes = MakeRunCodes(kWhiteTerminating, kWhiteMakeUp);
constexpr RunCodes kBlackCodes = MakeRunCodes(kBlackTerminating, kBlackMakeUp);
constexpr Code kPass = CodeOf(kPassWord);
constexpr Code kHorizontal = CodeOf(kHorizontalWord);
constexpr std::array<Code, std::size(kVerticalWords)> kVertical = [] {
    std::array<Code, std::size(kVerticalWords)> codes{};
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = CodeOf(kVerticalWords[i]);
    return codes;
}();
constexpr int kMaxVerticalOffset = 3;
constexpr Code kEndOfLine{1, 12};  // twice at the end of the block

constexpr int kWordBits = 64;
constexpr int kStoredBits = 32;
/// Past a row's last change, so that b1, b2 and a2 can be looked up without a test.
constexpr int kEndMarks = 3;
/// A change of this row costs at most half a horizontal mode: three bits and two runs of two codes of up to 13 bits.
constexpr size_t kMostBytesPerChange = 4;
/// For a horizontal mode that ends at the row's end, and for bits held over from the row before.
constexpr size_t kSlackBytes = 16;

/// Pixels `x` to `x + 63` of the row, the first in the high bit; zeros past its end.
uint64_t WordAt(ByteSpan row, int x) {
    const size_t first = static_cast<size_t>(x) / 8;
    std::array<uint8_t, sizeof(uint64_t)> bytes{};
    std::memcpy(bytes.data(), &row[first], std::min(bytes.size(), row.size() - first));
    uint64_t word = 0;
    std::memcpy(&word, bytes.data(), bytes.size());
    return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}

}  // namespace

Group4Encoder::Group4Encoder(int width, bool setBitsAreWhite)
    : FWidth(width), FInversion(setBitsAreWhite ? ~uint64_t{0} : 0) {
    if (width < 1 || width > kWidestRow) throw ECodecError("Group 4 rows cannot be " + std::to_string(width) + " wide");
    FChanges.assign(width + kEndMarks, width);
    FReference.assign(width + kEndMarks, width);
}

void Group4Encoder::AddRow(ByteSpan row) {
    if (row.size() * 8 < static_cast<size_t>(FWidth)) throw ECodecError("A Group 4 row is short");
    const size_t changes = FindChanges(row);
    // Each pass mode leaves two changes above behind, and long runs take a make-up code for each 2560 pixels.
    const size_t mostBytes = changes * kMostBytesPerChange + FReferenceChanges / 2 +
                             static_cast<size_t>(FWidth) / kLongestMakeUp * 2 + kSlackBytes;
    if (FCoded.size() < FCodedSize + mostBytes) FCoded.resize(std::max(FCoded.size() * 2, FCodedSize + mostBytes));
    CodeRow();
    std::swap(FChanges, FReference);
    FReferenceChanges = changes;
}

std::vector<uint8_t> Group4Encoder::Finish() {
    Put(kEndOfLine.Bits, kEndOfLine.Length);
    Put(kEndOfLine.Bits, kEndOfLine.Length);
    FCoded.resize(FCodedSize);
    for (; FPendingCount >= 8; FPendingCount -= 8)
        FCoded.push_back(static_cast<uint8_t>(FPending >> (FPendingCount - 8)));
    if (FPendingCount > 0) FCoded.push_back(static_cast<uint8_t>(FPending << (8 - FPendingCount)));
    FPendingCount = 0;
    FCodedSize = 0;
    std::fill_n(FReference.begin(), kEndMarks, FWidth);
    FReferenceChanges = 0;
    return std::exchange(FCoded, {});
}

// A change is a column whose colour differs from the one on its left, where the row begins white.
size_t Group4Encoder::FindChanges(ByteSpan row) {
    int* const first = FChanges.data();
    int* change = first;
    uint64_t left = 0;  // the last pixel of the previous word
    for (int x = 0; x < FWidth; x += kWordBits) {
        const uint64_t word = WordAt(row, x) ^ FInversion;
        uint64_t flips = word ^ (word >> 1 | left << (kWordBits - 1));
        if (const int inRow = FWidth - x; inRow < kWordBits) flips &= ~uint64_t{0} << (kWordBits - inRow);
        left = word & 1;
        while (flips != 0) {
            const int offset = std::countl_zero(flips);
            *change++ = x + offset;
            flips ^= uint64_t{1} << (kWordBits - 1 - offset);
        }
    }
    std::fill_n(change, kEndMarks, FWidth);
    return change - first;
}

// Positions a0, a1, a2 are in this row and b1, b2 in the one above. a0 starts left of the first column, and a change
// at an even index of a list turns the row black.
void Group4Encoder::CodeRow() {
    const int* changes = FChanges.data();
    const int* above = FReference.data();
    int a0 = -1;
    bool black = false;  // the colour at a0
    size_t next = 0;     // of the first change right of a0 in this row
    size_t nextAbove = 0;
    while (true) {
        while (above[nextAbove] <= a0) ++nextAbove;
        // b1 is the first change above, right of a0, to the colour that a0 does not have.
        const size_t b1Index = nextAbove + ((nextAbove % 2 == 1) != black ? 1 : 0);
        const int b1 = above[b1Index];
        const int b2 = above[b1Index + 1];
        const int a1 = changes[next];
        if (b2 < a1) {
            Put(kPass.Bits, kPass.Length);
            a0 = b2;
        } else if (std::abs(a1 - b1) <= kMaxVerticalOffset) {
            const Code& code = kVertical[a1 - b1 + kMaxVerticalOffset];
            Put(code.Bits, code.Length);
            a0 = a1;
            black = !black;
            ++next;
        } else {
            const int a2 = changes[next + 1];
            Put(kHorizontal.Bits, kHorizontal.Length);
            PutRun(a1 - std::max(a0, 0), black);
            PutRun(a2 - a1, !black);
            a0 = a2;
            next += 2;
        }
        if (a0 >= FWidth) return;
    }
}

void Group4Encoder::Put(uint32_t bits, int length) {
    FPending = FPending << length | bits;
    FPendingCount += length;
    if (FPendingCount < kStoredBits) return;
    FPendingCount -= kStoredBits;
    const auto word = static_cast<uint32_t>(FPending >> FPendingCount);
    uint8_t* target = &FCoded[FCodedSize];
    for (int i = 0; i < kStoredBits / 8; ++i) target[i] = static_cast<uint8_t>(word >> (kStoredBits - 8 * (i + 1)));
    FCodedSize += kStoredBits / 8;
}

void Group4Encoder::PutRun(int length, bool black) {
    const RunCodes& codes = black ? kBlackCodes : kWhiteCodes;
    for (; length >= kLongestMakeUp + kMakeUpStep; length -= kLongestMakeUp) {
        Put(codes.MakeUp[kMakeUpRuns].Bits, codes.MakeUp[kMakeUpRuns].Length);
    }
    if (length >= kMakeUpStep) {
        const Code& code = codes.MakeUp[length / kMakeUpStep];
        Put(code.Bits, code.Length);
        length %= kMakeUpStep;
    }
    Put(codes.Terminating[length].Bits, codes.Terminating[length].Length);
}

}  // namespace quorio::codecs
