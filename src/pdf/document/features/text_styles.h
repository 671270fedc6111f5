// A style is a named snapshot of the painter's text settings that can be applied again on any page. Styles live in
// memory only, and their names are compared exactly. A style keeps the painter's font, which is the document's own;
// the styles last until the document is loaded again, made blank or destroyed. The painter throws as it says on its
// first use (pages/page_painter.h); nothing else here throws.

#pragma once

#include <string_view>

namespace quorio::pdf {

class TPDFDocument;

/// A style of that name is replaced, and keeps its place.
void SaveStyle(TPDFDocument& document, std::string_view style);
/// Enters the style's font on the selected page too. Colour, width and dash of lines are restored only when the style
/// outlines its glyphs. False when there is no such style.
bool ApplyStyle(TPDFDocument& document, std::string_view style);
bool RemoveStyle(TPDFDocument& document, std::string_view style);
/// The style's place in the order of creation, from 0; -1 when there is none.
int FindStyle(TPDFDocument& document, std::string_view style);

}  // namespace quorio::pdf
