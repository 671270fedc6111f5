// A map of the distance to the nearest ink, whose ridges part the zones of influence of a page's marks.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// A new 8-bit image of the rounded distances to the pixel value `color` (-1 for black), in an image of any depth.
/// 255 where there is none within `maxDist` columns and rows.
TDIB Voronoi(const TDIB& image, int maxDist, int color);

}  // namespace quorio
