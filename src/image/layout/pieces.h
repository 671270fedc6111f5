// Finds the photographs, cheques or cards that were scanned together on a dark bed. Both methods append their
// rectangles to the caller's list, and take any depth that converts to 1 bit; another throws `EQuorvaleException`
// "This operation requires 1 bit per pixel bitmap !". An image without pixels throws `EIntOverflow`, or "DIB Duplicate
// error !" when it has no bitmap at all.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// Splits the page along black bands of at least `minDistance` rows or columns, and keeps the pieces that exceed the
/// sizes, in reading order. A negative distance is a millimetre, and a negative size five centimetres.
void FindMultipleImagesOverBlackBackgroundUsingProjections(const TDIB& page, TBlobList& pieces, int minDistance,
                                                           int minWidth, int minHeight);

/// Takes the light components of at least these sizes, so the pieces may lie in any pattern.
void FindMultipleImagesOverBlackBackgroundUsingBlobs(const TDIB& page, TBlobList& pieces, int minWidth, int minHeight);

}  // namespace quorio
