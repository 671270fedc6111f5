// Reads the small part of HTML that text can be marked up with:
//
//     <b> <strong>   bold         <br>   a line break
//     <i> <em>       italic       <p>    a paragraph, set off by an empty line
//     <u>            underline    &amp; &lt; &gt; &quot; &apos; &nbsp; &#228; &#xE4;
//
// Case and attributes do not matter, other tags are passed over, and a run of white space is one blank.

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

/// How many tags of each kind are open.
struct HTMLStyle {
    int Bold = 0;
    int Italic = 0;
    int Underline = 0;

    bool operator==(const HTMLStyle&) const = default;
    /// The markup that leads to this style.
    std::u16string OpeningTags() const;
};

struct HTMLPiece {
    enum class Role { Text, Blank, LineBreak, ParagraphBreak };

    Role Kind = Role::Text;
    std::u16string Text;  ///< a word, or as much of one as has the same style
    HTMLStyle Style;
    size_t Offset = 0;  ///< where it begins in the markup
};

std::vector<HTMLPiece> ParseHTML(std::u16string_view markup, std::span<const TStringPair> equivalentTags);

}  // namespace quorio::pdf
