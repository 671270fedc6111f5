/*
 * Cuts one token after another off the front of the text: blanks and comments go first, then the
 * first character decides how the token's length is found.
 */
#include "pdf/fonts/postscript_tokens.h"

#include "base/text.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

using namespace std::string_view_literals;

// The `sv` suffix keeps the length; as a plain C string this would end at its leading NUL.
constexpr std::string_view kBlanks = "\0\t\n\f\r "sv;
constexpr std::string_view kWordEnds = "\0\t\n\f\r %()/<>[]{}"sv;

/// A string that is not closed takes the rest of the text.
size_t TokenLength(std::string_view text) {
    if (text.front() == '(') {
        const size_t length = LiteralStringLength(text);
        return length == 0 ? text.size() : length;
    }
    // Tested before the single `<`, which would take the opening of a dictionary for a hexadecimal
    // string.
    if (text.starts_with("<<")) return 2;
    // Capped before 1 is added: without a `>`, npos + 1 would wrap to 0, and the empty token would
    // read as the end of the text.
    if (text.front() == '<') return std::min(text.find('>'), text.size()) + 1;
    if (text.front() != '/' && kWordEnds.find(text.front()) != std::string_view::npos) return 1;
    // The search starts at 1 to pass a name's own slash, so `/A/B` gives `/A` first.
    return text.find_first_of(kWordEnds, 1);
}

}  // namespace

void PostScriptTokens::SkipBlanksAndComments() {
    while (true) {
        FText.TakeUpTo(FText.Rest().find_first_not_of(kBlanks));
        if (!FText.Rest().starts_with('%')) return;
        FText.TakeUpTo(FText.Rest().find_first_of("\r\n"));
    }
}

std::string_view PostScriptTokens::Next() {
    SkipBlanksAndComments();
    return FText.AtEnd() ? std::string_view() : FText.TakeUpTo(TokenLength(FText.Rest()));
}

std::optional<std::string_view> PostScriptTokens::TakeBinary(size_t count) {
    // Equality fails too, because the blank needs a byte: 5 bytes left can yield 4.
    if (count >= FText.Remaining()) return std::nullopt;
    FText.Skip(1);
    return FText.Take(count);
}

std::optional<int> PostScriptInteger(std::string_view token) {
    constexpr int kLargestRadix = 36;
    const size_t mark = token.find('#');
    if (mark == std::string_view::npos) return ParseInt(token);
    const int radix = ParseInt(token.substr(0, mark)).value_or(0);
    // `8#101` gives 65; a missing or unreadable radix has become 0 and is refused here.
    return radix >= 2 && radix <= kLargestRadix ? ParseInt(token.substr(mark + 1), radix) : std::nullopt;
}

}  // namespace quorio::pdf
