// The steps that every way of drawing text is made of: the highlight beneath it, the state lines, the strings, and
// the underline on top. Texts are units (text_measure.h), and except for DrawRun a font must be selected.

#pragma once

#include <span>
#include <string_view>

#include "pdf/document/painter/text_measure.h"

namespace quorio::pdf {

/// The stretch of baseline that a run or a line takes up.
struct TextSpan {
    double X = 0;
    double Y = 0;
    double Width = 0;
};

/// Each does nothing while its style is "none", and leaves the settings for shapes as they were, though the lines that
/// it changed are pending again.
void DrawHighlights(TPDFPainter& painter, std::span<const TextSpan> spans);
void DrawUnderlines(TPDFPainter& painter, std::span<const TextSpan> spans, double lineWidth);

/// Writes the pending state lines that text depends on, and opens a text object.
void OpenText(TPDFPainter& painter);
void AddTextOrigin(TPDFPainter& painter, double x, double y);
/// Opens a text object as OpenText does and places its line at `origin`, or goes on in the text object that the source
/// ends with, moving its line there. Gives the line's start, as written; the caller ends the object with EndPlainText.
/// None of these three notifies.
PagePoint PlaceText(TPDFPainter& painter, PagePoint origin);

/// Whether "Tw" has no effect, as it applies to the single byte 32 alone.
bool NeedsExplicitWordSpacing(const TPDFPainter& painter, TextKind kind);
/// Shows the text with that much added after every space.
void AddWordSpacedText(TPDFPainter& painter, TextKind kind, std::u16string_view text, double wordSpacing);

/// All the steps for one run: DrawText and DrawWideText. Sets `TextEnd` to where the run ends.
void DrawRun(TPDFPainter& painter, TextKind kind, PagePoint anchor, std::u16string_view text);
void DrawRotatedRun(TPDFPainter& painter, TextKind kind, PagePoint anchor, double angle, std::u16string_view text);

/// Gives a painter another alignment for as long as it lives. It borrows the painter, which must outlive it.
class AlignmentScope {
public:
    AlignmentScope(TPDFPainter& painter, TPDFAlignment alignment)
        : FAlign(painter.State().Text.Align), FFormer(FAlign) {
        FAlign = alignment;
    }
    ~AlignmentScope() { FAlign = FFormer; }
    AlignmentScope(const AlignmentScope&) = delete;
    AlignmentScope& operator=(const AlignmentScope&) = delete;

private:
    TPDFAlignment& FAlign;
    TPDFAlignment FFormer;
};

}  // namespace quorio::pdf
