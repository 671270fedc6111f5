// The tilt of one edge of a sheet on a black background, by fitting a line to where the black ends.
//
// A strip along the side, as thick as a line tilted by `maxAngle` needs, is made black and white. Each of its black
// runs from the outside gives a point, and the line through most of the points wins, so tears and print near the edge
// do not disturb it. `hasWhiteNoise` first closes white specks of up to a square millimetre, which would cut runs
// short.
//
// Angles are in degrees, positive for a sheet turned counter-clockwise, and 0 when no tilted line is found. An image
// without pixels throws `EIntOverflow`, and one of 15 or 16 bits `EQuorvaleException` "This operation requires 24 bit
// per pixel bitmap !". A null pointer asks for nothing.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/dib.h"

namespace quorio {

double FindSkewBlackBorderLeft(const TDIB& image, double maxAngle, bool hasWhiteNoise);
double FindSkewBlackBorderRight(const TDIB& image, double maxAngle, bool hasWhiteNoise);

/// These take a line only if more than `minPointsPercentage` of the points lie on it. Where asked, they report it in
/// the strip's coordinates, or zeros for none; when there is no strip at all they report nothing.
double FindSkewBlackBorderTop(const TDIB& image, double maxAngle, bool hasWhiteNoise, double* foundSlope,
                              double* foundIntercept, double minPointsPercentage);
double FindSkewBlackBorderBottom(const TDIB& image, double maxAngle, bool hasWhiteNoise, double* foundSlope,
                                 double* foundIntercept, double minPointsPercentage);

}  // namespace quorio
