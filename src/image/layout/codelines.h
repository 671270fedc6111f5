// Finds the machine-readable line of a cheque or form: the band of a known height with the most ink in its zone.
//
// A band is reported one row higher, and a window one column wider, than asked for, and never counts the zone's last
// row. Of equals the first wins, and where nothing scores the result is the zone itself. For 1, 8 and 24 bits; see
// `CreateHistBlack` for `thresholded`. Another depth throws `EQuorvaleException` "Unsupported bit depth...", and a zone
// that reaches outside the image what image/tone/profiles.h says of such a rectangle.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

TRect FindCodeline(const TDIB& image, const TRect& zone, int charHeight, bool thresholded);

/// Also asks for white rows above and below, an eighth of the height each.
TRect FindCodeline2(const TDIB& image, const TRect& zone, int charHeight, bool thresholded);

/// Narrows the band to the fullest window of this width that has half its height of quiet columns on its left.
TRect FindCodelineEx(const TDIB& image, const TRect& zone, int height, int width, bool thresholded);

/// Appends this many equally spaced bands. Throws `EQuorvaleException` "FindCodelines cannot find just one line!" for
/// a single one.
void FindCodelines(const TDIB& image, const TRect& zone, int charHeight, int minInterline, int rows, bool thresholded,
                   TBlobList& lines);

}  // namespace quorio
