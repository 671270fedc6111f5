// The watershed of Vincent and Soille. The greys are heights, and water rises through every minimum at once; where the
// waters of two basins would meet lies a watershed.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Makes a grey image 24-bit and draws its watersheds in red.
void Watershed(TDIB& image);

}  // namespace quorio
