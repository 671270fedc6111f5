// The corners and the skew of a sheet that lies askew on a black background.
//
// `FindBlackBorder` gives about the bounding box of such a sheet. Between each side of the box and the paper lies a
// black wedge, thin where the paper touches the box and thick at the other end. Straight lines are swept from the thin
// end into the wedge: as long as no more than `whitePercent` of a line is light it still lies in the border, and the
// deepest such line follows the paper's edge. Which end is the thin one shows in the paper's corner that reaches into
// the last border line, so the percentage has to allow for it: a side whose line is all black is not swept.
//
// Angles are in degrees, positive for a sheet turned counter-clockwise. `maxAngle` bounds the sweep. A box is cut to
// the image; one without content is not swept, and has the angle 0. An image without pixels throws `EIntOverflow`.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Clockwise from the top left.
struct BorderPoints {
    TPoint P1;
    TPoint P2;
    TPoint P3;
    TPoint P4;
};

/// The corners of `internalRect`, grown by a pixel, each moved inward by the thickness that the wedges have there.
/// Images of other depths than 1, 8 and 24 bits have no wedges.
BorderPoints FindBlackBorderPoints(const TDIB& image, double whitePercent, double maxAngle, const TRect& internalRect);

/// The angle of one edge of the paper in an 8-bit image; other depths throw `EQuorvaleException` "This operation
/// requires 8 bit per pixel bitmap !". A right or bottom edge of 0 in `internalRect` stands for the image's.
double FindSkewBlackBorderLeft8bit(const TDIB& image, double whitePercent, const TRect& internalRect, double maxAngle);
double FindSkewBlackBorderTop8bit(const TDIB& image, double whitePercent, const TRect& internalRect, double maxAngle);
double FindSkewBlackBorderRight8bit(const TDIB& image, double whitePercent, const TRect& internalRect, double maxAngle);
double FindSkewBlackBorderBottom8bit(const TDIB& image, double whitePercent, const TRect& internalRect,
                                     double maxAngle);

/// The mean of the steeper horizontal and the steeper vertical edge, which are reported too; 0 when they lean
/// opposite ways.
double DetectSkewUsingBlackBorders(const TDIB& image, double maxWhitePercent, double maxAngle, double& hSkewAngle,
                                   double& vSkewAngle);

/// How much of the wedges is cut off: nothing, half, or all of them and some paper too.
enum class TAggressivity { aLow, aMedium, aHigh };
using enum TAggressivity;

/// The rectangle inside the border of an 8-bit image; for another depth, that of `FindBlackBorder`.
TRect FindSkewedBlackBorder(const TDIB& image, double whitePercent, TAggressivity aggressivity);

}  // namespace quorio
