// Repairing a black-and-white page with the help of the grey `original` that it was made from. A ghost is a mark or a
// hole that thresholding made up: in the grey image there is no edge around it.
//
// The original must have 8 bits and cover the page, or these throw `EQuorvaleException` "Images size/depth mismatch!".
// A negative threshold is found automatically.

#pragma once

#include "image/core/dib.h"

namespace quorio {

struct GhostKinds {
    bool Black = true;
    bool White = true;
    bool Weighted = false;  ///< with both kinds: a ghost takes the colour that its grey suggests, not the opposite one
};

/// Repaints each 4-connected component whose outline has a mean gradient below the threshold. The page must have 1 bit
/// and the original's very size, or it throws the same text; a page without pixels throws `EIntOverflow`.
void RemoveGhost(TDIB& page, const TDIB& original, int threshold, GhostKinds kinds = {});

/// Gives each inner pixel the colour of the neighbour that is most like it in grey, if they differ by less than the
/// threshold; 0 too is found automatically. Tells how many changed.
int RemoveGhostPixels(TDIB& page, const TDIB& original, int threshold);

/// Repaints each patch of similar grey that differs from its surroundings by at least the threshold: black if darker.
/// Throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !" for a page of another depth, and
/// `EIntOverflow` for one without pixels.
void RemoveGhost2(TDIB& page, const TDIB& original, int threshold);

}  // namespace quorio
