// Where the ink begins and how far it runs, in an image of any depth.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The black pixels in a row, from the start in steps of (dx, dy), up to the first other pixel or the image's edge.
/// A step that does not move counts nothing.
int CountBlackPixelsLine(const TDIB& image, int x, int y, int dx, int dy);

/// The first or last black column of row y; -1 when there is none.
int FindBlackLeftPixel(const TDIB& image, int y);
int FindBlackRightPixel(const TDIB& image, int y);

/// The first or last row that is not all white; -1 when there is none.
int FindBlackTopLine(const TDIB& image);
int FindBlackBottomLine(const TDIB& image);

}  // namespace quorio
