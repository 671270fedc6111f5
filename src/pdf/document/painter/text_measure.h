// What lets byte text and wide text (see text.h) share every routine.
//
// Inside this folder a text of either kind is a string of 16-bit *units*: UTF-16 for wide text, and one of the font's
// codes to a unit for byte text. Only measuring and encoding need to know which it is.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

enum class TextKind { Bytes, Wide };

inline constexpr double kGlyphUnitsPerEm = 1000;

/// The blank or the no-break space.
constexpr bool IsSpace(char16_t unit) {
    return unit == u' ' || unit == u'\u00A0';
}

/// Between byte text in the selected font and its units.
std::u16string ToUnits(const TPDFPainter& painter, std::string_view text);
std::string FromUnits(const TPDFPainter& painter, std::u16string_view units);
/// The units of a delimiter or a break string, which has one byte to a character whatever the font.
std::u16string MarkerUnits(std::string_view marker);

/// The bytes that show the text in the selected font, of which there must be one.
std::string EncodeText(const TPDFPainter& painter, TextKind kind, std::u16string_view text);

/// The number of units of the first character: 2 for a surrogate pair, else 1.
size_t FirstCharLength(TextKind kind, std::u16string_view text);

/// What the width of a text depends on. Unlike widths, extents add up without rounding errors.
struct TextExtent {
    int64_t GlyphWidths = 0;
    int64_t Characters = 0;
    int64_t Spaces = 0;

    TextExtent operator+(const TextExtent& other) const {
        return {GlyphWidths + other.GlyphWidths, Characters + other.Characters, Spaces + other.Spaces};
    }
    TextExtent operator-(const TextExtent& other) const {
        return {GlyphWidths - other.GlyphWidths, Characters - other.Characters, Spaces - other.Spaces};
    }
};

/// Measures text of one kind with the painter's settings as they are at each call. It borrows the painter's state, so
/// the painter must outlive it.
class TextMeasure {
public:
    TextMeasure(const TPDFPainter& painter, TextKind kind) : FState(painter.State()), FKind(kind) {}

    TextExtent Extent(std::u16string_view text) const;
    double Width(const TextExtent& extent) const;
    double Width(std::u16string_view text) const { return Width(Extent(text)); }
    /// Without the character spacing after the last character.
    double VisibleWidth(const TextExtent& extent) const;
    double VisibleWidth(std::u16string_view text) const { return VisibleWidth(Extent(text)); }
    /// False for wide text in a Unicode font.
    bool CountsSpacing() const;

private:
    const PainterState& FState;
    TextKind FKind;
};

/// How much of a text's width lies before its anchor: 0, a half or all.
constexpr double AnchorShare(TPDFAlignment alignment) {
    if (alignment == TPDFAlignment::paCenter) return 0.5;
    return alignment == TPDFAlignment::paRight ? 1 : 0;
}

}  // namespace quorio::pdf
