// Whether a page is blank, or black: nearly all of it lies on one side of its Otsu threshold, and what lies on the
// other is only specks and thin lines.
//
// `skipEdgePixel` leaves out a margin, where scanners put shadows and punch holes: that many pixels or, when it is
// negative, that many percent of the size, but never more than a third. A page without pixels throws `EIntOverflow`,
// and a 15-bit one that must be thresholded `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !".
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// At least `minWhitePercent` is paper, and no blot is both wider and higher than `maxSizeBlackElement`.
/// A size of 0 allows any blot.
bool IsBlank(const TDIB& page, float minWhitePercent, int maxSizeBlackElement, int skipEdgePixel);

/// The same with paper and ink exchanged.
bool IsBlack(const TDIB& page, float minBlackPercent, int maxSizeWhiteElement, int skipEdgePixel);

/// Removes, from the last to the first, each blob whose rectangle is 99 % covered by those of the others.
void RemoveBigRectsBuiltBySmallRects(TBlobList& blobs);

}  // namespace quorio
