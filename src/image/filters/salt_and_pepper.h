// Removing single-pixel noise from a 1-bit image. Every pixel is judged by the image as it was, and the outermost
// pixels stay. Another depth throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !".

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Fills the white pixels, or clears the black ones, whose four side neighbours are all of the other colour.
void RemoveSalt(TDIB& image);
void RemovePepper(TDIB& image);

/// Flips the pixels that agree with no side neighbour and with at most `minLowConnections` diagonal ones, and tells
/// how many.
int RemoveSaltAndPepper(TDIB& image, int minLowConnections);

/// Flips the pixels of one value that agree with fewer than `minStrongConnections` side neighbours, and tells how many.
/// 2 takes the bumps or notches off the edges of strokes.
int RemoveEdgeDots(TDIB& image, int minStrongConnections, int valueToRemove);

}  // namespace quorio
