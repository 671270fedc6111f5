// The complementary hulling filter of Crimmins, for speckle in grey images.
//
// Along each of four directions, a pixel darker than its neighbours is raised and a lighter one lowered, by one level
// a pass. A speck has no support in any direction and fades by 16 levels an iteration; an edge has some, and stays.
// An image without pixels throws `EIntOverflow`, or `EQuorvaleException` "DIB Duplicate error !" when it has no bitmap
// at all.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Throws `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for another depth.
void DespeckleCrimmins(TDIB& image, int iterations);

}  // namespace quorio
