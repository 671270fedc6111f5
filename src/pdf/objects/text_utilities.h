// Searching, cutting and comparing the engine's byte strings and wide strings. Positions count from 1, and 0 means
// "not found". Where that is not needed, the members of std::string and base/text.h are the plainer choice. A view
// that a function gives is a part of the text that it was given.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace quorio::pdf {

/// 0 also for an empty `part`.
int PosA(std::string_view part, std::string_view text);
/// At most `count` bytes from `index`; an index below 1 counts as 1.
std::string_view CopyA(std::string_view text, int index, int count);

inline std::string_view TrimA(std::string_view text) {
    return Trim(text);
}
inline bool StartsWithA(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
inline bool EndsWithA(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}
inline std::string UpperCaseA(std::string_view text) {
    return UpperCase(text);
}
inline std::string LowerCaseA(std::string_view text) {
    return LowerCase(text);
}
inline std::string ReplaceAllA(std::string_view text, std::string_view oldPattern, std::string_view newPattern) {
    return ReplaceAll(text, oldPattern, newPattern);
}

/// -1, 0 or 1 by the bytes; CompareTextA ignores the case of ASCII letters.
int CompareStrA(std::string_view left, std::string_view right);
int CompareTextA(std::string_view left, std::string_view right);

/// The items of a list such as `a,"b, c" d`: white space separates them like the delimiter, except between double
/// quotes, where a doubled quote stands for one.
std::vector<std::string> SplitDelimitedText(char delimiter, std::string_view text);
/// The number of delimiters plus one.
int CountFields(std::string_view text, char delimiter);
/// Empty when there is no such field. A delimiter in the very first place belongs to field 1.
std::string_view GetField(std::string_view text, char delimiter, int index);

/// An empty `part` is found behind the end of the text.
int WidePos(std::u16string_view part, std::u16string_view text);
/// Inserts `source` so that it begins at `index`, or at the nearer end of the text.
void WideInsert(std::u16string_view source, std::u16string& text, int index);

struct ReplaceFlags {
    bool ReplaceAll = false;
    bool IgnoreCase = false;
};

std::u16string WideReplace(std::u16string_view text, std::u16string_view oldPattern, std::u16string_view newPattern,
                           ReplaceFlags flags);

/// Eight random lower-case hexadecimal digits, to name a new resource. Throws `Exception` "The secure random
/// generator is not available" when the system has no random bytes to give.
std::string NewUniqueID();

}  // namespace quorio::pdf
