// The four fonts in which a document's HTML-styled text is set, and the tags that the caller has added to the known
// ones. They are kept by the document, since the painter forgets its settings whenever a page is selected. The fonts
// are the document's own, which it keeps as long as these; the list of tags lasts until the document is loaded again,
// made blank or destroyed. The default fonts throw as document.h says of random names, and SetHTMLFonts throws as
// well as the painter does on its first use (pages/page_painter.h); nothing else here throws.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorio::pdf {

class TPDFDocument;
class TPDFFont;

enum class HTMLFontStyle { Normal = 1, Bold, Italic, BoldItalic };

/// The first font that is given serves every style, until the others are set.
void SetHTMLFont(TPDFDocument& document, HTMLFontStyle style, TPDFFont* font);
/// Null before any is set, and for a value outside the enumeration.
TPDFFont* GetHTMLFont(TPDFDocument& document, HTMLFontStyle style);
/// The four styles of Helvetica, entered on the selected page, unless fonts have been set already.
void AddDefaultHTMLFonts(TPDFDocument& document);

/// Each entry is a new tag, "=" and the tag that it stands for.
std::vector<std::string>& HTMLEquivalentTags(TPDFDocument& document);
/// The only option is "EquivalentTag", which adds such an entry in lower case.
void SetHTMLOption(TPDFDocument& document, std::string_view optionName, std::string_view optionValue);

/// Hands fonts and tags to the painter, in place of its HTML settings, and enters the fonts on the selected page,
/// adding the defaults first. Call it before HTML text is drawn or measured.
void SetHTMLFonts(TPDFDocument& document);

}  // namespace quorio::pdf
