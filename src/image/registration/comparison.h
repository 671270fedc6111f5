// How alike two images are.
//
// The correlations are Pearson's coefficient of the raw pixel values, from -1 to 1, and 0 when either side is flat.
// The two images need not have the same depth. An image without pixels throws `EIntOverflow`, and a window that
// reaches outside the target `EQuorvaleException` "Invalid rect !".

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The sum, over the pixels whose greys differ, of the squared distance to a near pixel of the target that has the
/// image's grey. The search goes outwards in squares, up to a quarter of width plus height; finding nothing costs as
/// much as the corner of the last square. The target must be at least as large, or it throws "Invalid rect !". Throws
/// `EIntOverflow` for a huge sum.
int Distance(const TDIB& image, const TDIB& target);

/// For images of one size; another throws `EQuorvaleException` "Correlation available only on same size image".
double Correlation(const TDIB& image, const TDIB& target);

/// With the window of the target that has its top left corner at (x, y), and must lie inside it.
double CorrelationAt(const TDIB& image, const TDIB& target, int x, int y);

/// Over the black pixels of a 1-bit mask, but about the means of the whole images. Throws as `Correlation` does, with
/// "... same size mask" for a mask of another size, and "Correlation mask is not 1 bit per pixel" for another depth.
double CorrelationWithMask(const TDIB& image, const TDIB& target, const TDIB& mask);

}  // namespace quorio
