/*
 * Keeps the painter's text state and its prepared operator lines in step. A setter stores the new
 * value first and then formats a line from it, which SetLine files under a StateLine key.
 * Underline and highlight settings go into the state alone, as numbers or ready-made lines.
 */
#include "pdf/document/painter/text_state.h"

#include "pdf/fonts/writing/font.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

constexpr int kLastTextMode = 7;
// A size of 12 gives an underline 12 * 0.0625 = 0.75 wide.
constexpr double kUnderlineWidthPerPoint = 0.0625;

// Character and word spacing share one line, so both are formatted from the state whenever either
// changes; writing one alone would drop the other. Callers must store the new value first. The
// blank in "Tc " parts the two operators.
void PrepareSpacingLine(TPDFPainter& painter) {
    const TextFormat& format = painter.State().Text;
    painter.SetLine(StateLine::FontSpacing, painter.FormatOperator({format.CharSpacing}, "Tc ") +
                                                painter.FormatOperator({format.WordSpacing}, "Tw"));
}

}  // namespace

void SelectFont(TPDFPainter& painter, TPDFFont* font, double size) {
    if (font == nullptr) return;
    PainterState& state = painter.State();
    state.Font = font;
    // A NaN also becomes 1, because the comparison with 0 fails.
    state.TextSize = size > 0 ? size : 1;
    state.Text.Underline.Width = state.TextSize * kUnderlineWidthPerPoint;
    state.Text.Underline.Distance = 0;
    painter.SetLine(StateLine::Font, FormatName(font->Name()) + ' ' + painter.FormatOperator({state.TextSize}, "Tf"));
    painter.SetPending(StateLine::FontColor);
    painter.SetPending(StateLine::FillColor);
}

void SetTextMode(TPDFPainter& painter, int mode) {
    painter.State().Text.Mode = mode >= 0 && mode <= kLastTextMode ? mode : 0;
    // The mode is read back from the state, so the line holds the corrected number: 9 gives "0
    // Tr".
    painter.SetLine(StateLine::TextMode, std::to_string(GetTextMode(painter)) + " Tr");
}

void SetTextScaling(TPDFPainter& painter, double percent) {
    painter.State().Text.Scaling = percent;
    painter.SetLine(StateLine::FontScaling, painter.FormatOperator({percent}, "Tz"));
}

void SetTextRise(TPDFPainter& painter, double rise) {
    painter.State().Text.Rise = rise;
    painter.SetLine(StateLine::FontRise, painter.FormatOperator({rise}, "Ts"));
}

void SetTextCharSpacing(TPDFPainter& painter, double spacing) {
    painter.State().Text.CharSpacing = spacing;
    PrepareSpacingLine(painter);
}

void SetTextWordSpacing(TPDFPainter& painter, double spacing) {
    painter.State().Text.WordSpacing = spacing;
    PrepareSpacingLine(painter);
}

void SetTextColor(TPDFPainter& painter, const PaintColor& color) {
    // Another kind of colour leaves HexColorLine as it was.
    if (const auto* rgb = std::get_if<RGBColor>(&color)) painter.State().HexColorLine = HexColorText(*rgb);
    const std::string line = FillingLine(painter, color);
    painter.SetLine(StateLine::FontColor, line);
    painter.SetPending(StateLine::FillColor);
    // Replaces whatever SetUnderlineColor stored, so a separate underline colour has to be set
    // after the text colour.
    painter.State().Text.Underline.ColorLine = StrokingForm(line);
}

void SetHighlightColor(TPDFPainter& painter, const PaintColor& color) {
    painter.State().Text.Highlight.ColorLine = FillingLine(painter, color);
}

void SetUnderlineColor(TPDFPainter& painter, const PaintColor& color) {
    painter.State().Text.Underline.ColorLine = StrokingLine(painter, color);
}

void SetUnderlineDash(TPDFPainter& painter, double dashOn, double dashOff) {
    UnderlineSettings& underline = painter.State().Text.Underline;
    underline.DashOn = dashOn;
    underline.DashOff = dashOff;
    // Drops an earlier custom line, so that the state doesn't hold two patterns at once.
    underline.CustomDash.clear();
}

void SetUnderlineCustomDash(TPDFPainter& painter, std::string_view dashPattern, double dashPhase) {
    SetUnderlineCustomDashFull(painter,
                               "[ " + std::string(dashPattern) + " ] " + painter.FormatOperator({dashPhase}, "d"));
}

void SetUnderlineCustomDashFull(TPDFPainter& painter, std::string_view dashLine) {
    UnderlineSettings& underline = painter.State().Text.Underline;
    // Both lengths become 1 whatever the pattern says; the pattern itself is in CustomDash.
    underline.DashOn = underline.DashOff = 1;
    underline.CustomDash = dashLine;
}

void ClearTextFormatting(TPDFPainter& painter) {
    const PainterState plain;
    TextFormat format = plain.Text;
    // Both values are saved into the new format before the assignment below overwrites the whole
    // of Text.
    format.Underline.Width = painter.State().Text.Underline.Width;
    format.Underline.Distance = painter.State().Text.Underline.Distance;
    painter.State().Text = format;

    using enum StateLine;
    for (const StateLine line : {TextMode, FontColor, FontScaling, FontRise}) painter.SetLine(line, plain.Line(line));
    // Has to follow the assignment of Text, since it formats the spacings found there.
    PrepareSpacingLine(painter);
}

}  // namespace quorio::pdf
