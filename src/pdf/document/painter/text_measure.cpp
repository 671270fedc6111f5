/*
 * Turns byte text and wide text into one form, strings of units, and from there into the bytes to
 * show or into widths. The selected font decides the path: a CJK font packs two bytes into each
 * unit of byte text, and a Unicode font measures wide text as a whole. Measuring takes two steps:
 * an extent of whole numbers comes first, and size, spacing and scaling are applied to it only at
 * the end.
 */
#include "pdf/document/painter/text_measure.h"

#include <algorithm>

#include "base/unicode.h"
#include "pdf/fonts/writing/font.h"

namespace quorio::pdf {
namespace {

bool HasFontOfType(const PainterState& state, TPDFFontType type) {
    return state.Font != nullptr && state.Font->FontType() == type;
}

}  // namespace

// In a CJK font, pairs of bytes are folded in place, high byte first, so 0x12 0x34 becomes 0x1234.
// Writing at i never overtakes reading at 2i, and an odd last byte is dropped.
std::u16string ToUnits(const TPDFPainter& painter, std::string_view text) {
    std::u16string units = MarkerUnits(text);
    if (!HasFontOfType(painter.State(), TPDFFontType::ftCJK)) return units;
    for (size_t i = 0; i < units.size() / 2; ++i)
        units[i] = static_cast<char16_t>(units[2 * i] << 8 | units[2 * i + 1]);
    units.resize(units.size() / 2);
    return units;
}

std::string FromUnits(const TPDFPainter& painter, std::u16string_view units) {
    const bool hasTwoBytes = HasFontOfType(painter.State(), TPDFFontType::ftCJK);
    std::string text;
    for (const char16_t unit : units) {
        if (hasTwoBytes) text += static_cast<char>(unit >> 8);
        text += static_cast<char>(unit);
    }
    return text;
}

std::u16string MarkerUnits(std::string_view marker) {
    std::u16string units;
    for (const char byte : marker) units += static_cast<unsigned char>(byte);
    return units;
}

std::string EncodeText(const TPDFPainter& painter, TextKind kind, std::u16string_view text) {
    const PainterState& state = painter.State();
    const bool keepsNoBreakSpace = kind == TextKind::Wide ? HasFontOfType(state, TPDFFontType::ftUnicode)
                                                          : !HasFontOfType(state, TPDFFontType::ftCJK);
    std::u16string units(text);
    if (!keepsNoBreakSpace) std::replace(units.begin(), units.end(), kNoBreakSpace, u' ');
    return kind == TextKind::Wide ? state.Font->GetCharacterCodes(units) : FromUnits(painter, units);
}

// Half of a surrogate pair on its own counts as 1, and so does empty text, so a caller has to
// check for the end itself.
size_t FirstCharLength(TextKind kind, std::u16string_view text) {
    return kind == TextKind::Wide && text.size() > 1 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]) ? 2 : 1;
}

TextExtent TextMeasure::Extent(std::u16string_view text) const {
    TextExtent extent{0, std::ssize(text), std::count_if(text.begin(), text.end(), IsSpace)};
    if (!CountsSpacing()) {
        // Spacing goes uncounted only when a Unicode font is selected, so the font cannot be null
        // here, while the other branch has to check.
        extent.GlyphWidths = FState.Font->GetUnicodeWidth(text);
    } else if (FState.Font != nullptr) {
        for (const char16_t unit : text) extent.GlyphWidths += FState.Font->CharWidth(unit);
    }
    return extent;
}

// At size 12, glyph widths of 2500 and five characters with a spacing of 1 give 30 + 5 = 35, which
// a scaling of 50 halves to 17.5.
double TextMeasure::Width(const TextExtent& extent) const {
    if (FState.Font == nullptr) return 0;
    double width = FState.TextSize * static_cast<double>(extent.GlyphWidths) / kGlyphUnitsPerEm;
    if (CountsSpacing()) {
        width += static_cast<double>(extent.Characters) * FState.Text.CharSpacing;
        width += static_cast<double>(extent.Spaces) * FState.Text.WordSpacing;
    }
    return FState.Text.Scaling * width / 100;
}

double TextMeasure::VisibleWidth(const TextExtent& extent) const {
    return Width(extent) - FState.Text.Scaling / 100 * FState.Text.CharSpacing;
}

bool TextMeasure::CountsSpacing() const {
    return FKind == TextKind::Bytes || !HasFontOfType(FState, TPDFFontType::ftUnicode);
}

}  // namespace quorio::pdf
