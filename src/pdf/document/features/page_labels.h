// Page labels (ISO 32000, 12.4.2): what a viewer shows in place of a page's position, such as "iii" or "A-4". The
// pages, counted from 1, are divided into ranges, each with a style of numbering, a prefix and a first number.
// Nothing here throws.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFDocument;

/// Starts a range at page `start`, in place of one that starts there already. `style` is "D" for decimal, "R" or "r"
/// for roman numerals, "A" or "a" for letters, or empty for the prefix alone. `offset` is the first number if above 0.
void AddPageLabelEntry(TPDFDocument& document, int start, std::string_view style, int offset,
                       std::u16string_view prefix);
void ClearPageLabels(TPDFDocument& document);

/// The page's position when the document has no labels; empty for a page before the first range.
std::u16string GetPageLabel(TPDFDocument& document, int page);

}  // namespace quorio::pdf
