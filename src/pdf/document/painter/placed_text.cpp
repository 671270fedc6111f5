/*
 * Draws text whose characters are placed one by one: at given advances, as a list of glyphs, or
 * along a circle. In each case the total width is found first, because the alignment shifts the
 * start by a share of it. Spaced text and glyph lists then become a single text object, moved by
 * "Td" or by the numbers of a "TJ" array, while text on an arc is drawn as one rotated run for
 * each character.
 */
#include "pdf/document/painter/placed_text.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "base/text.h"
#include "base/units.h"
#include "pdf/document/painter/frames.h"
#include "pdf/document/painter/text_run.h"
#include "pdf/fonts/writing/font.h"

namespace quorio::pdf {
namespace {

// The width of the underline of spaced text, as a share of the text size.
constexpr double kRegularUnderline = 0.04;
constexpr double kBoldUnderline = 0.08;

// High byte first: 0x0141 becomes the bytes 01 and 41. A code below 256 keeps its leading zero
// byte, as the string is built from two characters and not from a C string.
std::string TwoByteCode(int code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code)};
}

/// One advance for each unit of the text.
std::vector<double> Advances(const TextMeasure& measure, std::u16string_view text, std::span<const double> offsets) {
    // Missing offsets are measured and surplus ones ignored: "abc" with offsets 7 and 8 gets 7, 8
    // and the width of "c".
    std::vector<double> advances(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        advances[i] = i < offsets.size() ? offsets[i] : measure.Width(text.substr(i, 1));
    return advances;
}

// "Td" counts from the start of the previous character, not from where its string ended, so the
// given advance replaces the glyph's width. A character of two units moves by the sum of both: 7
// and 4 give 11. There must be an advance for each unit of the text.
void AddCharactersAt(TPDFPainter& painter, std::u16string_view text, std::span<const double> advances) {
    double move = 0;
    for (size_t i = 0, length = 0; i < text.size(); i += length) {
        length = FirstCharLength(TextKind::Wide, text.substr(i));
        painter.AddOperator({move, 0}, "Td");
        painter.AddString(EncodeText(painter, TextKind::Wide, text.substr(i, length)), "Tj");
        move = advances[i] + (length > 1 ? advances[i + 1] : 0);
    }
}

/// Without advances the text is shown as one string.
void DrawSpacedRun(TPDFPainter& painter, const TextSpan& span, std::u16string_view text,
                   std::span<const double> advances) {
    // Highlights come first so that the text covers them, and underlines wait for "ET", since PDF
    // allows no path inside a text object.
    DrawHighlights(painter, {&span, 1});
    OpenText(painter);
    AddTextOrigin(painter, span.X, span.Y);
    if (advances.empty()) {
        painter.AddString(EncodeText(painter, TextKind::Wide, text), "Tj");
    } else {
        AddCharactersAt(painter, text, advances);
    }
    painter.Add("ET");
    const bool isBold = Contains(painter.State().Font->FontName(), "[Bold");
    DrawUnderlines(painter, {&span, 1}, painter.State().TextSize * (isBold ? kBoldUnderline : kRegularUnderline));
    painter.Changed();
}

void DrawOnArc(TPDFPainter& painter, TextKind kind, const TextArc& arc, std::u16string_view text) {
    if (arc.Radius == 0) return;
    const TextMeasure measure(painter, kind);
    const bool isClockwise = arc.Direction == ArcDirection::Clockwise;
    // Degrees of arc for each point of text, about 0.573 at a radius of 100; the sign gives the
    // direction. Angles start at the top of the circle and grow clockwise.
    const double degreesPerPoint = (isClockwise ? 1 : -1) / (arc.Radius * DegToRad(1));
    double angle = arc.Angle - measure.Width(text) * degreesPerPoint * AnchorShare(painter.State().Text.Align);

    // The alignment is already part of the start angle, so this must come after it; otherwise each
    // character would be shifted again by a share of its own width.
    const AlignmentScope left(painter, TPDFAlignment::paLeft);
    while (!text.empty()) {
        const std::u16string_view character = text.substr(0, FirstCharLength(kind, text));
        text.remove_prefix(character.size());

        // The middle of the character's baseline touches the circle.
        const double width = measure.Width(character);
        const double middle = angle + width * degreesPerPoint / 2;
        const double rotation = (isClockwise ? 0 : 180) - middle;
        // Steps back from the point on the circle by half the width along the turned baseline.
        // Clockwise, with a radius of 100, a width of 10 and the middle at 0 degrees, the start is
        // 5 left of the centre and 100 above it.
        const PagePoint start{
            arc.Center.X + arc.Radius * std::sin(DegToRad(middle)) - width / 2 * std::cos(DegToRad(rotation)),
            arc.Center.Y + arc.Radius * std::cos(DegToRad(middle)) - width / 2 * std::sin(DegToRad(rotation))};
        DrawRotatedRun(painter, kind, start, rotation, character);
        angle += width * degreesPerPoint;
    }
}

}  // namespace

