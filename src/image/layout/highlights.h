// Areas that stand out from the page: marked in a colour, or printed white on black.
//
// A pixel is *near* a colour when none of its channels differs by more than the tolerance. The finders append to the
// caller's list.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// Repaints the pixels near `startColor` in what a 24-bit image has of the rectangle. The two 24-bit operations throw
/// `EQuorvaleException` "This operation requires 24 bit per pixel bitmap !" for another depth.
void ChangeColorInRects(TDIB& image, const TRect& rect, RGBQUAD startColor, int tolerance, RGBQUAD endColor);

/// The areas near the colour in a 24-bit image. Rectangles of the list that intersect are then merged, those it held
/// before too.
void FindHighLightedRects(const TDIB& image, RGBQUAD color, int tolerance, TBlobList& areas);

/// The blocks of a 1-bit page that are more than a third black throughout, judged in cells of a tenth of an inch.
/// Another depth throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !".
void FindInvertedTextRects(const TDIB& page, int minWidth, int minHeight, TBlobList& blocks);

}  // namespace quorio
