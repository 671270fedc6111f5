// Small copies of a 1-bit page that lose no stroke. Other depths throw `EQuorvaleException` "This operation requires 1
// bit per pixel bitmap !".
//
// Dropping pixels breaks thin lines. For looking at, the share of ink in each cell becomes a grey; for analysis, a cell
// with any ink at all becomes black.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// `zoom` is the new size in percent (1 to 100) and `grayLevels` runs from 4 to 256; both are brought into range, but a
/// NaN zoom throws `EInvalidOp`. Up to 16 levels give a 4-bit image, more an 8-bit one. A cell is at most 8 x 8 pixels,
/// however small the zoom. The resolution is the page's.
TDIB GetScaleToGrayDIB(const TDIB& page, double zoom, int grayLevels);

/// Size and resolution are divided by `scaleFactor`, and cut cells at the edges dropped. Black is 0 in the result.
/// Throws `ERangeError` "The scale factor must be at least 1".
TDIB GetScaledBlackDIB(const TDIB& page, int scaleFactor);

/// By a factor of 2.
TDIB GetQuarterResolutionBlackDIB(const TDIB& page);

/// By a factor of 8, but with the page's resolution.
TDIB GetSmallBlackDIB(const TDIB& page);

}  // namespace quorio
