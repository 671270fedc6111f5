// The usual height of a page's characters, from which layout analysis derives what counts as near and far.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// In pixels: the mean of the two sizes that last led the count of the blobs inside `area`. Only blobs of 6 to 72
/// points count, and no dashes; without any the result is 10 points. Without a list, the components of a 1-bit image:
/// another depth then throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !". A blob inside
/// `area` whose width or height, or four times its height, an `int` cannot count throws `EIntOverflow`.
int CalcAverageCharSize(const TDIB& image, const TRect& area, const TBlobList* blobs = nullptr);

/// The 8-connected black components that are more than specks. Throws as `SegmentBlob`.
TBlobList FindCharacters(const TDIB& image, int minPixels = 3);

}  // namespace quorio
