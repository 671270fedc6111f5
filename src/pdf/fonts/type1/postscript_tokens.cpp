/*
 * Cuts PostScript text into tokens, moving forward through one reader. Next skips blanks and
 * comments, then judges a token's length by its first character; TakeBinary reads raw bytes from
 * where the last token ended.
 */
#include "pdf/fonts/type1/postscript_tokens.h"

#include "base/text.h"

namespace quorio::pdf {
namespace {

using namespace std::string_view_literals;

// The sv suffix keeps the full length; a plain literal would end at its leading null.
constexpr std::string_view kBlanks = "\0\t\n\f\r "sv;
constexpr std::string_view kWordEnds = "\0\t\n\f\r %()/<>[]{}"sv;

// Parentheses nest, and a backslash hides the character after it, so (a(b)\)) is one string of 8
// characters. An unclosed string takes the rest of the text.
size_t StringLength(std::string_view text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

size_t TokenLength(std::string_view text) {
    if (text.front() == '(') return StringLength(text);
    // A slash is let through here because it starts a name, and the search below begins after it.
    if (text.front() != '/' && kWordEnds.find(text.front()) != std::string_view::npos) return 1;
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
    // The blank needs one byte besides the data. On failure nothing is consumed.
    if (count >= FText.Remaining()) return std::nullopt;
    FText.Skip(1);
    return FText.Take(count);
}

std::optional<int> PostScriptInteger(std::string_view token) {
    constexpr int kLargestRadix = 36;
    const size_t mark = token.find('#');
    if (mark == std::string_view::npos) return ParseInt(token);
    // 8#101 gives 65. A radix that is missing or no number becomes 0, which the range check
    // refuses.
    const int radix = ParseInt(token.substr(0, mark)).value_or(0);
    return radix >= 2 && radix <= kLargestRadix ? ParseInt(token.substr(mark + 1), radix) : std::nullopt;
}

}  // namespace quorio::pdf
