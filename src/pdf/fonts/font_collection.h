// The fonts of a document as its pages use them.
//
// Content selects a font again and again, but it is analysed only the first time. The collection keeps the records,
// with their rasterisers and the glyphs that those have built, for as long as the document is open. It also holds the
// CMaps of the composite fonts, and answers for the selected font how a shown string is cut into codes and what text
// each code stands for. One rendering uses it at a time.
//
// The records point into the document, whose store must outlive the collection. A selection that analyses a font
// throws what `AnalyseFont` throws, and then leaves the selection as it was.

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "pdf/fonts/font_analysis.h"

namespace quorio::pdf {

class TPDFFontCollection {
public:
    /// Both are read when a font is analysed; changing them leaves the fonts already met as they are.
    FontAnalysisOptions Options;
    FontObjectReader Objects;

    /// The selected font, or null before the first selection. A record lives as long as the collection.
    TPDFFontCollectionData* FoundFontData() const { return FFoundFontData; }

    /// Selects a font, analysing it if it is new. A direct font is known by its dictionary's address, which must not
    /// be freed while the collection lives.
    void GetFontData(TPDFIndRef& reference);
    void GetFontDataFromDict(TPDFDictionary& dictionary);

    /// Selects the indirect font of this number if it has been met; else the selection stays.
    void FastGetFontData(int objNum);

    /// Goes back to what `FoundFontData` once gave, as after a Type 3 glyph that has shown text of its own.
    void SelectFontData(TPDFFontCollectionData* font) { FFoundFontData = font; }

    const CMapList& CMaps() const { return FCMaps; }

    /// The codes of a string that is shown in the selected composite font.
    TVavezUZOCodeList GetCodeList(std::string_view text) const;

    /// The text that a code of the selected font stands for; empty when that is not known. A Korean font in KSCms-UHC-H
    /// without a ToUnicode CMap is read in code page 949, and throws `EConvertError` where the system lacks that.
    std::u16string GetWideMap(int charCode) const;

    /// The glyph name ("U+3042") that shows a code of the selected composite font in a face that stands in for it;
    /// empty when the character is not known. Such a face shares characters with the missing font, not glyph indexes.
    std::string GetSubstituteGlyphName(int charCode) const;

private:
    char32_t SubstituteCharacter(int charCode) const;

    std::unordered_map<int, std::unique_ptr<TPDFFontCollectionData>> FIndirectFonts;
    std::unordered_map<const TPDFDictionary*, std::unique_ptr<TPDFFontCollectionData>> FDirectFonts;
    TPDFFontCollectionData* FFoundFontData = nullptr;
    CMapList FCMaps;
};

}  // namespace quorio::pdf
