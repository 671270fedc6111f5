// Histograms of the differences between neighbouring pixels. Noise fills the low bins and edges the high ones, so a
// threshold on such a histogram tells how large a step has to be to count as an edge.
//
// Only inner pixels are centres, so a pair of inner pixels is counted from both sides. An image of fewer than two rows
// throws `EIntOverflow`, and one of a depth that is not taken `EQuorvaleException` "This operation requires 8 bit per
// pixel bitmap !".

#pragma once

#include "image/core/dib.h"
#include "image/measure/histogram.h"
#include "image/measure/run_components.h"

namespace quorio {

/// The differences of each inner pixel of an 8-bit image to its eight neighbours.
THistoValues CalcDeltaHistoFull(const TDIB& image);

/// Those to its four neighbours. This also takes the weighted greys of a 24-bit image of at least two columns; one of
/// fewer throws `EIntOverflow` too.
THistoValues CalcDeltaHistoStrong(const TDIB& image);

THistoValues CalcDeltaHisto(const TDIB& image, TConnectionType connection);

}  // namespace quorio
