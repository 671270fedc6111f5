// Our drawings of the 14 standard rubber stamps (ISO 32000, 12.5.6.12), for annotations that bring none of their own.
// Each is its name in block capitals within a rounded frame, over a grey shadow. No font is needed to draw one.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

/// Every drawing lies within this box, which starts at the origin.
inline constexpr int kStampWidth = 120;
inline constexpr int kStampHeight = 33;

/// A content stream. The name is compared exactly, and one that is unknown gives "Draft".
std::string GetStampAppearance(std::string_view name);

}  // namespace quorio::pdf
