// Finding lines and circles by voting: each black pixel votes for every shape that passes through it, so a shape that
// is really there shows as a peak. The votes come back as a 16-bit image; a count above 65535 wraps.

#pragma once

#include "image/core/dib.h"

namespace quorio {

double PointDistance(int x1, int y1, int x2, int y2);

/// The votes of a 1-bit image for the lines x cos a + y sin a = r, for whole degrees a from `startAngle` to `endAngle`.
/// The column is a, modulo 180. With T the image's rounded diagonal there are 2 T + 1 rows, and r = 0 is row T + 1.
/// Throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !" for another depth.
TDIB HoughtTransform(const TDIB& image, int startAngle, int endAngle);

/// For each centre within the limits, the black pixels on all its circles of those radii, in an image of any depth.
/// A negative limit is the image's edge. Each centre and radius takes 360 steps, so keep both ranges small.
TDIB HoughtTransformCircle(const TDIB& image, int minRadius, int maxRadius, const TRect& centerLimits);

}  // namespace quorio