void DrawSpacedText(TPDFPainter& painter, PagePoint anchor, double tenthsOfDegree, std::u16string_view text,
                    std::span<const double> offsets) {
    if (painter.State().Font == nullptr) return;
    painter.State().Font->AddToSubset(text, true);

    const TextMeasure measure(painter, TextKind::Wide);
    std::vector<double> advances = Advances(measure, text, offsets);
    const double width =
        offsets.empty() ? measure.VisibleWidth(text) : std::accumulate(advances.begin(), advances.end(), 0.0);
    // The width above needs the advances, so they are cleared only now; the run is then shown as
    // one string.
    if (offsets.size() < 2) advances.clear();

    const double angle = tenthsOfDegree / 10;
    // The shift runs along the turned baseline: a width of 60, a share of 0.5 and 900 tenths of a
    // degree start the text 30 points below the anchor.
    const double lead = width * AnchorShare(painter.State().Text.Align);
    const PagePoint start{anchor.X - lead * std::cos(DegToRad(angle)), anchor.Y - lead * std::sin(DegToRad(angle))};
    if (angle == 0) {
        DrawSpacedRun(painter, {start.X, start.Y, width}, text, advances);
    } else {
        DrawInRotatedFrame(painter, start, angle, [&] { DrawSpacedRun(painter, {0, 0, width}, text, advances); });
    }
    painter.TextEnd = {start.X + width, start.Y};
}

void DrawGlyphList(TPDFPainter& painter, PagePoint anchor, std::span<const TEngineGlyphItem> glyphs) {
    const PainterState& state = painter.State();
    if (state.Font == nullptr) return;
    double width = 0;
    for (const TEngineGlyphItem& glyph : glyphs) width += glyph.Advance;
    width *= state.TextSize / kGlyphUnitsPerEm * state.Text.Scaling / 100;
    const double x = anchor.X - width * AnchorShare(state.Text.Align);

    OpenText(painter);
    AddTextOrigin(painter, x, anchor.Y);
    painter.Add("[");
    for (const TEngineGlyphItem& glyph : glyphs) {
        painter.AddString(TwoByteCode(glyph.GlyphID), "");
        // "TJ" subtracts its numbers from the position, so a glyph 500 wide with an advance of 550
        // gets -50, which moves the next one 50 units further on.
        painter.AddNumber(static_cast<double>(state.Font->GetUnicodeGlyphWidth(glyph.GlyphID)) - glyph.Advance);
    }
    painter.Add("] TJ");
    painter.Add("ET");
    painter.TextEnd = {x + width, anchor.Y};
    painter.Changed();
}

void DrawTextArc(TPDFPainter& painter, const TextArc& arc, std::string_view text) {
    DrawOnArc(painter, TextKind::Bytes, arc, ToUnits(painter, text));
}

void DrawWideTextArc(TPDFPainter& painter, const TextArc& arc, std::u16string_view text) {
    DrawOnArc(painter, TextKind::Wide, arc, text);
}

}  // namespace quorio::pdf
