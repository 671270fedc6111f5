// Makes a document smaller by giving up the embedded fonts that stand for one of the fourteen standard fonts, which
// every viewer has: Arial for Helvetica, for instance. The font dictionaries are changed where they stand, and a
// program that is given up is emptied or taken out of the table, so that a font that shares it loses it too. Nothing
// here throws.

#pragma once

namespace quorio::pdf {

class TPDFDocument;

/// The numbers are those that callers pass. Any other below UnembedOnly acts as ToStandard, any above does nothing.
enum class FontReplacement {
    ToStandard = 0,
    /// These fonts, and all subsets, also get WinAnsiEncoding and lose their mapping to Unicode.
    ToStandardWinAnsi = 1,
    /// The fonts keep their names and widths, and lose only their programs.
    UnembedOnly = 10,
};

/// Treats the simple fonts of the pages' own resources and of the interactive form.
void ReplaceFonts(TPDFDocument& document, FontReplacement options);

}  // namespace quorio::pdf
