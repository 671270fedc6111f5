// Painting the dark frame around a scanned page over with the colour of its paper, so that the image keeps its size.
// Those that take a page throw `EIntOverflow` for one without pixels.

#pragma once

#include "image/core/dib.h"
#include "image/core/point_lists.h"

namespace quorio {

/// Follows the dark pixels inward from both ends of every row and column, across gaps of up to `maxHoles` light ones
/// (a negative number stands for about a millimetre), and paints them over. A run that is still dark at
/// `maxBorderSizeInInches` is a picture rather than a border, and stays. Beyond 1 bit the seam is then softened.
void AutoCleanBorders(TDIB& page, double maxBorderSizeInInches, int maxHoles);

/// Paints everything outside the area, and at least the outermost rows and columns.
void CleanBorders(TDIB& page, const TRect& area);

/// Gives each point the mean lightness of the square that reaches `radius` around it; hue and saturation stay. Every
/// iteration after the first does the same for the pixels of those squares. All means are of the image as it was.
/// Points outside the image are skipped, a 1-bit image stays as it is, and a negative radius throws `ERangeError`.
void SmoothPath(TDIB& image, const TPointList& pointList, int radius, int iterations);

/// Whether more than half of the outermost pixels have the black value.
bool BorderIsBlack(const TDIB& page);

}  // namespace quorio
