/*
 * Builds at compile time the look-up tables that turn the next bits of fax data into a code and
 * its length. Enter spreads a code word over all the indices it begins, and the two builders feed
 * it the word lists. An entry left at zero has Bits 0 and marks data that holds no code.
 */
#include "pdf/images/fax/fax_codes.h"

#include <span>
#include <string_view>

#include "codecs/fax_code_words.h"

namespace quorio::pdf::fax {
namespace {

using namespace quorio::codecs;
using CodeWords = std::span<const std::string_view>;

/// Stores `entry` at every index that begins with `word`.
template <class Entry, size_t Size>
constexpr void Enter(std::array<Entry, Size>& table, std::string_view word, Entry entry) {
    size_t first = 0;
    size_t count = Size;
    // Each digit halves the range, so in the 8192 entries of a run table the word 0011 leaves
    // first at 1536 and count at 512: indices 1536 to 2047.
    for (const char digit : word) {
        count /= 2;
        if (digit == '1') first += count;
    }
    for (size_t i = first; i < first + count; ++i) table[i] = entry;
}

constexpr RunTable MakeRunTable(CodeWords terminating, CodeWords makeUp) {
    RunTable table{};
    const auto enterAll = [&](CodeWords words, int length, int step) {
        for (const std::string_view word : words) {
            Enter(table, word, RunCode{static_cast<uint16_t>(length), static_cast<uint16_t>(word.size())});
            length += step;
        }
    };
    enterAll(terminating, 0, 1);
    enterAll(makeUp, kMakeUpStep, kMakeUpStep);
    // Both colours share these words, so each table gets them.
    enterAll(kSharedMakeUp, kFirstSharedMakeUp, kMakeUpStep);
    return table;
}

constexpr ModeTable MakeModeTable() {
    ModeTable table{};
    const auto enter = [&](std::string_view word, Mode mode, int8_t offset = 0) {
        Enter(table, word, ModeCode{mode, static_cast<uint8_t>(word.size()), offset});
    };
    enter(kPassWord, Mode::Pass);
    enter(kHorizontalWord, Mode::Horizontal);
    for (int8_t offset = -3; offset <= 3; ++offset) enter(kVerticalWords[offset + 3], Mode::Vertical, offset);
    enter(kExtensionWord, Mode::Extension);
    return table;
}

}  // namespace

constinit const RunTable kWhiteRuns = MakeRunTable(kWhiteTerminating, kWhiteMakeUp);
constinit const RunTable kBlackRuns = MakeRunTable(kBlackTerminating, kBlackMakeUp);
constinit const ModeTable kModes = MakeModeTable();

}  // namespace quorio::pdf::fax
