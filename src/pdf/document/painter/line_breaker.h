// Breaks a text into lines that fit a width. Texts are units (text_measure.h).
//
// Lines end at blanks, which are dropped there, and at the caller's *break string*; in wide text also after a
// semicolon. A word that is too wide by itself is cut. A break string at the very end starts no further line, and an
// empty one never matches. The time is linear in the text.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/document/painter/text_measure.h"

namespace quorio::pdf {

struct TPDFLineFlags {
    int WordCount = 0;
    bool ForcedBreak = false;  ///< the line ended at a break string
    bool WordBreak = false;    ///< the line is a piece of a word that was cut
};
using TPDFTextBlockFlags = std::vector<TPDFLineFlags>;

/// Lines, and for each its flags.
struct TextLines {
    std::vector<std::u16string> Texts;
    TPDFTextBlockFlags Flags;

    int Count() const { return static_cast<int>(Texts.size()); }
};

TextLines BreakLines(const TPDFPainter& painter, TextKind kind, std::u16string_view text,
                     std::u16string_view breakString, double width);

/// Cuts the text at every delimiter, whatever the widths. The lines take over `flags`, but for the word counts.
TextLines SplitAtDelimiter(std::u16string_view text, std::u16string_view delimiter, TPDFTextBlockFlags flags);

}  // namespace quorio::pdf
