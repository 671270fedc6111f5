// Splits the PostScript text of a Type 1 font into tokens.
//
// We do not run the program. Fonts are written to a fixed pattern, so it is enough to recognise the few entries that
// matter by the tokens around them.

#pragma once

#include <optional>
#include <string_view>

#include "base/byte_reader.h"

namespace quorio::pdf {

class PostScriptTokens {
public:
    explicit PostScriptTokens(std::string_view text) : FText(text) {}

    /// The next token as it is written: a bracket, a string with its parentheses, a literal name with its slash, a
    /// number or an operator. Empty at the end of the text.
    std::string_view Next();
    std::string_view Peek() const { return PostScriptTokens(*this).Next(); }

    /// The binary data that follows the last token after one blank; nothing when the text is too short for it.
    std::optional<std::string_view> TakeBinary(size_t count);

private:
    void SkipBlanksAndComments();

    ByteReader FText;
};

/// The value of an integer token, which may be written with a radix, as in 8#101.
std::optional<int> PostScriptInteger(std::string_view token);

}  // namespace quorio::pdf
