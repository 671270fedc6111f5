// The glyphs of a Unicode font. Such a font may have tens of thousands, so the document gets the widths and the
// characters only of those that it has used.

#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pdf/fonts/truetype/parser.h"
#include "pdf/fonts/writing/font_record.h"

namespace quorio::pdf {

class TPDFStream;

class UnicodeGlyphs {
public:
    /// `Update` writes into `cidFont` and, unless that is null, `toUnicode`, which are kept and must outlive the
    /// glyphs. What is needed of `parser` and `characters` is copied.
    UnicodeGlyphs(const TPDFTrueTypeParser& parser, const UnicodeChars& characters, TEngineUnicodeEncoding encoding,
                  TPDFDictionary& cidFont, TPDFStream* toUnicode);

    std::optional<int> GlyphOf(char32_t character) const;
    /// 0 for a character without a glyph.
    int CharWidth(char32_t character) const;
    void SetCharWidth(char32_t character, int width);

    /// Marks a glyph as used and gives its width; 0 for one that the font does not have.
    int UseGlyph(int glyph);
    /// Gives the characters that have a glyph of some width, and marks those glyphs as used.
    std::u16string Use(std::u16string_view text);

    std::string Encode(std::u16string_view text) const;

    /// Writes DW, W and the ToUnicode CMap, unless nothing has changed since the last time.
    void Update();

private:
    struct TEngineUnicodeChar {
        char32_t UnicodeChar = 0;
        int Width = 0;
        bool Used = false;
    };

    int CommonestWidth() const;
    std::optional<int> CIDOf(int glyph) const;
    void UpdateUnicodeWidths();
    void UpdateUnicodeToUnicode();

    TEngineUnicodeEncoding FEncoding;
    TPDFDictionary& FCIDFont;
    TPDFStream* FToUnicode;
    std::vector<TEngineUnicodeChar> FGlyphs;
    TPDFTTEncodingRecord FGlyphMap;
    std::map<char32_t, int> FCIDMap;  ///< empty where the CIDs are the glyph numbers
    bool FChanged = true;
};

}  // namespace quorio::pdf
