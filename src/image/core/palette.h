// Tests and repairs of an image's colour table.
//
// Most operations read an index as a grey level, or a set bit as ink, without looking at the table. That is right only
// for the *normalised* tables: white then black for 1 bit, and an even ramp from black to white for 4 and 8 bits.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// True for every 1-bit image, and for 4 and 8 bits when all entries are greys.
bool IsPaletteGray(const TDIB& image);

/// True too for an image without a colour table.
bool IsPaletteGrayNormalized(const TDIB& image);

/// Gives a 4- or 8-bit image the normalised table, and maps its pixels so that a grey picture looks the same. Throws
/// `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for another depth.
void FixGrayPalette(TDIB& image);

/// Makes 0 the white of a 1-bit image; the picture looks the same. Throws "This operation requires 1 bit per pixel
/// bitmap !" for another depth, and `EIntOverflow` for an image without pixels whose white is not 0, as a new one's is
/// not.
void FixMonoPalette(TDIB& image);

/// Spreads each entry's level over the three channels, so that neighbouring levels get clearly different colours.
void GrayToPseudoColors(TDIB& image);

}  // namespace quorio
