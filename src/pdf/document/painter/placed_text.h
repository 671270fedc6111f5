// Text whose characters are placed one by one: at given advances, by glyph number, or along a circle. All of it follows
// the painter's alignment, and draws nothing without a selected font.
//
// Each sets the painter's `TextEnd`, for text appended later, as a plain run does: its start moved right by its width,
// at the same height. A turned spaced text counts as not turned there, and an arc leaves the end of its last character
// within that character's own turned frame (as the turned runs of text.h do), not a point on the page.

#pragma once

#include <span>
#include <string_view>

#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

/// `offsets` are the distances from each character's origin to the next; the font's widths stand in for missing
/// ones. The angle counts counter-clockwise in tenths of a degree. Adds the characters to a font that is a subset.
void DrawSpacedText(TPDFPainter& painter, PagePoint anchor, double tenthsOfDegree, std::u16string_view text,
                    std::span<const double> offsets);

struct TEngineGlyphItem {
    int GlyphID = 0;
    int Advance = 0;  ///< in thousandths of the font size
};

/// Draws glyphs of a Unicode font that a layout engine has shaped, without highlight or underline. Each glyph counts as
/// used in the font from then on.
void DrawGlyphList(TPDFPainter& painter, PagePoint anchor, std::span<const TEngineGlyphItem> glyphs);

/// Clockwise text stands on the circle; counter-clockwise text is read from inside it.
enum class ArcDirection { Clockwise, CounterClockwise };

struct TextArc {
    PagePoint Center;
    double Radius = 0;
    double Angle = 0;  ///< where the text is anchored, in degrees clockwise from the top
    ArcDirection Direction = ArcDirection::Clockwise;
};

void DrawTextArc(TPDFPainter& painter, const TextArc& arc, std::string_view text);
void DrawWideTextArc(TPDFPainter& painter, const TextArc& arc, std::u16string_view text);

}  // namespace quorio::pdf
