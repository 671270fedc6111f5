// The edge of a page that shows as a line or as a change of tone, not as a solid frame.
//
// Both searches read profiles of black pixels (image/tone/profiles.h) that reach `maxBorderSize` inches from a side,
// and give a column or row: the image's own edge when they find nothing. For 1, 8 and 24 bits; other depths throw
// `EQuorvaleException` "Unsupported bit depth...", and an image without pixels `EIntOverflow`.
// From the right and from the bottom the outermost line is not looked at.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/dib.h"
#include "image/geometry/side.h"

namespace quorio {

/// A straight line along the side, such as a sheet's shadow; it may slant. The side is cut into overlapping bands of a
/// centimetre, each band names its outermost line that is more than 80 % black, and if more than `minLinePercentage` of
/// them do, a line is fitted to those. The result is where it meets the bottom row (for the left and right sides), the
/// left column (top) or the right column (bottom).
int FindLineBorder(const TDIB& image, Side side, double maxBorderSize, int minLinePercentage);
int FindLineBorderLeft(const TDIB& image, double maxBorderSize, int minLinePercentage);
int FindLineBorderTop(const TDIB& image, double maxBorderSize, int minLinePercentage);
int FindLineBorderRight(const TDIB& image, double maxBorderSize, int minLinePercentage);
int FindLineBorderBottom(const TDIB& image, double maxBorderSize, int minLinePercentage);

/// In the middle third of the side, the first line whose black falls below a running mean of the lines before it by
/// more than `minDeltaPercent` of that mean or, without `darkToLight`, rises above it by as much.
int FindBorderChange(const TDIB& image, Side side, double minDeltaPercent, double maxBorderSize, bool darkToLight);
int FindBorderChangeLeft(const TDIB& image, double minDeltaPercent, double maxBorderSize, bool darkToLight);
int FindBorderChangeTop(const TDIB& image, double minDeltaPercent, double maxBorderSize, bool darkToLight);
int FindBorderChangeRight(const TDIB& image, double minDeltaPercent, double maxBorderSize, bool darkToLight);
int FindBorderChangeBottom(const TDIB& image, double minDeltaPercent, double maxBorderSize, bool darkToLight);
TRect FindBorderChange(const TDIB& image, double minAllowedDelta, double maxBorderSize, bool darkToLight);

}  // namespace quorio
