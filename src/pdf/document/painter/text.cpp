#include "pdf/document/painter/text.h"

#include <cstdlib>
#include <string>

#include "base/unicode.h"
#include "pdf/document/painter/text_run.h"
#include "pdf/fonts/writing/font.h"
#include "pdf/objects/syntax.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

/// One of the selected font's measures, in points.
template <class Measure>
double InPoints(const TPDFPainter& painter, Measure measure) {
    const PainterState& state = painter.State();
    return state.Font != nullptr ? measure(*state.Font) * state.TextSize / kGlyphUnitsPerEm : 0;
}

int EdgeOf(const TRect& bound, FontEdge edge) {
    switch (edge) {
        case FontEdge::Left: return bound.Left;
        case FontEdge::Top: return bound.Top;
        case FontEdge::Right: return bound.Right;
        case FontEdge::Bottom: return bound.Bottom;
    }
    return 0;
}

}  // namespace

double TextWidth(const TPDFPainter& painter, std::string_view text) {
    return TextMeasure(painter, TextKind::Bytes).Width(ToUnits(painter, text));
}

double WideTextWidth(const TPDFPainter& painter, std::u16string_view text) {
    return TextMeasure(painter, TextKind::Wide).Width(text);
}

double TextAscent(const TPDFPainter& painter) {
    return InPoints(painter, [](const TPDFFont& font) { return font.Ascent(); });
}

double TextDescent(const TPDFPainter& painter) {
    return InPoints(painter, [](const TPDFFont& font) { return font.Descent(); });
}

double TextAscentTM(const TPDFPainter& painter) {
    return InPoints(painter, [](const TPDFFont& font) { return font.AscentTM(); });
}

double TextDescentTM(const TPDFPainter& painter) {
    return InPoints(painter, [](const TPDFFont& font) { return font.DescentTM(); });
}

double TextHeight(const TPDFPainter& painter) {
    return InPoints(painter,
                    [](const TPDFFont& font) { return static_cast<double>(font.Bound().Top) - font.Bound().Bottom; });
}

double TextBound(const TPDFPainter& painter, FontEdge edge) {
    return InPoints(painter, [edge](const TPDFFont& font) { return EdgeOf(font.Bound(), edge); });
}

int GetTextMetrics(const TPDFPainter& painter, TextMetric metric) {
    const TPDFFont* font = painter.State().Font;
    if (font == nullptr) return 0;
    switch (metric) {
        case TextMetric::Ascent: return font->Ascent();
        case TextMetric::Descent: return font->Descent();
        case TextMetric::InternalLeading: return font->InternalLeading();
        case TextMetric::ExternalLeading: return font->ExternalLeading();
        case TextMetric::CharHeight: return std::abs(font->Descent()) + font->Ascent() - font->InternalLeading();
        case TextMetric::AveCharWidth: return font->AveCharWidth();
    }
    return 0;
}

void DrawText(TPDFPainter& painter, double x, double y, std::string_view text) {
    DrawRun(painter, TextKind::Bytes, {x, y}, ToUnits(painter, text));
}

void DrawWideText(TPDFPainter& painter, double x, double y, std::u16string_view text) {
    DrawRun(painter, TextKind::Wide, {x, y}, text);
}

void DrawWideTextRightToLeft(TPDFPainter& painter, double x, double y, std::u16string_view text) {
    if (painter.State().Font == nullptr) return;
    OpenText(painter);
    painter.Add("-1 0 0 1", ' ');
    painter.AddOperator({x, y}, "Tm");
    // Readers differ in what they take from glyphs that go to the left. Some give them back in the order they are
    // written; some gather a run of them into one piece and turn it round, as if it were written in the order it
    // stands from left to right; others take the run's replacement text, where it has one, for all of it. So each
    // character is a marked piece of its own, which cannot be turned round, and the run carries its text in the order
    // it is read, as a replacement text is meant to. A reader that prints a line by turning round each right-to-left
    // stretch of what it found turns that text round too; but no order of glyphs and replacement text serves such a
    // reader and those that give words at their boxes alike.
    painter.Add("/Span<</ActualText" + FormatHexString(EncodeTextString(text, true)) + ">>BDC");
    for (std::u16string_view rest = text; !rest.empty();) {
        const size_t units = rest.size();
        TakeCodePoint(rest);
        painter.Add("/Span BMC", ' ');
        painter.AddString(EncodeText(painter, TextKind::Wide, text.substr(text.size() - units, units - rest.size())),
                          "Tj EMC");
    }
    painter.Add("EMC");
    painter.TextEnd = {x - WideTextWidth(painter, text), y};
    painter.EndPlainText({.LineStart = {x, y}, .Position = painter.TextEnd, .RightToLeft = true});
    painter.Changed();
}

void DrawRotatedText(TPDFPainter& painter, double x, double y, double angle, std::string_view text) {
    DrawRotatedRun(painter, TextKind::Bytes, {x, y}, angle, ToUnits(painter, text));
}

void DrawRotatedWideText(TPDFPainter& painter, double x, double y, double angle, std::u16string_view text) {
    DrawRotatedRun(painter, TextKind::Wide, {x, y}, angle, text);
}

void AppendSpace(TPDFPainter& painter) {
    TPDFFont* font = painter.State().Font;
    if (font == nullptr) return;
    const std::u16string space = font->FixWideText(u" ");
    if (space.empty()) return;
    // Right after a run, the space goes on from where the run ended, as readers find it too.
    const std::optional<TPDFPainter::PlainText> before = painter.PlainTextBefore();
    PagePoint lineStart;
    bool rightToLeft = false;
    if (before && before->Position.X == painter.TextEnd.X && before->Position.Y == painter.TextEnd.Y) {
        using enum StateLine;
        painter.BeginText();
        painter.WritePending({Font, FontColor, FontScaling, FontRise, FontSpacing});
        lineStart = before->LineStart;
        rightToLeft = before->RightToLeft;
    } else {
        lineStart = PlaceText(painter, painter.TextEnd);
    }
    painter.AddString(EncodeText(painter, TextKind::Wide, space), "Tj");
    painter.TextEnd.X += (rightToLeft ? -1 : 1) * WideTextWidth(painter, space);
    painter.EndPlainText({lineStart, painter.TextEnd, rightToLeft});
    painter.Changed();
}

void AppendText(TPDFPainter& painter, std::u16string_view text) {
    const AlignmentScope left(painter, TPDFAlignment::paLeft);
    DrawRun(painter, TextKind::Wide, painter.TextEnd, text);
}

}  // namespace quorio::pdf
