// Comparing a page with the master of its kind.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Erases from a filled-in 1-bit form all that the blank master prints, and half a millimetre around it. The master's
/// (0, 0) lies at (dx, dy). Print within that distance of the edge of their overlap erases nothing.
void RemoveForm(TDIB& image, const TDIB& master, int dx, int dy);

/// How even the difference between two 8-bit images is, in percent: 100 when it is the same everywhere.
/// The master may be the larger.
double GraySimilarity(const TDIB& image, const TDIB& master);

}  // namespace quorio
