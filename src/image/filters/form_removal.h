// Comparing a page with the master of its kind.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Erases from a filled-in 1-bit form all that the blank master prints, and half a millimetre around it. The master's
/// (0, 0) lies at (dx, dy). Print within that distance of the edge of their overlap erases nothing. Throws
/// `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !" when either is of another depth, and
/// `EIntOverflow` for an offset that takes the master beyond the range of an `int`.
void RemoveForm(TDIB& image, const TDIB& master, int dx, int dy);

/// How even the difference between two 8-bit images is, in percent: 100 when it is the same everywhere.
/// The master may be the larger. Throws `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for
/// another depth, the texts of `RequireSameDepthAndRoom` for a master of another depth or a smaller one, and
/// `EIntOverflow` for an image without pixels.
double GraySimilarity(const TDIB& image, const TDIB& master);

}  // namespace quorio
