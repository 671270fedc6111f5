/*
 * Writes a run of text as page content in layers: highlight boxes first, then the text itself,
 * then the underlines, so that each layer lies over the one before. DrawRun leads through these
 * steps. They share the painter's state, in which changed settings wait as pending lines until
 * something drawn needs them, so a step that borrows the fill colour or the pen has to put it
 * back. The line start that DrawRun records when it ends its text is what lets PlaceText continue
 * the same text object for the next run.
 */
#include "pdf/document/painter/text_run.h"

#include <vector>

#include "base/numbers.h"
#include "pdf/document/painter/frames.h"
#include "pdf/document/painter/graphics_state.h"
#include "pdf/document/painter/shapes.h"
#include "pdf/document/painter/text.h"
#include "pdf/fonts/writing/font.h"
#include "pdf/objects/numbers.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

// A fixed distance on either side, not a share of the text size: a span from 100 to 110 gets a box
// from 99.5 to 110.5.
constexpr double kHighlightMargin = 0.5;
// Shares of the text size.
constexpr double kUnderlineGap = 0.125;
constexpr double kStrikeoutHeight = 0.3;

/// The heights above the baseline at which the underline style has its lines.
std::vector<double> UnderlineHeights(const TPDFPainter& painter) {
    const PainterState& state = painter.State();
    // At size 12 and distance 0 the gap is 1.5, so a double underline lies at -1.5 and -3, and a
    // strikeout at 3.6. A larger distance moves underlines down, but the strikeout and the
    // overline up.
    const double gap = state.TextSize * kUnderlineGap + state.Text.Underline.Distance;
    using enum TPDFUnderlineStyle;
    switch (state.Text.Underline.Style) {
        case usSingle: return {-gap};
        case usDouble: return {-gap, -2 * gap};
        case usStrikeout: return {state.TextSize * kStrikeoutHeight + state.Text.Underline.Distance};
        case usOver: return {TextAscent(painter) + gap};
        case usNone: break;
    }
    return {};
}

void SelectUnderlinePen(TPDFPainter& painter, double lineWidth) {
    const UnderlineSettings& underline = painter.State().Text.Underline;
    painter.SetLine(StateLine::LineColor, underline.ColorLine);
    SetLineWidth(painter, lineWidth);
    if (underline.DashOn != 0 && underline.DashOff != 0 && !underline.CustomDash.empty()) {
        SetLineDash(painter, underline.CustomDash);
    } else {
        // The line width must be set before this, as the dash lengths are multiples of it: 3 on
        // and 2 off at width 0.5 give 1.5 and 1.
        SetLineDash(painter, underline.DashOn * GetLineWidth(painter), underline.DashOff * GetLineWidth(painter));
    }
}

bool StrokesGlyphs(int textMode) {
    // Modes 4 to 7 repeat 0 to 3 with clipping added, so the remainder finds all the modes that
    // stroke: 1, 2, 5 and 6.
    return textMode % 4 == 1 || textMode % 4 == 2;
}

// Cuts the text only where two neighbouring units have a kerning amount. If b and c alone have
// one, k, then "abcd" is written as the strings "ab" and "cd" with k between them.
void AddKernedText(TPDFPainter& painter, TextKind kind, std::u16string_view text) {
    painter.Add("[");
    size_t start = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const int amount = painter.State().Font->GetKernAmount(text[i - 1], text[i]);
        if (amount == 0) continue;
        painter.AddString(EncodeText(painter, kind, text.substr(start, i - start)), "");
        painter.AddNumber(amount);
        start = i;
    }
    painter.AddString(EncodeText(painter, kind, text.substr(start)), "] TJ");
}

void AddRunText(TPDFPainter& painter, TextKind kind, std::u16string_view text) {
    const PainterState& state = painter.State();
    // Kerning takes precedence: a kerned run does not go through AddWordSpacedText, even if word
    // spacing is set.
    if (state.UseKerning && state.Font->FontType() != TPDFFontType::ftCJK && !text.empty()) {
        AddKernedText(painter, kind, text);
    } else if (kind == TextKind::Wide && state.Text.WordSpacing != 0) {
        AddWordSpacedText(painter, kind, text, state.Text.WordSpacing);
    } else {
        painter.AddString(EncodeText(painter, kind, text), "Tj");
    }
}

}  // namespace

void DrawHighlights(TPDFPainter& painter, std::span<const TextSpan> spans) {
    const TextFormat& format = painter.State().Text;
    if (format.Highlight.Style == TPDFHighlightStyle::hsNone) return;

    // This has to be a copy, because setting the highlight's colour replaces the line that it is
    // read from.
    const std::string fillColor = painter.State().Line(StateLine::FillColor);
    SetFillColor(painter, ColorOperators{format.Highlight.ColorLine});
    for (const TextSpan& span : spans) {
        const PageBox box{span.X - kHighlightMargin, span.Y + TextBound(painter, FontEdge::Top) + format.Rise,
                          span.Width + 2 * kHighlightMargin, TextHeight(painter)};
        if (format.Highlight.Style == TPDFHighlightStyle::hsRounded) {
            RoundedRectangle(painter, box, box.Height / 4, Paint::Fill);
        } else {
            Rectangle(painter, box, Paint::Fill);
        }
    }
    SetFillColor(painter, ColorOperators{fillColor});
}

