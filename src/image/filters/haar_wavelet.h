// One level of the Haar transform of an 8-bit image, in place.
//
// The region's top left quarter receives the picture at half size, and the other three its horizontal, vertical and
// diagonal details about the grey 127. The region of level n is the top left quarter of that of level n - 1, so calls
// with 0, 1, 2 .. build a pyramid. Halving drops a bit, so the inverse may be off by a level or two.
//
// Both throw `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for another depth, and "DIB
// Duplicate error !" for an object without a bitmap at all.

#pragma once

#include "image/core/dib.h"

namespace quorio {

void HaarWavelet(TDIB& image, int level);
void HaarWaveletInverse(TDIB& image, int level);

}  // namespace quorio
