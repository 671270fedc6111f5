// From a photograph of a page to a flat, upright image of it. All in place.

#pragma once

#include "image/core/dib.h"
#include "image/geometry/trapezoid.h"

namespace quorio {

/// Stretches the quadrilateral onto its bounds, by the nearest pixel, and crops the image to them.
void CorrectPerspectiveAndCrop(TDIB& photo, const Quadrilateral& corners);

/// The same with the corners that `FindPageByEdges` finds, and with what it throws.
void CropPageByEdges(TDIB& photo, int maxSkew, int workingReductionFactor);

/// Finds and straightens the page, scales it to a positive `expectedWidth` and sets the resolutions. The height follows
/// from the page's proportions. With `booklet`, two facing pages whose edges meet in a fold are straightened each by
/// itself. Throws `Exception` "Top/left document corner outside of image!" (or "Top/right", "Bottom/right",
/// "Bottom/left"), before anything changes, when a corner of a single page lies outside the photograph, and as
/// image/geometry/page_edges.h says for the photograph's working copy.
void ConvertPhotoToDocument(TDIB& photo, int expectedWidth, int expectedHeight, int expectedHorzResolution,
                            int expectedVertResolution, bool booklet);

}  // namespace quorio
