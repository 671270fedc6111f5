// Damage to the outline of a cheque, or of any light document that was scanned on black and cropped to its edges.
// A missing corner then shows as a black triangle, and a tear or fold as a black notch that reaches in from an edge.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// All measures are in hundredths of an inch.
struct ChequeDamage {
    /// The width and height of what is missing; (0, 0) for a whole corner.
    TPoint TopLeftAngle;
    TPoint TopRightAngle;
    TPoint BottomRightAngle;
    TPoint BottomLeftAngle;

    /// The rectangles of the notches. One that touches an end of its edge is not listed.
    TBlobList TopEdgeTearFold;
    TBlobList RightEdgeTearFold;
    TBlobList BottomEdgeTearFold;
    TBlobList LeftEdgeTearFold;

    /// Two documents on top of each other. They would show as notches at the ends of the edges, so this stays false.
    bool PiggyBack = false;
};

/// Replaces `damage` by that of the image, which may have any depth: black is its black value. The result is always 0.
/// Throws `EQuorvaleException` "Invalid image resolution!" for an image without one, and `EIntOverflow` for one
/// without pixels; `damage` then stays.
int Check21(const TDIB& image, ChequeDamage& damage);

}  // namespace quorio
