// Closes the short gaps between dark pixels, so that the characters of a word or a line melt into one component.
//
// From a dark pixel everything is painted up to the farthest dark one within `distance`. Dark is the image's black,
// and at 8 bits any value up to 128. The last two pixels of a line begin no such stretch.

#pragma once

#include <optional>

#include "image/core/dib.h"

namespace quorio {

/// Along the rows, into a new image; nothing for 15, 16 and 32 bits. This and `Smear8Bit` throw `EQuorvaleException`
/// "DIB Duplicate error !" for an image without a bitmap at all.
std::optional<TDIB> Smear(const TDIB& image, int distance);

/// These throw `EQuorvaleException` "This operation requires N bit per pixel bitmap !" for another depth than the N
/// that they name.
TDIB Smear1BitHorz(const TDIB& image, int distance);
TDIB Smear4Bit(const TDIB& image, int distance);
TDIB Smear8Bit(const TDIB& image, int distance);
TDIB Smear24Bit(const TDIB& image, int distance);

/// Down the columns, in place, with the same text for another depth.
void Smear1BitVert(TDIB& image, int distance);

}  // namespace quorio
