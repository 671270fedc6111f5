// Drawing into an image of any depth, without anti-aliasing. A colour is a pixel value, a rectangle includes both
// edges, and whatever falls outside the image is skipped. Lines and ellipses throw as image/core/line_walk.h says for
// coordinates near the limits of an `int`, and may then have drawn a part.

#pragma once

#include <cstdint>
#include <span>

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// These three throw `EQuorvaleException` "This operation requires N bit per pixel bitmap !" for another depth, and
/// draw nothing when the second end lies before the first.
/// At 1 bit only a value above 0 sets the pixels.
void DrawHorzLine1Bit(TDIB& image, int x1, int y, int x2, int value);
void DrawVertLine1Bit(TDIB& image, int x, int y1, int y2, int value);
void DrawHorzLine8Bit(TDIB& image, int x1, int y, int x2, int value);

/// See image/core/line_walk.h for the pixels of a line.
void DrawLine(TDIB& image, int x1, int y1, int x2, int y2, int color);
void InvertLine(TDIB& image, int x1, int y1, int x2, int y2);

/// The edges may be given in either order.
void DrawRect(TDIB& image, const TRect& rect, int color);
void FillRect(TDIB& image, const TRect& rect, int color);
void InvertRect(TDIB& image, const TRect& rect);

void DrawRectList(TDIB& image, const TBlobList& blobs, int color);
void FillRectList(TDIB& image, const TBlobList& blobs, int color);

/// Paints the blob's points; throws `EQuorvaleException` "No point in the blob list to draw!" when it has none.
void DrawBlob(TDIB& image, const TBlobItem& blob, int color);

/// The ellipse is computed at every `step` of its angle: in degrees for the outline, in radians for the filled one.
/// 0 chooses a step; a tiny one takes as many steps as it says.
void DrawEllipse(TDIB& image, TPoint center, int xRay, int yRay, double step, int color);
void FillEllipse(TDIB& image, TPoint center, int xRay, int yRay, double step, int color);

/// Paints the 4-connected area of the seed's pixel value.
void FloodFill(TDIB& image, TPoint seed, int color);

/// Enlarges the image by a frame of `size` pixels. Throws `ERangeError` "A border cannot have a negative size", and
/// `EIntOverflow` for a size that leaves no pixel (0 on an empty image) or does not fit an `int`.
void AddBorder(TDIB& image, int size, int color);

/// Clears the image and draws a bar from the left for each row's value, and one from the top for each column's.
/// Throws `EQuorvaleException` "Hist size different than Height !" or "... Width !" when a span has not one value
/// for each row or column.
void DrawHisto(TDIB& image, std::span<const int32_t> rows, std::span<const int32_t> columns);

}  // namespace quorio
