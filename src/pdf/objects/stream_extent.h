// Where the data of a stream lies in the text of its object. /Length is wrong in so many files that it is only
// believed when "endstream" stands where it says. What both functions give is a part of `text`.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorio::pdf {

/// Where the keyword "stream" first stands in `text` as a word of its own, not as the end of "endstream": a dictionary
/// that a stray "endstream" follows has no data. `npos` when it stands nowhere.
size_t FindStreamKeyword(std::string_view text);

/// What follows the first keyword "stream" in `text` and its line end. Nothing without the keyword or the line end.
std::optional<std::string_view> AfterStreamKeyword(std::string_view text);

/// The stream data at the start of `text`: `declaredLength` bytes when "endstream" follows them, else everything up to
/// an "endstream" that stands later or a little earlier. Nothing when there is none, or the length is negative.
std::optional<std::string_view> CutStreamData(std::string_view text, int64_t declaredLength);

}  // namespace quorio::pdf
