// Which way up a page is. Every result is the clockwise angle, 0, 90, 180 or 270, by which its content is turned.
//
// All three detectors first ask whether the lines run across or down, which is seldom in doubt, and then which side is
// up. That rests on habits of the Latin script and of print: more letters rise above a line than hang below it, dots
// and accents sit high, and lines begin at a common margin. A justified block of capitals has no such signs.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Gathers the letters into lines, once as the page lies and once turned, and takes the reading in which they join
/// more often and more closely. When neither convinces, it decides as `DetectOrientationHandwritten` does.
/// The page is not changed. A page without pixels throws `EIntOverflow`, or `EQuorvaleException` "DIB Duplicate
/// error !" when it has no bitmap at all, and one of 15 bits "This operation requires 8 bit per pixel bitmap !"; so do
/// `AutoOrient` and `DetectOrientationHandwritten`.
int DetectOrientation(const TDIB& page, bool alreadyDeskewd);

/// Sets the page upright, and returns the angle that it had.
int AutoOrient(TDIB& page);

/// Needs no letter shapes: the long white runs follow the lines, and the profile of a line is steeper at its foot than
/// at its head. A 1-bit page is deskewed in place, whatever `alreadyDeskewd` says. 0 for a blank page.
int DetectOrientationHandwritten(TDIB& page, bool alreadyDeskewd);

/// By the profiles of cells of 1.5 inches, for 1, 8 and 24 bits. The page lies on its side when columns show `tpl`
/// percent more gaps than rows, and is reversed when at least `tud` percent more lines have their extra ink below their
/// body than above it. Another depth throws `EQuorvaleException` "Unsupported bit depth...".
int DetectOrientationOld(const TDIB& page, int tpl, int tud);

}  // namespace quorio
