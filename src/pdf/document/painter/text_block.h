// Measures and draws lines of text, one below the other, in a single text object.
//
// A justified line is stretched to the width at its spaces, or between its characters when it is one word. Which
// lines are stretched depends on the alignment: paJustified spares the last and those that ended at a break string,
// paLastJustified only the latter, and paForceJustified none.

#pragma once

#include "pdf/document/painter/line_breaker.h"

namespace quorio::pdf {

/// What counts as the height of one line.
enum class LineMeasure { BoundingBox, Ascent, AscentAndDescent, BoundingBoxTop };

/// With the line spacing between the lines.
double BlockHeight(const TPDFPainter& painter, int lineCount, LineMeasure measure);

struct BlockPlacement {
    /// Where the first baseline starts, or has its middle or its end, as the alignment says.
    PagePoint Anchor;
    /// What justified lines are stretched to; none are unless it is above 0.
    double Width = 0;
    /// How far the glyphs and the underlines lie below their places; highlights do not move.
    double TextDrop = 0;
    double UnderlineDrop = 0;
};

void DrawBlock(TPDFPainter& painter, TextKind kind, const TextLines& lines, const BlockPlacement& placement);

}  // namespace quorio::pdf
