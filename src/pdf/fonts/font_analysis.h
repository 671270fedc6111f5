// Turns a font dictionary into the record that text showing works with.
//
// The analysis settles the glyph names, makes a rasteriser from the embedded program or from an installed face, and
// reads the widths and the ToUnicode CMap. A missing or mistyped entry keeps its default, so every object gives a
// record.

#pragma once

#include <memory>

#include "pdf/fonts/font_data.h"
#include "pdf/fonts/font_objects.h"

namespace quorio::pdf {

struct FontAnalysisOptions {
    bool InstallFonts = false;     ///< without it, only CFF programs and CJK substitutes get a rasteriser
    bool UsingTextFunnel = false;  ///< symbolic TrueType fonts keep their Differences among the glyph names
    bool DirectFonts = false;      ///< standard fonts are drawn by the system
};

/// `font` is a font dictionary or a reference to one; null, or any other object, gives a record of defaults. The CMaps
/// that it names are added to `cmaps`. The record points into the document (a Type 3 rasteriser holds the font's
/// dictionary), and its rasteriser may share a program's glyphs with other documents through the process's stores.
/// Damaged programs and CMaps throw nothing: they give fewer glyphs, or none. A stream that decodes beyond the limit
/// throws `ELimitError`, a CID font that an installed face stands in for throws as `MakeCJKSubstitute` does, and what
/// the callbacks of `objects` throw is passed on; `cmaps` then keeps what was added.
std::unique_ptr<TPDFFontCollectionData> AnalyseFont(TPDFObject* font, const FontObjectReader& objects,
                                                    const FontAnalysisOptions& options, CMapList& cmaps);

}  // namespace quorio::pdf
