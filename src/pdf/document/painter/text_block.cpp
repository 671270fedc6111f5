/*
 * Draws wrapped lines in a fixed order: highlights first, so that they lie behind the glyphs, then
 * one text object with all lines, then the underlines. The bars and the glyphs get their places
 * from the same anchor and leading, so they stay together. Alignments that start at the anchor let
 * PDF's leading move from line to line and stretch justified lines by spacing; the others give
 * every line an origin of its own.
 */
#include "pdf/document/painter/text_block.h"

#include "pdf/document/painter/text.h"
#include "pdf/document/painter/text_run.h"

namespace quorio::pdf {
namespace {

double LineHeight(const TPDFPainter& painter, LineMeasure measure) {
    switch (measure) {
        case LineMeasure::Ascent: return TextAscent(painter);
        // Descents are negative, so this adds them: 9 and -3 give 12.
        case LineMeasure::AscentAndDescent: return TextAscent(painter) - TextDescent(painter);
        case LineMeasure::BoundingBoxTop: return TextBound(painter, FontEdge::Top);
        case LineMeasure::BoundingBox: break;
    }
    return TextHeight(painter);
}

struct Spacing {
    double Word = 0;
    double Char = 0;

    bool operator==(const Spacing&) const = default;
};

class BlockWriter {
public:
    BlockWriter(TPDFPainter& painter, TextKind kind, const TextLines& lines, const BlockPlacement& placement)
        : FPainter(painter),
          FFormat(painter.State().Text),
          FKind(kind),
          FMeasure(painter, kind),
          FLines(lines),
          FPlacement(placement),
          FLeading(TextHeight(painter) + FFormat.LineSpacing) {}

    void Draw() {
        DrawHighlights(FPainter, SpansOfText(0));
        OpenText(FPainter);
        if (AnchorShare(FFormat.Align) == 0) {
            WriteFlushLeft();
        } else {
            WriteAligned();
        }
        FPainter.Add("ET");
        DrawUnderlines(FPainter, SpansOfText(FPlacement.UnderlineDrop), FFormat.Underline.Width);
        FPainter.Changed();
    }

private:
    bool IsJustified(size_t line) const {
        // The negated test also turns away a width that is not a number. A scaling of 0 must stop
        // here, since `SpacingOf` divides by it.
        if (!(FPlacement.Width > 0) || FFormat.Scaling == 0) return false;
        const bool isForced = FLines.Flags[line].ForcedBreak;
        switch (FFormat.Align) {
            case TPDFAlignment::paJustified: return !isForced && line + 1 < FLines.Texts.size();
            case TPDFAlignment::paLastJustified: return !isForced;
            case TPDFAlignment::paForceJustified: return true;
            default: return false;
        }
    }

    TextSpan SpanOf(size_t line, double drop) const {
        const double width = IsJustified(line) ? FPlacement.Width : FMeasure.VisibleWidth(FLines.Texts[line]);
        return {FPlacement.Anchor.X - width * AnchorShare(FFormat.Align),
                FPlacement.Anchor.Y - static_cast<double>(line) * FLeading - drop, width};
    }

    std::vector<TextSpan> SpansOfText(double drop) const {
        std::vector<TextSpan> spans;
        for (size_t line = 0; line < FLines.Texts.size(); ++line) {
            // An empty line gets no bar but keeps its place, because `SpanOf` counts from the
            // line's index.
            if (!FLines.Texts[line].empty()) spans.push_back(SpanOf(line, drop));
        }
        return spans;
    }

    Spacing OwnSpacing() const { return {FFormat.WordSpacing, FFormat.CharSpacing}; }

    Spacing SpacingOf(size_t line) const {
        Spacing spacing = OwnSpacing();
        if (!IsJustified(line)) return spacing;
        const std::u16string& text = FLines.Texts[line];
        const int words = FLines.Flags[line].WordCount;
        // Scaling shrinks the spacing too, so the slack is divided by it. With 30 points to fill
        // at 50 percent the slack is 60; four words have three gaps of 20, which show as 10 each.
        const double slack = (FPlacement.Width - FMeasure.VisibleWidth(text)) / (FFormat.Scaling / 100);
        if (words > 1) {
            spacing.Word += slack / (words - 1);
        } else if (text.size() > 1) {
            spacing.Char += slack / static_cast<double>(text.size() - 1);
        }
        return spacing;
    }

    /// Each line moves down before it shows its text, so the origin lies one line above the first.
    void WriteFlushLeft() {
        AddTextOrigin(FPainter, FPlacement.Anchor.X, FPlacement.Anchor.Y + FLeading - FPlacement.TextDrop);
        FPainter.AddOperator({FLeading}, "TL");
        // Spacing is written only where it changes, starting from the format's own as the one in
        // force.
        Spacing written = OwnSpacing();
        for (size_t line = 0; line < FLines.Texts.size(); ++line) {
            const Spacing spacing = SpacingOf(line);
            if (spacing.Word != written.Word) FPainter.AddOperator({spacing.Word}, "Tw");
            if (spacing.Char != written.Char) FPainter.AddOperator({spacing.Char}, "Tc");
            written = spacing;
            WriteNextLine(FLines.Texts[line], spacing.Word);
        }
        // Spacing outlasts the text object, so a stretched last line leaves the format's own to be
        // written again before the next text.
        FPainter.SetPending(StateLine::FontSpacing, written != OwnSpacing());
    }

    void WriteNextLine(std::u16string_view text, double wordSpacing) {
        // Where the measure leaves spacing out, only the stretch is passed on: 22 with an own
        // spacing of 2 gives 20. PDF's own word spacing acts on the single-byte code 32 alone, so
        // other encodings need it put in explicitly.
        const double measuredSpacing = wordSpacing - (FMeasure.CountsSpacing() ? 0 : FFormat.WordSpacing);
        if (measuredSpacing != 0 && NeedsExplicitWordSpacing(FPainter, FKind)) {
            // `'` moves down and shows text in one go; here the move has to be made separately.
            FPainter.Add("T*");
            AddWordSpacedText(FPainter, FKind, text, measuredSpacing);
        } else {
            FPainter.AddString(EncodeText(FPainter, FKind, text), "'");
        }
    }

    void WriteAligned() {
        for (size_t line = 0; line < FLines.Texts.size(); ++line) {
            const TextSpan span = SpanOf(line, FPlacement.TextDrop);
            AddTextOrigin(FPainter, span.X, span.Y);
            FPainter.AddString(EncodeText(FPainter, FKind, FLines.Texts[line]), "Tj");
        }
    }

    TPDFPainter& FPainter;
    const TextFormat& FFormat;
    TextKind FKind;
    TextMeasure FMeasure;
    const TextLines& FLines;
    BlockPlacement FPlacement;
    double FLeading;
};

}  // namespace

double BlockHeight(const TPDFPainter& painter, int lineCount, LineMeasure measure) {
    return lineCount * LineHeight(painter, measure) + (lineCount - 1) * painter.State().Text.LineSpacing;
}

void DrawBlock(TPDFPainter& painter, TextKind kind, const TextLines& lines, const BlockPlacement& placement) {
    // The writer holds references to the lines and the painter, and lives just for this one call.
    if (painter.State().Font != nullptr) BlockWriter(painter, kind, lines, placement).Draw();
}

}  // namespace quorio::pdf
