// Finds a regular grid of thinly drawn boxes in an image cut around a field of a form.
//
// Every size, gap and offset in the given ranges is tried, and scored by how many pixels are white just inside the
// boxes and black just outside. The rows are settled first, then the columns, each of which may drift by a pixel.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// The boxes along one direction. A size is the inner one, and a gap reaches from one inside to the next.
struct BoxSeries {
    int Count = 0;
    int MinSize = 0;
    int MaxSize = 0;
    int MinGap = 0;
    int MaxGap = 0;
};

/// A new image that holds only what is written in the boxes, or a plain copy when no grid fits. The boxes are appended
/// row by row to the list, if there is one. Sizes are tried in steps of 1 / `subPixelsPerPixel`. For 1, 8 and 24 bits;
/// another depth throws `EQuorvaleException` "Unsupported bit depth...", and an image without a bitmap at all "DIB
/// Duplicate error !". Series whose sizes pass the range of an `int` throw `EIntOverflow`.
TDIB IpotizzaCaselle(const TDIB& image, const BoxSeries& columns, const BoxSeries& rows, TBlobList* foundBoxes,
                     int subPixelsPerPixel = 1);

}  // namespace quorio
