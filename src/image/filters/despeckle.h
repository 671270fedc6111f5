// Removing specks of ink from a page. A speck is a small 8-connected black component; the removers differ in how they
// tell one from a full stop or the dot of an i. Each works in place and tells how many it erased.
// All but `Despeckle` and `AddSpeckle` need a 1-bit image, and throw `EQuorvaleException` "This operation requires 1
// bit per pixel bitmap !" for another.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Clears the box of every component that is at most this large; 0 stands for half a millimetre. A grey or colour page
/// is judged by its black-and-white form; such a page throws `EIntOverflow` when it has no pixels, and one of 15 bits
/// `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !". An image without a bitmap at all throws
/// "DIB Duplicate error !".
int Despeckle(TDIB& image, int maxWidth, int maxHeight);

/// Noise is the more frequent the smaller it is. This erases components of up to a millimetre, from single pixels
/// upwards, until a pixel count is more frequent than the one before.
int AutoDespeckle(TDIB& image);

/// Erases small components only where a square zone of the page holds at least `minPoints` of them. Throws
/// `EDivByZero` for a `zoneSize` of 0.
int DespeckleUsingZones(TDIB& image, int maxWidth, int maxHeight, int minPoints, int zoneSize);

/// Groups all components into text lines, and erases the lines that have only small ones (0 stands for a millimetre).
/// `removeInLinePoints` also cuts runs of dots inside real lines down to an ellipsis or a pair of quotes.
int DespeckleSmart(TDIB& image, int maxNoiseWidth, int maxNoiseHeight, bool removeInLinePoints);

/// The small components (0 stands for half a millimetre) for each square inch, leaving out a quarter-inch margin.
/// Throws `EInvalidOp` or `EZeroDivide` for an image without pixels.
int CalcNoise(const TDIB& image, int maxWidth, int maxHeight);

/// Scatters specks for trying the removers out: a pixel each, with up to `connections` of its neighbours, which for
/// `noStrong` touch it only at a corner. The places come from a random generator of the calling thread, which goes on
/// from one call to the next. Throws `EIntOverflow` for points in an image less than 2 pixels wide or high.
void AddSpeckle(TDIB& image, int points, int connections, bool noStrong);

}  // namespace quorio
