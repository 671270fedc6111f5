// Erases ruled lines and keeps the text. Each remover works in place and gives the number of lines.

#pragma once

#include "image/core/axis.h"
#include "image/core/dib.h"
#include "image/layout/ruled_lines.h"

namespace quorio {

struct LineRepairs {
    bool CleanBorder = false;     ///< whiten the fringes of one pixel that a ragged line leaves on both sides
    bool ReconnectChars = false;  ///< redraw a stroke that goes on for two pixels on both sides
};

/// Whitens the rectangle of a line along the axis, which lies in the image, and makes the repairs around it. A
/// rectangle that reaches outside throws `EQuorvaleException` "Invalid rect !".
void EraseLine(TDIB& image, Axis axis, const TRect& line, LineRepairs repairs);

/// The repairs alone, with the same check.
void RepairAroundLine(TDIB& image, Axis axis, const TRect& line, LineRepairs repairs);

// These erase the whole rectangles of the unique lines of a 1-bit image. Another depth throws `EQuorvaleException`
// "This operation requires 1 bit per pixel bitmap !".

int RemoveHLinesOld(TDIB& image, const LineSearch& search, LineRepairs repairs);
int RemoveVLinesOld(TDIB& image, const LineSearch& search, LineRepairs repairs);

/// Finds both kinds before it erases any.
int RemoveLines(TDIB& image, const LineSearch& horizontal, const LineSearch& vertical, LineRepairs repairs);

// These erase only a line's own runs (see image/layout/line_detector.h), which spares the characters that touch it.
// They allow a skew of 2 degrees and always ask for a ratio of 10, whatever the search says.

/// For 1 bit, with the same text for another depth.
int RemoveHLines(TDIB& image, const LineSearch& search, LineRepairs repairs);

/// For any depth; beyond 1 bit the lines are painted in the colour of the paper, which throws `EIntOverflow` for an
/// image without pixels and `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for one of 15 bits.
/// An image without a bitmap at all throws "DIB Duplicate error !".
int RemoveVLines(TDIB& image, const LineSearch& search, LineRepairs repairs);

}  // namespace quorio
