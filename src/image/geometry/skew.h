// Measuring the angle at which a page lay on the glass.
//
// An angle is in degrees, and positive when the lines of text rise to the right; image/geometry/deskew.h takes it as
// it is. Images of 1, 8 and 24 bits are measured, and any other gives 0, as does a page without lines. At 8 and 24 bits
// a pixel is dark when it lies below the mean of the area. An image of 1, 8 or 24 bits without pixels throws
// `EIntOverflow`, and so does one of any depth for `DetectSkewNew`.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include <cstdint>
#include <span>

#include "image/core/dib.h"

namespace quorio {

/// By projection. The dark pixels are counted along parallel lines of many slopes. Only when these run with the text
/// do they lie either in a line of print or in a gap, so the slope with the most uneven counts is the page's.
/// A line is a staircase of equally long steps, which limits the accuracy: a few hundredths of a degree for a small
/// skew, a few tenths near 5 degrees.
///
/// `accuracyAngle` is the distance between the slopes; 0 searches by quarter degrees and then refines.
/// `step` is the distance between the lines in rows; 0 means half a millimetre.
/// `skipEdgePixel` leaves out a margin: so many pixels, so many percent when negative, or see `kSkipBlackBorders`.
double DetectSkew(const TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel);

/// As `skipEdgePixel`, this or less leaves out the black frame around the page.
inline constexpr int kSkipBlackBorders = -50;

/// The same; these throw `EQuorvaleException` "This operation requires N bit per pixel bitmap !" for another depth
/// than the N that they name.
double DetectSkew1Bit(const TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel);
double DetectSkew8Bit(const TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel);
double DetectSkew24Bit(const TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel);

/// By voting. The pixels on the lower edge of the print vote for the lines through them, and the 20 strongest lines
/// give their mean angle. `maxAngle` runs from 0 to 90; another throws `ERangeError` "The skew angle must lie between 0
/// and 90 degrees". `accuracyAngle` is at least 0.01, and 0 means 0.1. An area with
/// fewer than two rows or columns in the image stands for the whole image.
double DetectSkewNew(const TDIB& page, int maxAngle, const TRect& detectionArea, double accuracyAngle);

/// How uneven the values are: the sum of their squared distances from their truncated mean. Throws `EDivByZero` for
/// no values, and `EIntOverflow` when the sum passes 64 bits.
int64_t SumSquaredDeviations(std::span<const int32_t> values);

}  // namespace quorio
