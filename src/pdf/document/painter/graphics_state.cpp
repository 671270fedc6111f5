/*
 * Turns each change of colour, pen or dash into PDF operators and hands them to the painter as a
 * state line. The pen setters go through SetPen, which stores the number and rebuilds one shared
 * line, while the dash setters end in the overload that takes a finished line. Saving and
 * restoring write at once, and no pen or colour value is put aside here, so after LoadState the
 * painter still holds the settings made last.
 */
#include "pdf/document/painter/graphics_state.h"

#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

constexpr double kShortestDash = 0.1;

// Width, miter limit, cap and join share the LineWidth state line, so a change to one writes out
// all four from the pen. A line with the new value alone would replace the other three.
template <class Value>
void SetPen(TPDFPainter& painter, Value PenSettings::*setting, Value value) {
    PenSettings& pen = painter.State().Pen;
    pen.*setting = value;
    painter.SetLine(StateLine::LineWidth, painter.FormatOperator({pen.MiterLimit}, "M ") +
                                              painter.FormatOperator({pen.Width}, "w ") + std::to_string(pen.Cap) +
                                              " J " + std::to_string(pen.Join) + " j");
}

bool HoldsOnlyNumbers(std::string_view text) {
    std::string words(text);
    std::replace_if(words.begin(), words.end(), IsPDFWhiteSpace, ' ');
    for (const std::string_view word : Split(words, ' ')) {
        // PDF numbers have no exponent form, so "2e1" is refused whatever ParseDouble makes of it.
        // Empty words, from doubled blanks or an empty text, pass.
        const bool hasExponent = word.find_first_of("eE") != std::string_view::npos;
        if (!word.empty() && (hasExponent || !ParseDouble(word))) return false;
    }
    return true;
}

}  // namespace

void SetFillColor(TPDFPainter& painter, const PaintColor& color) {
    painter.SetLine(StateLine::FillColor, FillingLine(painter, color));
    painter.SetPending(StateLine::FontColor);
}

void SetLineColor(TPDFPainter& painter, const PaintColor& color) {
    painter.SetLine(StateLine::LineColor, StrokingLine(painter, color));
}

void SetBkColor(TPDFPainter& painter, const RGBColor& color) {
    painter.SetBkColorLine(FillingLine(painter, color));
}

void SetLineWidth(TPDFPainter& painter, double width) {
    // PDF wants a line width that is not negative, so -2 is stored as 2.
    SetPen(painter, &PenSettings::Width, std::abs(width));
}

int LineWidthThou(const TPDFPainter& painter) {
    return RoundSaturated(GetLineWidth(painter) * 1000);
}

void SetMiterLimit(TPDFPainter& painter, double limit) {
    SetPen(painter, &PenSettings::MiterLimit, limit);
}

void SetLineCap(TPDFPainter& painter, int cap) {
    SetPen(painter, &PenSettings::Cap, cap);
}

void SetLineJoin(TPDFPainter& painter, int join) {
    SetPen(painter, &PenSettings::Join, join);
}

void SetLineDash(TPDFPainter& painter, double dashOn, double dashOff) {
    // Both lengths must reach the limit: 3 and 2 give a dashed line, 3 and 0.05 a solid one.
    const bool isDashed = dashOn >= kShortestDash && dashOff >= kShortestDash;
    SetLineDash(painter, isDashed ? "[ " + painter.FormatOperator({dashOn, dashOff}, "] 0 d") : kSolidDashLine);
}

void SetLineDash(TPDFPainter& painter, std::string_view dashLine) {
    painter.SetLine(StateLine::LineDash, std::string(dashLine));
}

bool SetLineDashEx(TPDFPainter& painter, std::string_view dashValues) {
    if (!HoldsOnlyNumbers(dashValues)) return false;
    SetLineDash(painter, dashValues.empty() ? kSolidDashLine : "[ " + std::string(dashValues) + "] 0 d");
    return true;
}

void SetCustomLineDash(TPDFPainter& painter, std::string_view dashArray) {
    SetLineDash(painter, painter.State().Line(StateLine::LineDash) + std::string(dashArray) + " d");
}

void HideLineProperties(TPDFPainter& painter) {
    using enum StateLine;
    // FontColor is not in the list, so a text colour that is pending stays so.
    for (const StateLine line : {FillColor, LineColor, LineWidth, LineDash}) painter.SetPending(line, false);
}

void SetGS(TPDFPainter& painter, std::string_view name) {
    painter.Add(FormatName(name) + " gs");
}

void SaveState(TPDFPainter& painter) {
    painter.Add("q");
    painter.Changed();
}

void LoadState(TPDFPainter& painter) {
    painter.Add("Q");
    // Comes before Changed, so that the lines are already pending when the change is notified.
    painter.ChangeAll();
    painter.Changed();
}

}  // namespace quorio::pdf
