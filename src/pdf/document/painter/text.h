// Measures and draws single runs of text in the selected font. Without one, every measure is 0 and nothing is drawn.
//
// Text comes in two kinds, here and in the other text headers. *Byte text* already consists of the font's codes, two
// bytes to a character in a CJK font. *Wide text* is UTF-16, which the font encodes; the caller has passed it through
// TPDFFont::FixWideText, so that the font has every character.

#pragma once

#include <string_view>

#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

/// In points, with scaling and spacing. A Unicode font measures wide text without the spacing.
double TextWidth(const TPDFPainter& painter, std::string_view text);
double WideTextWidth(const TPDFPainter& painter, std::u16string_view text);

/// In points above the baseline, so descents are negative. "TM" are the values of the platform's text metrics.
double TextAscent(const TPDFPainter& painter);
double TextDescent(const TPDFPainter& painter);
double TextAscentTM(const TPDFPainter& painter);
double TextDescentTM(const TPDFPainter& painter);

/// The height of the font's bounding box, and its edges.
double TextHeight(const TPDFPainter& painter);
enum class FontEdge { Left = 1, Top, Right, Bottom };
double TextBound(const TPDFPainter& painter, FontEdge edge);

enum class TextMetric { Ascent = 1, Descent, InternalLeading, ExternalLeading, CharHeight, AveCharWidth };
/// In thousandths of the font size.
int GetTextMetrics(const TPDFPainter& painter, TextMetric metric);

/// The baseline starts at (x, y), or has its middle or its end there, as the alignment says.
void DrawText(TPDFPainter& painter, double x, double y, std::string_view text);
void DrawWideText(TPDFPainter& painter, double x, double y, std::u16string_view text);
/// Right to left from (x, y), the text in its logical order: each glyph stands to the left of the one before it,
/// mirrored, as readers expect a right-to-left script such as Hebrew or Arabic to be laid, so that they give it back
/// in its order; each character is marked apart, and the run carries the text, in that order, as its replacement.
/// Spaces appended go on to the left.
void DrawWideTextRightToLeft(TPDFPainter& painter, double x, double y, std::u16string_view text);
/// Turned about (x, y) by `angle` degrees, counter-clockwise. `TextEnd` is left where the run ends in the turned frame,
/// whose origin is (x, y): at (width, 0) for text aligned left, which is no point on the page.
void DrawRotatedText(TPDFPainter& painter, double x, double y, double angle, std::string_view text);
void DrawRotatedWideText(TPDFPainter& painter, double x, double y, double angle, std::u16string_view text);
/// Shows a space where the last text ended, at the current size and scaling, and inside that text's object when nothing
/// came between: some readers pass over a space that stands alone in a text object of invisible text. The space counts
/// as used in the font, as `TPDFFont::FixWideText` counts it; a font without one shows nothing.
void AppendSpace(TPDFPainter& painter);

/// Goes on where the last run ended, and leaves the alignment as it was.
void AppendText(TPDFPainter& painter, std::u16string_view text);
inline void AppendSpace(TPDFPainter& painter, double space) {
    painter.TextEnd.X += space;
}

}  // namespace quorio::pdf
