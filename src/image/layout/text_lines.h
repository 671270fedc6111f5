// Cuts text into its lines. Both functions append to the caller's list; character sizes are in points.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// Finds the bands of ink in overlapping strips down the page and chains those of a character's height from strip to
/// strip, so a line may drift. `minGap` is the strips' width, a sixth of an inch when it is 0. What the list already
/// holds is grown and tightened too. A line that reaches the last row is not found. For 1, 8 and 24 bits; another
/// depth throws `EQuorvaleException` "Unsupported bit depth...".
void FindTextLines(const TDIB& page, TBlobList& lines, int minGap, int minCharSize, int maxCharSize);

/// Cuts an area into lines of its full width, at the rows that the fewest characters cover. Without `characters` it
/// takes the components of a 1-bit page, and throws `EQuorvaleException` "This operation requires 1 bit per pixel
/// bitmap !" for another; for a `usualHeight` (in pixels) below 1 it measures that. The characters are only read.
void SplitParagraphInLines(const TDIB& page, const TRect& area, const TBlobList* characters, TBlobList& lines,
                           int usualHeight, int maxCharSize);

}  // namespace quorio
