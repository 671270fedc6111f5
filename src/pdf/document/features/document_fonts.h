// The fonts in which text can be written on a document's pages. The document owns them, gives each a resource name
// of its own, and before every save has the subsets completed with the characters that were used.
//
// Each creator builds the font as the TPDFFont maker of the same name does, compressed if the document's settings say
// so. When that fails it gives null and the list of fonts stays as it was. A font that is given lives until the
// document is loaded again, made blank or destroyed. Every creator names the font, and throws as document.h says of
// random names; one that reads a stream passes on what the stream throws. Nothing else here throws, but NewStdFont and
// FindFonts.

#pragma once

#include <string_view>

#include "pdf/fonts/standard_fonts.h"

namespace quorio {
class Stream;
}

namespace quorio::platform {
class InstalledFace;
}

namespace quorio::pdf {

class TPDFDocument;
class TPDFFont;
class TPDFIndRef;

/// Throws `ERangeError` "Range check error" for `StandardFontIndex::None` and any value outside the fourteen.
TPDFFont* NewStdFont(TPDFDocument& document, StandardFontIndex stdFont);
TPDFFont* NewTrueTypeFont(TPDFDocument& document, std::string_view fontName, bool embed, bool loadKernPairs);
TPDFFont* NewTrueTypeFontFromStream(TPDFDocument& document, Stream& source);
TPDFFont* NewType1Font(TPDFDocument& document, std::u16string_view fileName);
TPDFFont* NewOpenTypeFont(TPDFDocument& document, Stream& source);
TPDFFont* NewUnicodeFont(TPDFDocument& document, std::u16string_view fontFileOrName, int encodingOptions,
                         bool useFontName);
TPDFFont* NewSubsettedFont(TPDFDocument& document, std::string_view fontName, int charSet,
                           std::u16string_view subsetChars);
TPDFFont* NewSubsettedTrueTypeFont(TPDFDocument& document, std::u16string_view fontName,
                                   std::u16string_view subsetChars, int options);
/// Of that face, under its family's name; every glyph advances at least `leastAdvance` thousandths of the em.
TPDFFont* NewSubsettedTrueTypeFont(TPDFDocument& document, const platform::InstalledFace& face,
                                   std::u16string_view subsetChars, int options, int leastAdvance = 0);
TPDFFont* NewSubsettedTrueTypeFontFromStream(TPDFDocument& document, Stream& source, std::u16string_view subsetChars);
TPDFFont* NewCJKFont(TPDFDocument& document, int cjkFontID);

/// A standard font for the fields of the interactive form, under its customary name such as "Helv", which is added to
/// the form's resources; the form is made if the document has none. The IDs run from 0 for Courier to 13 for
/// ZapfDingbats; any other means Helvetica.
TPDFIndRef* StandardFont(TPDFDocument& document, int standardFontID);

/// Adds the simple fonts of a loaded file that the list lacks, and decodes every object of the table to find them. The
/// result counts the composite ones too, whose /ToUnicode is read: one that would decode to more than a stream may
/// hold throws `ELimitError` "A stream is too large when it is decoded". It names each font that it adds, as the
/// creators do, and so throws as they do.
int FindFonts(TPDFDocument& document);
/// Brings the objects of every font up to date. Saving does so by itself.
void UpdateFonts(TPDFDocument& document);

int FontCount(TPDFDocument& document);
/// Counted from 0; null out of range.
TPDFFont* GetFont(TPDFDocument& document, int fontIndex);
bool IsFont(TPDFDocument& document, const TPDFFont* font);
/// Whether one of the fonts has that object as its dictionary.
bool FontExists(TPDFDocument& document, int objNum, int genNum);

/// Whether that page, or for 0 any page, has a dictionary of fonts of its own, or the root of the page tree has fonts.
bool HasFontResources(TPDFDocument& document, int pageNumber);

}  // namespace quorio::pdf
