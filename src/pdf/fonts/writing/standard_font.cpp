// The fourteen standard fonts. Every reader has them, so the document gets only their names; the widths are for us.

#include "pdf/fonts/writing/font_dictionaries.h"
#include "pdf/fonts/writing/makers.h"
#include "pdf/fonts/writing/simple_encoding.h"

namespace quorio::pdf {
namespace {

constexpr int kFirstLatinCode = 24;
constexpr int kLastSymbolicCode = 254;
constexpr int kStandardHeight = 1000;

// Widths[i] belongs to code firstChar + i, and a code that gets no glyph later keeps width 0. The
// range 32 to 254 gives 223 entries.
void SetCodeRange(FontRecord& font, int firstChar, int lastChar) {
    font.FirstChar = firstChar;
    font.LastChar = lastChar;
    font.Widths.assign(lastChar - firstChar + 1, 0);
}

// SetCodeRange must come first, with a range that covers the codes of the glyphs, because the code
// less FirstChar is the index into Widths.
void AddSymbolicWidths(FontRecord& font, StandardFontIndex index) {
    const auto glyphs = index == StandardFontIndex::Symbol ? SymbolCharacterSet() : DingbatsCharacterSet();
    for (const SymbolicGlyph& glyph : glyphs) font.Widths[glyph.Code - font.FirstChar] = glyph.Width;
}

void AddLatinWidths(FontRecord& font, StandardFontIndex index) {
    for (const LatinGlyph& glyph : LatinCharacterSet()) {
        const int code = glyph.Code(TPDFEncodingVector::peWinAnsi);
        // The test also drops glyphs that WinAnsiEncoding lacks, whose code is negative. The font
        // with index 1 has its widths in column 0.
        if (code >= font.FirstChar) font.Widths[code - font.FirstChar] = glyph.Widths[static_cast<int>(index) - 1];
    }
    // The no-break space takes the width of the space, which the loop must have entered by now.
    font.Widths[kNoBreakSpace - font.FirstChar] = font.Widths[' ' - font.FirstChar];
}

bool IsSymbolic(StandardFontIndex index) {
    return index == StandardFontIndex::Symbol || index == StandardFontIndex::ZapfDingbats;
}

TVavezuPDFLibraryCMap BuildSymbolCMap() {
    TVavezuPDFLibraryCMap cmap;
    for (const SymbolicGlyph& glyph : SymbolCharacterSet()) AddByteCode(cmap, glyph.Unicode, glyph.Code);
    return cmap;
}

}  // namespace

// Sets the codes 24 to 255 for either kind of font, while MakeStandardFont gives a symbolic font
// the codes 32 to 254.
void FillStandardWidths(FontRecord& font, StandardFontIndex index) {
    SetCodeRange(font, kFirstLatinCode, kSimpleCodeCount - 1);
    if (IsSymbolic(index)) return AddSymbolicWidths(font, index);
    AddLatinWidths(font, index);
}

FontRecord MakeStandardFont(TPDFStructure& store, std::string_view baseFont, StandardFontIndex index) {
    const StandardFontMetrics& metrics = GetStandardFontMetrics(index);
    FontRecord font{.FontType = TPDFFontType::ftStandard, .FontName = std::string(baseFont)};
    font.Metrics = {
        .Bound = metrics.Bound, .Ascent = metrics.Ascent, .Descent = metrics.Descent, .Height = kStandardHeight};
    font.FontDict = NewFontDictionary(store, "Type1", baseFont);
    // A symbolic font gets no Encoding entry here, so readers use the one built into it;
    // EncodingCMap serves to encode the text that is written.
    if (IsSymbolic(index)) {
        SetCodeRange(font, ' ', kLastSymbolicCode);
        AddSymbolicWidths(font, index);
        font.EncodingCMap =
            index == StandardFontIndex::Symbol ? BuildSymbolCMap() : BuildIdentityByteCMap(' ', kLastSymbolicCode);
    } else {
        FillStandardWidths(font, index);
        SetNamedEncoding(font, kWinAnsiEncoding);
    }
    font.IndRef = store.MakeIndirect(font.FontDict);
    return font;
}

}  // namespace quorio::pdf
