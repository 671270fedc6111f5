// Painting out the holes of punched paper, which a scanner shows as dark discs near an edge.
//
// A bullet or a stamp is a dark disc too, so the discs of a side are painted only if their spacing is that of a punch
// which the caller names. Both finders take any depth but 15 bits, and give the styles that they recognised. Both
// throw `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for 15 bits, "Invalid rect !" for a
// negative `maxBorderDistance`, and `EIntOverflow` for an image without pixels.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// These may be added up.
enum PunchSide { kPunchLeft = 1, kPunchTop = 2, kPunchRight = 4, kPunchBottom = 8 };

/// These too.
enum PunchStyle {
    kAnyDisc = 0,  ///< every disc, whatever the spacing
    kTwoHoles80mm = 1,
    kFourHoles80mm = 2,
    kThreeHoles108mm = 4,
    kTwoHoles70mm = 8,
    kThreeHoles70mm = 16,
    kHoles70And21mm = 32,
};

/// Looks within `maxBorderDistance` inches of the sides for discs with a ring of paper around them. A diameter is in
/// inches or, if negative, in pixels. Throws `EQuorvaleException` "Invalid image resolution!" for an image without
/// resolution, "Invalid punch diameter size!" for a diameter of no pixels, and `ERangeError` when the largest is
/// smaller than the smallest.
int RemovePunchHoles(TDIB& image, int sides, int style, double maxBorderDistance, double minDiameter,
                     double maxDiameter, double maxNoisePercent);

/// A simpler finder: it erases thin strokes and takes what is left, is solid, and within a third of `diameter` inches.
int RemovePunchHolesOld(TDIB& image, int sides, int style, double maxBorderDistance, double diameter);

}  // namespace quorio
