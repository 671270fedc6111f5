// Thinning: peeling strokes from the outside until only a line one pixel wide is left, without ever cutting one.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The method of Zhang and Suen, for a 1-bit image. `retain8Connection` also removes the corner pixels that are needed
/// only if diagonal neighbours do not count as connected. Throws `EQuorvaleException` "This operation requires 1 bit
/// per pixel bitmap !" for another depth.
void Thin(TDIB& image, bool retain8Connection);

/// Peels contour after contour of whatever is not white, at any depth, and prunes the result. `labels`, unless null,
/// becomes a 16-bit image that holds for each pixel of the skeleton the round in which it was laid bare, which tells
/// how thick the stroke was. Throws `EIntOverflow` for an image without pixels.
void ThinCHR(TDIB& image, TDIB* labels);

}  // namespace quorio
