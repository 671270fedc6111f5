/*
 * Cuts markup into a flat list of words, blanks and breaks in one pass from left to right. At each
 * position a tag is tried first, then an entity, and what is neither counts as a plain character
 * or white space. Tags leave no piece of their own, except for breaks; they change the running
 * style, which is copied into each piece begun after them. Each piece also records its offset, so
 * that a caller can resume the markup from there.
 */
#include "pdf/document/painter/html_markup.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "base/unicode.h"

namespace quorio::pdf {
namespace {

using Role = HTMLPiece::Role;

// Counts the "&" and the ";" too: "&#1114111;" and "&#x10FFFF;", the highest code point in both
// notations, have just 10 characters. The limit also keeps a stray "&" from searching the whole
// text.
constexpr size_t kLongestEntity = 10;
constexpr std::pair<std::string_view, char32_t> kNamedEntities[] = {{"amp", '&'},  {"lt", '<'},    {"gt", '>'},
                                                                    {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};

/// Takes what stands between "&" and ";".
std::optional<char32_t> EntityValue(std::string_view name) {
    for (const auto& [known, value] : kNamedEntities) {
        if (name == known) return value;
    }
    if (!name.starts_with('#')) return std::nullopt;
    // "#xE4" is read from its third character in base 16 and "#228" from its second in base 10;
    // both give 228. A number that cannot be parsed becomes 0, which is refused below.
    const bool isHex = SameText(name.substr(1, 1), "x");
    const int code = (isHex ? ParseInt(name.substr(2), 16) : ParseInt(name.substr(1))).value_or(0);
    if (code <= 0 || static_cast<char32_t>(code) > kLastCodePoint) return std::nullopt;
    return code;
}

class HTMLParser {
public:
    HTMLParser(std::u16string_view markup, std::span<const TStringPair> equivalentTags)
        : FMarkup(markup), FEquivalentTags(equivalentTags), FLastTagEnd(markup.rfind(u'>')) {}

    std::vector<HTMLPiece> Run() && {
        while (FPosition < FMarkup.size()) {
            if (ReadTag() || ReadEntity()) continue;
            if (FMarkup[FPosition] > u' ') {
                // A blank is added after a word only, so further white space, and white space
                // after a break or at the start, leaves nothing. A no-break space is above u' '
                // and stays part of its word.
                CurrentText() += FMarkup[FPosition];
            } else if (!FPieces.empty() && FPieces.back().Kind == Role::Text) {
                Begin(Role::Blank).Text = u" ";
            }
            ++FPosition;
        }
        return std::move(FPieces);
    }

private:
    // Takes the current position as the offset, so it must run before FPosition moves past the tag
    // or entity being read.
    HTMLPiece& Begin(Role role) { return FPieces.emplace_back(HTMLPiece{role, {}, FStyle, FPosition}); }

    std::u16string& CurrentText() {
        // A style change inside a word starts a new Text piece with no Blank between, which is how
        // the parts of one word are recognised later.
        const bool goesOn = !FPieces.empty() && FPieces.back().Kind == Role::Text && FPieces.back().Style == FStyle;
        return goesOn ? FPieces.back().Text : Begin(Role::Text).Text;
    }

    bool ReadEntity() {
        if (FMarkup[FPosition] != u'&') return false;
        const size_t length = FMarkup.substr(FPosition, kLongestEntity).find(u';');
        if (length == std::u16string_view::npos) return false;
        const auto value = EntityValue(Utf16ToUtf8(FMarkup.substr(FPosition + 1, length - 1)));
        if (!value) return false;
        AppendUtf16(CurrentText(), *value);
        FPosition += length + 1;
        return true;
    }

    /// A "<" that is never closed, or that white space follows, is text.
    bool ReadTag() {
        // Comparing with the last ">" spares a search for each unclosed "<", and ensures that a
        // character follows this one.
        const bool isClosed = FLastTagEnd != std::u16string_view::npos && FLastTagEnd > FPosition;
        if (FMarkup[FPosition] != u'<' || !isClosed || FMarkup[FPosition + 1] <= u' ') return false;
        const size_t end = FMarkup.find(u'>', FPosition);
        std::string tag = Utf16ToUtf8(FMarkup.substr(FPosition + 1, end - FPosition - 1));
        const bool closes = tag.starts_with('/');
        if (closes) tag.erase(0, 1);
        // The name ends at white space or a slash, so "<br/>" gives "br".
        Apply(KnownName(tag.substr(0, tag.find_first_of(" \t\r\n/"))), closes ? -1 : 1);
        FPosition = end + 1;
        return true;
    }

    // The first matching pair decides and its result is not looked up again, so equivalents do not
    // chain.
    std::string KnownName(std::string_view name) const {
        for (const TStringPair& pair : FEquivalentTags) {
            if (SameText(pair.S1, name)) return LowerCase(pair.S2);
        }
        return LowerCase(name);
    }

    void Apply(std::string_view name, int change) {
        // Counting keeps "y" bold in "<b><strong>x</b>y". Stopping at 0 keeps a stray "</b>" from
        // cancelling a later "<b>".
        const auto count = [change](int& openTags) { openTags = std::max(openTags + change, 0); };
        if (name == "b" || name == "strong") count(FStyle.Bold);
        if (name == "i" || name == "em") count(FStyle.Italic);
        if (name == "u") count(FStyle.Underline);
        if (name == "br") Begin(Role::LineBreak);
        if (name == "p") Begin(Role::ParagraphBreak);
    }

    std::u16string_view FMarkup;
    std::span<const TStringPair> FEquivalentTags;
    size_t FLastTagEnd;
    size_t FPosition = 0;
    HTMLStyle FStyle;
    std::vector<HTMLPiece> FPieces;
};

}  // namespace

// Repeats a tag as often as it is open, so that the closing tags in the remaining markup still
// match.
std::u16string HTMLStyle::OpeningTags() const {
    std::u16string tags;
    for (int i = 0; i < Bold; ++i) tags += u"<b>";
    for (int i = 0; i < Italic; ++i) tags += u"<i>";
    for (int i = 0; i < Underline; ++i) tags += u"<u>";
    return tags;
}

std::vector<HTMLPiece> ParseHTML(std::u16string_view markup, std::span<const TStringPair> equivalentTags) {
    return HTMLParser(markup, equivalentTags).Run();
}

}  // namespace quorio::pdf
