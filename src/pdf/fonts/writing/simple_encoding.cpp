/*
 * Turns a one-byte encoding into a map from characters to codes. BuildEncodingCMap lays the
 * differences over a base table of glyph names and then enters the codes in ascending order
 * through AddByteCode, so that the lowest code of a character wins. NewDifferences goes the other
 * way and writes a table of names as a PDF array.
 */
#include "pdf/fonts/writing/simple_encoding.h"

#include "pdf/fonts/font_objects.h"

namespace quorio::pdf {

void AddByteCode(TVavezuPDFLibraryCMap& cmap, char16_t character, int code) {
    cmap.AddMapping(kCharacterSize, character, std::string(1, static_cast<char>(code)));
}

TVavezuPDFLibraryCMap BuildEncodingCMap(std::string_view baseEncoding, const TPDFArray* differences) {
    using enum TPDFEncodingVector;
    const TPDFEncodingVector base = baseEncoding == kMacRomanEncoding ? peMacRoman : peWinAnsi;
    TPDFCharsetNames names;
    for (const LatinGlyph& glyph : LatinCharacterSet()) {
        // A negative code means that the base encoding lacks the glyph.
        if (const int code = glyph.Code(base); code >= 0) names[code] = glyph.Name;
    }
    ApplyDifferences(names, differences);

    TVavezuPDFLibraryCMap cmap;
    for (int code = 0; code < kSimpleCodeCount; ++code) {
        if (const char16_t character = GlyphNameToUnicode(names[code])) AddByteCode(cmap, character, code);
    }
    return cmap;
}

TVavezuPDFLibraryCMap BuildIdentityByteCMap(int firstCode, int lastCode) {
    TVavezuPDFLibraryCMap cmap;
    for (int code = firstCode; code <= lastCode; ++code) AddByteCode(cmap, static_cast<char16_t>(code), code);
    return cmap;
}

void SetNamedEncoding(FontRecord& font, std::string_view encodingName) {
    font.FontDict->AddName("Encoding", encodingName);
    font.EncodingCMap = BuildEncodingCMap(encodingName);
}

TPDFArray* NewDifferences(TPDFStructure& store, const TPDFCharsetNames& names) {
    TPDFArray* differences = store.NewArray();
    for (int code = 0; code < kSimpleCodeCount; ++code) {
        if (names[code].empty()) continue;
        // A number opens a run of consecutive codes: names at 65, 66 and 70 give 65, two names, 70
        // and one name. Code 0 has no predecessor to look at.
        if (code == 0 || names[code - 1].empty()) differences->AddNumber(code);
        differences->AddName(names[code]);
    }
    return differences;
}

}  // namespace quorio::pdf
