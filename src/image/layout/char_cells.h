// Erases character cells that are drawn as boxes of their own, singly or in a connected row, from a 1-bit form.
//
// Each tall component is divided into equal cells, whose borders are measured. No border is erased much deeper than
// those of the other cells, so a stroke that leans on it is not taken for part of it.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// Treats the components higher than `minHeight`, and makes no cell narrower than `minCellWidth`. `lowQuality` closes
/// small breaks in the borders first. The cells' inner rectangles are appended to the list, if there is one. Another
/// depth throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !", and an image without a bitmap
/// at all "DIB Duplicate error !".
void RemoveDistCharRects(TDIB& image, int minCellWidth, int minHeight, bool lowQuality, TBlobList* cells = nullptr);

}  // namespace quorio
