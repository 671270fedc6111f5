// Pasting one image into another, with its top left corner at (x, y). What falls outside is skipped. The source may be
// the image itself: its pixels are then read as they change, which gives a true copy only for a `y` below 0, or a `y`
// of 0 and an `x` of 0 or less.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Pixel values are copied as they are, so the two images should share their depth and colour table.
void Merge(TDIB& image, const TDIB& source, int x, int y);

/// Likewise, except for the pixels of one value.
void MergeTransparent(TDIB& image, const TDIB& source, int x, int y, int transparent);

/// Blends a mark of any depth into an image of 1, 4, 8 or 24 bits, where the mask, unless null, is not white.
/// `opacity` is a percentage. At 1 bit a grey mark is dithered, and below 50 it shows only on white paper. Another
/// depth, or an opacity of 0 or less, leaves the image as it is. Otherwise the mark is first made the image's depth,
/// so a 15-bit mark throws `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !", and a mark
/// without a bitmap at all "DIB Duplicate error !", leaving the image as it was; at 1 bit a mark without pixels throws
/// `EIntOverflow`.
void Watermark(TDIB& image, const TDIB& mark, const TDIB* mask, int x, int y, double opacity);

}  // namespace quorio
