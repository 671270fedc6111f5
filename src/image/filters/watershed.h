// The watershed of Vincent and Soille. The greys are heights, and water rises through every minimum at once; where the
// waters of two basins would meet lies a watershed.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Makes a grey image 24-bit, and leaves it so, and draws its watersheds in red. Throws `EIntOverflow` for an image
/// without pixels.
void Watershed(TDIB& image);

}  // namespace quorio
