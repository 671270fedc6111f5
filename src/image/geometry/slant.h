// Measuring and removing the lean of handwriting, or of a block's left margin, by sliding rows sideways.
//
// Slant shows in the contour of the ink. Of the pairs of neighbouring contour pixels, upright strokes have as many
// that rise to the right as that fall; strokes that lean to the right have more that rise.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The pairs of contour pixels, by their direction in degrees counter-clockwise.
struct ChainCodes {
    int Rot0 = 0;
    int Rot45 = 0;
    int Rot90 = 0;
    int Rot135 = 0;

    bool operator==(const ChainCodes&) const = default;
};

/// For a 1-bit image; another depth throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !",
/// and an image without pixels `EIntOverflow`.
ChainCodes ChainCodesCount(const TDIB& image);

/// In degrees, negative for writing that leans to the right. A copy is straightened and measured again until less than
/// a degree remains, at most `maxIterations` times and at least once. 0 for an area of one row or none; one of which
/// the image has no pixel throws `EQuorvaleException` "Invalid rect !". An image of 15 or 16 bits, which has no
/// black-and-white copy, throws as `ChainCodesCount` does for another depth.
double EvaluateSlant(const TDIB& image, const TRect& area, int maxIterations);

/// Straightens a line of writing whose slant varies along it. For a 1-bit image of at least two rows: it throws as
/// `ChainCodesCount` for another depth, and `EIntOverflow` for fewer rows.
void CorrectLocalSlant(TDIB& image, int maxIterations);

/// Makes the left margin vertical; the middle row stays. Print of five rows or fewer is left alone. More print in a
/// 15-bit image throws `EQuorvaleException` "Bit depht not supported for ShiftLine !".
void Shear(TDIB& image);

/// The contour pixels of the area in black and white, and their percentage of twice the area's circumference, which
/// throws `EZeroDivide` or `EInvalidOp` for an area whose width and height add up to 0. Both throw "Invalid rect !"
/// for an area that is reversed or of which the image has no pixel.
int CountEdgePixels(const TDIB& image, const TRect& area);
double CountEdgePixelsPercentage(const TDIB& image, const TRect& area);

}  // namespace quorio
