// The print of a page as a mask, so that the skew detectors need to know nothing of depths.

#pragma once

#include "image/core/bit_plane.h"

namespace quorio {

/// The truncated mean grey of an area of an 8- or 24-bit image. An area that reaches outside throws
/// `EQuorvaleException` "Invalid rect !", and an image of 15, 16 or 32 bits `EInvalidOp`.
int MeanGray(const TDIB& page, const TRect& area);

/// Set where the byte of an 8-bit image, or the luminance of a 24-bit one, lies from `low` to `high`. It does not check
/// the depth: the caller must pass no other.
BitPlane PixelsInRange(const TDIB& page, int low, int high);

}  // namespace quorio
