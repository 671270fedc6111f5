// Edges: the Sobel gradient of a grey image, and the outline pixels of a 1-bit one.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Writes the gradient of an 8-bit image into those outputs that are not null: 8-bit images at least as large.
/// Beyond the image its edge is repeated. Throws `EQuorvaleException` "Sobel requires 8 bits per pixel !" for another
/// depth, `EIntOverflow` for an image without pixels, and "This operation requires same bit per pixel bitmap !" or
/// "... same size bitmaps !" for an output that is not as said, all before anything is written.
///
/// - `magnitude`: |Gx| + |Gy|, at most 255.
/// - `angle`: the direction in which the image gets lighter, in 256ths of a turn: 0 is right, 64 is down.
/// - `pseudo`: both in one byte, for viewing: eight levels of magnitude in the high bits, the angle in the low five.
void Sobel(const TDIB& image, TDIB* magnitude, TDIB* angle, TDIB* pseudo);

/// Whether a pixel lies on the image's border, or differs from one of its four neighbours.
bool IsEdge(const TDIB& image, int x, int y);

}  // namespace quorio