void DrawUnderlines(TPDFPainter& painter, std::span<const TextSpan> spans, double lineWidth) {
    const std::vector<double> heights = UnderlineHeights(painter);
    if (heights.empty()) return;

    const PainterState former = painter.GetState();
    SelectUnderlinePen(painter, lineWidth);
    for (const TextSpan& span : spans) {
        for (const double height : heights) {
            DrawLine(painter, {span.X, span.Y + height}, {span.X + span.Width, span.Y + height});
        }
    }
    SetLineWidth(painter, former.Pen.Width);
    for (const StateLine line : {StateLine::LineColor, StateLine::LineDash}) painter.SetLine(line, former.Line(line));
}

void OpenText(TPDFPainter& painter) {
    using enum StateLine;
    painter.WritePending({TextMode});
    // The pen matters to glyphs only if their outlines are stroked. Otherwise its lines stay
    // pending for the next shape.
    if (StrokesGlyphs(painter.State().Text.Mode)) painter.WritePending({LineColor, LineWidth, LineDash});
    painter.WritePending({Font, FontColor, FontScaling, FontRise, FontSpacing});
    painter.BeginText();
}

// "Tm" sets the text matrix outright, so the place does not depend on earlier moves in the text
// object.
void AddTextOrigin(TPDFPainter& painter, double x, double y) {
    painter.Add("1 0 0 1", ' ');
    painter.AddOperator({x, y}, "Tm");
}

PagePoint PlaceText(TPDFPainter& painter, PagePoint origin) {
    using enum StateLine;
    // A move is from the line's start as it was written, so that the places do not drift.
    const auto written = [&](double value) { return ParsePDFReal(FormatPDFReal(value, painter.PDFPrecNum)); };
    // With two decimals, for example, runs at 10.004 and 20.008 start at 10 and 20.01 as written,
    // so the move between them is 10.01 and lands exactly on the second.
    const PagePoint start{written(origin.X), written(origin.Y)};
    const std::optional<TPDFPainter::PlainText> before = painter.PlainTextBefore();
    if (!before || before->RightToLeft) {
        OpenText(painter);
        AddTextOrigin(painter, origin.X, origin.Y);
        return start;
    }
    // Runs that follow each other share a text object, each line moved on from the one before: many words to a page
    // then take a few bytes each, not a text object and a matrix apiece.
    painter.BeginText();
    // PDF allows these settings to change inside a text object, so a new font or colour does not
    // force the run into another one.
    painter.WritePending({TextMode});
    if (StrokesGlyphs(painter.State().Text.Mode)) painter.WritePending({LineColor, LineWidth, LineDash});
    painter.WritePending({Font, FontColor, FontScaling, FontRise, FontSpacing});
    // "Td" counts from the start of the current line, not from the end of its text: after a line
    // start at (100, 700), a run at (130, 700) needs a move of 30 and 0.
    painter.AddOperator({start.X - before->LineStart.X, start.Y - before->LineStart.Y}, "Td");
    return start;
}

bool NeedsExplicitWordSpacing(const TPDFPainter& painter, TextKind kind) {
    return EncodeText(painter, kind, u" ").size() > 1;
}

void AddWordSpacedText(TPDFPainter& painter, TextKind kind, std::u16string_view text, double wordSpacing) {
    std::string line = "[";
    size_t start = 0;
    if (NeedsExplicitWordSpacing(painter, kind)) {
        // Numbers in a "TJ" array are thousandths of the text size and are subtracted from the
        // position, hence the minus sign below. A spacing of 3 at size 12 gives 250, so "a b"
        // becomes [(a )-250(b)]TJ. Fractions are cut off.
        const int64_t amount = TruncSaturated(wordSpacing * kGlyphUnitsPerEm / painter.State().TextSize);
        for (size_t i = 0; i < text.size(); ++i) {
            if (!IsSpace(text[i])) continue;
            line += FormatLiteralString(EncodeText(painter, kind, text.substr(start, i + 1 - start)));
            line += std::to_string(-amount);
            start = i + 1;
        }
    }
    // If "Tw" does work for the font, no cut was made, and this writes the whole text as a single
    // string.
    painter.Add(line + FormatLiteralString(EncodeText(painter, kind, text.substr(start))) + "]TJ");
}

void DrawRun(TPDFPainter& painter, TextKind kind, PagePoint anchor, std::u16string_view text) {
    const PainterState& state = painter.State();
    if (state.Font == nullptr) return;
    const TextMeasure measure(painter, kind);
    const TextExtent extent = measure.Extent(text);
    const double width = measure.VisibleWidth(extent);
    // With the anchor at 300 and a width of 40, the span starts at 300, 280 or 260 for left,
    // centred or right alignment. Its width omits the spacing after the last character, which
    // `TextEnd` below includes.
    const TextSpan span{anchor.X - width * AnchorShare(state.Text.Align), anchor.Y, width};

    DrawHighlights(painter, {&span, 1});
    const PagePoint lineStart = PlaceText(painter, {span.X, span.Y});
    AddRunText(painter, kind, text);
    painter.TextEnd = {span.X + measure.Width(extent), span.Y};
    painter.EndPlainText({lineStart, painter.TextEnd});
    // Lines are paths, which PDF does not allow inside a text object, so the text has to be ended
    // first.
    DrawUnderlines(painter, {&span, 1}, state.Text.Underline.Width);
    painter.Changed();
}

void DrawRotatedRun(TPDFPainter& painter, TextKind kind, PagePoint anchor, double angle, std::u16string_view text) {
    if (painter.State().Font == nullptr) return;
    // The frame has its origin at the anchor, so the run is drawn at (0, 0), and alignment shifts
    // it along the rotated baseline.
    DrawInRotatedFrame(painter, anchor, angle, [&] { DrawRun(painter, kind, {}, text); });
}

}  // namespace quorio::pdf
