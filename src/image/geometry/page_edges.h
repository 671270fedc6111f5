// Finding the straight edges of a page in a photograph.
//
// The photograph is reduced to its edges, without the middle, where the print would drown them. A Hough transform
// proposes lines, with a threshold that is lowered until each side has some. Of these the outermost that fit together
// win. Where nothing is found, the image's own border stands in. `maxSkew` is in degrees, and counts up to 45.
// The working copy is made by `Duplicate`, `SetPixelFormat` and `Scale` of image/core: a photo without pixels throws
// `ERangeError` "Unable to scale from or to an empty size", or `EQuorvaleException` "DIB Duplicate error !" when it
// has no bitmap at all, and one of 15 bits "This operation requires 8 bit per pixel bitmap !".

#pragma once

#include "image/core/dib.h"
#include "image/geometry/edge_line.h"
#include "image/geometry/trapezoid.h"

namespace quorio {

/// Left and right, or top and bottom.
struct EdgePair {
    TEdgeLine First;
    TEdgeLine Second;
};

/// The two edges that enclose the most, and are about equally strong, parallel and centred. A line needs more than
/// `firstThreshold` votes, and a tenth fewer in each further iteration.
EdgePair FindLeftRightPageEdges(const TDIB& photo, int maxSkew, int firstThreshold, int maxIterations);
EdgePair FindTopBottomPageEdges(const TDIB& photo, int maxSkew, int firstThreshold, int maxIterations);

/// The corners of the four edges that are best at being large and right-angled, as found in the working copy.
Quadrilateral FindPageByEdges(const TDIB& photo, int maxSkew, int workingReductionFactor);

/// A reduced grey copy of full contrast, in which to search.
TDIB EdgeSearchCopy(const TDIB& photo, int reductionFactor);

/// The iterations that suffice from a threshold near an edge's length.
inline constexpr int kEdgeSearchIterations = 10;

}  // namespace quorio
