/*
 * Scales a font's matrix to thousandths of the em, and finds glyphs by their StandardEncoding
 * code, going through the glyph name.
 */
#include "pdf/fonts/type1/charstring_font.h"

#include <array>

#include "pdf/fonts/truetype/tables.h"

namespace quorio::pdf {

void FontDictionary::SetFontMatrix(const std::vector<double>& numbers) {
    const std::array entries = {&FontMatrix.eM11, &FontMatrix.eM12, &FontMatrix.eM21,
                                &FontMatrix.eM22, &FontMatrix.eDx,  &FontMatrix.eDy};
    // An entry of 0.001 becomes 1. Entries that `numbers` is too short for keep their value.
    for (size_t i = 0; i < entries.size() && i < numbers.size(); ++i) *entries[i] = numbers[i] * kThousandthsPerEm;
}

std::optional<int> CharstringFont::FindStandardGlyph(double code) const {
    const TPDFCharsetNames& names = StandardEncodingNames();
    // Written as a negation so that NaN fails too, before the cast.
    if (!(code >= 0 && code < static_cast<double>(names.size()))) return std::nullopt;
    const std::string& name = names[static_cast<size_t>(code)];
    return name == kNotDefName ? std::nullopt : FindGlyph(name);
}

const TPDFCharsetNames& StandardEncodingNames() {
    static const TPDFCharsetNames names = FillEncodingNames(TPDFEncodingVector::peStandard);
    return names;
}

}  // namespace quorio::pdf
