// Splits PostScript text into tokens: the program of a Type 1 font, or a glyph procedure of a Type 3 font, whose syntax
// descends from it.

#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/byte_reader.h"

namespace quorio::pdf {

/// It borrows the text, which must outlive it, and every view that it gives points into that text. Nothing here
/// throws: a token cut off by the end of the text is as long as what is left.
class PostScriptTokens {
public:
    explicit PostScriptTokens(std::string_view text) : FText(text) {}

    /// The next token as it is written: a bracket, a string with its delimiters, a literal name with its slash, a
    /// number or an operator. Empty at the end of the text.
    std::string_view Next();
    std::string_view Peek() const { return PostScriptTokens(*this).Next(); }

    /// The binary data that follows the last token after one blank; nothing when the text is too short for it.
    std::optional<std::string_view> TakeBinary(size_t count);

    size_t Position() const { return FText.Position(); }
    /// Moves on to `position`, or to the end; never back.
    void SkipTo(size_t position) { FText.TakeUpTo(std::max(position, Position()) - Position()); }

private:
    void SkipBlanksAndComments();

    ByteReader FText;
};

/// The value of an integer token, which may be written with a radix, as in 8#101.
std::optional<int> PostScriptInteger(std::string_view token);

}  // namespace quorio::pdf
