/*
 * Finds the data between "stream" and "endstream" by searching for the keywords, with the declared
 * length as a hint. The text that AfterStreamKeyword returns begins at the first data byte, which
 * is where CutStreamData expects to start. Nothing is copied, so the results live only as long as
 * the caller's text.
 */
#include "pdf/objects/stream_extent.h"

#include <algorithm>

#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

using namespace std::string_view_literals;

// The suffix keeps the leading NUL; a plain literal would end there and give an empty view.
constexpr std::string_view kBlanks = "\0\t\f "sv;
constexpr std::string_view kStart = "stream";
constexpr std::string_view kEnd = "endstream";

/// How far before its declared place "endstream" is looked for.
constexpr size_t kBackwardReach = 21;

/// Removes CR LF, CR or LF; false when none is there.
bool SkipLineEnd(std::string_view& text) {
    const size_t before = text.size();
    if (text.starts_with('\r')) text.remove_prefix(1);
    if (text.starts_with('\n')) text.remove_prefix(1);
    return text.size() < before;
}

bool StartsWithEndKeyword(std::string_view text) {
    // Allows one blank and one line end at most before the keyword.
    if (!text.empty() && kBlanks.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
    SkipLineEnd(text);
    return text.starts_with(kEnd);
}

}  // namespace

size_t FindStreamKeyword(std::string_view text) {
    size_t keyword = text.find(kStart);
    // In "endstream stream" the match at 3 follows the regular "d" and is passed over; the result
    // is 10.
    while (keyword != std::string_view::npos && keyword > 0 && IsPDFRegular(text[keyword - 1])) {
        keyword = text.find(kStart, keyword + 1);
    }
    return keyword;
}

std::optional<std::string_view> AfterStreamKeyword(std::string_view text) {
    const size_t keyword = FindStreamKeyword(text);
    if (keyword == std::string_view::npos) return std::nullopt;
    // When only blanks follow, the search gives npos; the minimum turns that into an empty text,
    // which then fails for want of a line end.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks, keyword + kStart.size()), text.size()));
    if (!SkipLineEnd(text)) return std::nullopt;
    return text;
}

std::optional<std::string_view> CutStreamData(std::string_view text, int64_t declaredLength) {
    if (declaredLength < 0) return std::nullopt;
    size_t end = declaredLength;
    if (end >= text.size()) {
        // An object's text ends with little more than "endstream endobj".
        end = text.size() - std::min(text.size(), kBackwardReach);
    } else if (StartsWithEndKeyword(text.substr(end))) {
        return text.substr(0, end);
    }
    size_t keyword = text.find(kEnd, end);
    // With a declared length of 100 and the keyword at 90, the forward search fails and this one,
    // from 79, finds it. A line end before the keyword stays in the data.
    if (keyword == std::string_view::npos) keyword = text.find(kEnd, end - std::min(end, kBackwardReach));
    if (keyword == std::string_view::npos) return std::nullopt;
    return text.substr(0, keyword);
}

}  // namespace quorio::pdf
