// The CMaps that a document may use by name alone ("90ms-RKSJ-H", "Identity-H"), and the characters of the four
// Chinese, Japanese and Korean character collections. Each is unpacked when it is first asked for and then shared by
// the whole process: any thread may ask, and what is given is never changed. A span given here lasts for the process.

#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pdf/fonts/cmaps/cmap.h"

namespace quorio::pdf {

/// The text of the CMap of exactly this name; empty when there is none. This one is unpacked anew each time.
std::string LoadPredefinedCMap(std::string_view name);

/// The same, parsed; null when there is none.
std::shared_ptr<const TVavezuPDFLibraryCMap> GetPredefinedCMap(std::string_view name);

inline constexpr int kJapaneseCodePage = 932;
inline constexpr int kSimplifiedChineseCodePage = 936;
inline constexpr int kKoreanCodePage = 949;
inline constexpr int kTraditionalChineseCodePage = 950;

/// The character of each CID, or 0, in the collection that goes with one of those code pages; any other number gives
/// the Japanese one.
std::span<const uint16_t> GetCIDToUnicodeTable(int codePage);

}  // namespace quorio::pdf
