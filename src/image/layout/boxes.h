// The boxes that the ruled lines of a 1-bit form make. The finders append to the caller's lists and give the count of
// `boxes`. Another depth throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !".

#pragma once

#include "image/core/blob_list.h"
#include "image/core/box_list.h"
#include "image/core/dib.h"
#include "image/layout/ruled_lines.h"

namespace quorio {

/// What counts as a line of a form; see image/layout/ruled_lines.h.
struct FormLineSearch {
    int MinHLen = 0;
    int MaxHBreaks = 0;
    int MinVLen = 0;
    int MaxVBreaks = 0;

    static constexpr double kMinRatio = 4;
    LineSearch Horizontal() const { return {MinHLen, MaxHBreaks, kMinRatio}; }
    LineSearch Vertical() const { return {MinVLen, MaxVBreaks, kMinRatio}; }
};

/// Four lines that meet end to end, each in one box only; so of a table just its frame.
int FindRects(const TDIB& image, const FormLineSearch& search, TRectBoxList& boxes);

/// Any two horizontal lines with any two vertical ones that cross both; so of a table every block of cells. A box whose
/// area is listed already is left out. The line lists are filled as `FindUniqueHLines` and `FindUniqueVLines` fill
/// them, so lines that they held already take part.
int FindFormRectsAndLines(const TDIB& image, const FormLineSearch& search, TRectBoxList& boxes, TBlobList& horzLines,
                          TBlobList& vertLines);

/// Erases the sides with their fringes, and may redraw the strokes that crossed them. Works at any depth. A side that
/// reaches outside the image throws as `EraseLine` does.
void EraseBox(TDIB& image, const TRectBoxItem& box, bool reconnectChars);

/// Erases what `FindRects` finds.
void RemoveRects(TDIB& image, const FormLineSearch& search, bool reconnectChars);

}  // namespace quorio
