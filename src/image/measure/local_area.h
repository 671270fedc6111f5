// The minimum, maximum, mid-range and mean of the window around each pixel, as a new image.
//
// Local thresholds estimate paper and ink this way, with windows of tens of pixels, so none of these costs more for a
// larger window. They differ in how a size becomes a window, and callers rely on that: see each one.

#pragma once

#include "image/core/dib.h"

namespace quorio {

// These three reach `width / 2` and `height / 2` pixels each way, and count only what lies inside the image.

/// For 8 and 24 bits. A colour image comes out grey: the darkest channel of the window. Another depth throws
/// `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !", here and in `GetMedArea`.
TDIB GetMinArea(const TDIB& image, int width, int height);

/// For any depth; whole pixel values are compared.
TDIB GetMaxArea(const TDIB& image, int width, int height);
TDIB GetMinMaxArea(const TDIB& image, int width, int height);

/// The rounded mean of an 8-bit image, or of each channel of a 24-bit one. The window reaches `(width + 1) / 2` and
/// `(height + 1) / 2` pixels each way, at least 1, so 3 x 3 averages 5 x 5; only what lies inside the image counts.
TDIB GetMedArea(const TDIB& image, int width, int height);

/// For 8 bits. The window reaches half its size each way, at least 1 and at most what the image holds. Near an edge it
/// keeps its size and moves inwards. Another depth throws as for `GetMinArea`, and an image without pixels
/// `EIntOverflow`.
TDIB RunningMinArea(const TDIB& image, int width, int height);
TDIB RunningMaxArea(const TDIB& image, int width, int height);

}  // namespace quorio
