// The font and the format in which a painter sets text. Nothing is written before text is drawn. The alignment, the
// styles of underline and highlight, and kerning are plain fields of TPDFPainter::State.

#pragma once

#include <string_view>

#include "pdf/document/painter/colors.h"
#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

/// Null changes nothing, and a size that is not above 0 becomes 1. Resets the underline's width and distance. The font
/// is borrowed from the document, and must outlive the painter's use of it.
void SelectFont(TPDFPainter& painter, TPDFFont* font, double size);

/// The rendering mode, 0 to 7; any other number means 0.
void SetTextMode(TPDFPainter& painter, int mode);
inline int GetTextMode(const TPDFPainter& painter) {
    return painter.State().Text.Mode;
}
void SetTextScaling(TPDFPainter& painter, double percent);
void SetTextRise(TPDFPainter& painter, double rise);
void SetTextCharSpacing(TPDFPainter& painter, double spacing);
void SetTextWordSpacing(TPDFPainter& painter, double spacing);
/// Extra space between lines.
inline void SetTextSpacing(TPDFPainter& painter, double spacing) {
    painter.State().Text.LineSpacing = spacing;
}

/// Sets the colour of underlines too, and makes the fill colour of shapes pending, since the two share one colour of
/// the stream.
void SetTextColor(TPDFPainter& painter, const PaintColor& color);
inline void SetTextShader(TPDFPainter& painter, std::string_view name) {
    SetTextColor(painter, PatternColor{name});
}
void SetHighlightColor(TPDFPainter& painter, const PaintColor& color);
void SetUnderlineColor(TPDFPainter& painter, const PaintColor& color);

/// The lengths count in line widths.
void SetUnderlineDash(TPDFPainter& painter, double dashOn, double dashOff);
/// Takes the lengths in points, "3 2".
void SetUnderlineCustomDash(TPDFPainter& painter, std::string_view dashPattern, double dashPhase);
/// Takes a whole dash line, "[3 2] 0 d".
void SetUnderlineCustomDashFull(TPDFPainter& painter, std::string_view dashLine);
inline void SetUnderlineWidth(TPDFPainter& painter, double width) {
    painter.State().Text.Underline.Width = width;
}
inline void SetUnderlineDistance(TPDFPainter& painter, double distance) {
    painter.State().Text.Underline.Distance = distance;
}

/// Back to plain black text. The font, its size and the underline's width and distance stay.
void ClearTextFormatting(TPDFPainter& painter);

}  // namespace quorio::pdf
