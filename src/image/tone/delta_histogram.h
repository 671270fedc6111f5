// Histograms of the differences between neighbouring pixels. Noise fills the low bins and edges the high ones, so a
// threshold on such a histogram tells how large a step has to be to count as an edge.

#pragma once

#include "image/core/dib.h"
#include "image/tone/histogram.h"

namespace quorio {

/// The differences of each inner pixel of an 8-bit image to its eight neighbours.
THistoValues CalcDeltaHistoFull(const TDIB& image);

}  // namespace quorio
