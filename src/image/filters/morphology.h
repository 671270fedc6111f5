// Growing, shrinking and smoothing the ink of 1-bit images. Beyond the image there is white.
// Unless said otherwise, another depth throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !".
// The copies, `Erode`, `Dilate` and `Darkize`, and `Outline` throw `EIntOverflow` for an image without pixels.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The value of a pixel's neighbour, at any depth.
int GetWest(const TDIB& image, int x, int y);
int GetEast(const TDIB& image, int x, int y);
int GetNorth(const TDIB& image, int x, int y);
int GetSouth(const TDIB& image, int x, int y);

/// By the four neighbours that share a side, into a new image.
TDIB Erode(const TDIB& image);
TDIB Dilate(const TDIB& image);

/// By all eight neighbours, in place. The outermost pixels stay, and so does an image of another depth.
void DilateAscent(TDIB& image);
void ErodeAscent(TDIB& image);

/// Makes each black pixel a square that reaches `radius` pixels each way.
void Thick(TDIB& image, int radius);

/// Keeps only the black pixels that lie on the border or have a white neighbour, at any depth. With `noStrong` a
/// diagonal neighbour does not count, which gives a thinner line.
void Outline(TDIB& image, bool noStrong);

/// Flips the pixels that agree with fewer than `minStrongConnections` of their four side neighbours, and tells how
/// many. An image of another depth stays.
int Smooth(TDIB& image, int minStrongConnections, bool onlyBlack);

/// A copy in which black has spread one row up and down.
TDIB Darkize(const TDIB& image);

/// One pixel for each whole block, black if the block has any black. Throws `EDivByZero` for a block size of 0, and
/// `EIntOverflow` when no whole block fits.
TDIB ReduceDark(const TDIB& image, int blockWidth, int blockHeight);

}  // namespace quorio
