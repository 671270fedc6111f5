// Moving the whole picture by whole pixels, and cutting it down to a rectangle. All in place; an image without pixels
// throws `EIntOverflow`.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// To the right or down for a positive `delta`. Vacated pixels take the value `background`; above 8 bits each of their
/// bytes takes its low byte, which suits black, white and greys. `ShiftHorizontal` throws `EQuorvaleException` "Bit
/// depht not supported for ShiftLine !" for 15 bits.
void ShiftHorizontal(TDIB& image, int delta, int background);
void ShiftVertical(TDIB& image, int delta, int background);

/// The corners may be given in any order, and the area is cut to the image. When nothing is left of it, the top left
/// pixel is kept.
void Crop(TDIB& image, const TRect& area);

}  // namespace quorio
