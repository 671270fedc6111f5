// Straightening a skewed page in place.
//
// For a few degrees a turn is as good as two shears: each row slides sideways, the farther the lower it lies, and then
// each column up or down. The top left corner stays. A positive angle turns clockwise, so the angle that
// image/geometry/skew.h measures is passed on as it is.
//
// What is uncovered takes the pixel value `fillColor`, or for `kFillFromEdge` the outermost pixel of its row or column.
// Other negative values give white, but the edge pixel in the strips that `increaseSize` adds to save the corners.
// An angle that is not a number throws `EInvalidOp`, unless the image is left as it is.

#pragma once

#include "image/core/dib.h"

namespace quorio {

inline constexpr int kFillFromEdge = -1;

/// Measures as `DetectSkew` does, corrects within the page's size, and tells the angle. Throws as `DetectSkew` does.
double AutoDeskew(TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel, int fillColor,
                  bool interpolate);

/// With `interpolate`, the rows slide by `hAngle` and the columns by `vAngle`, in fractions of a pixel; an image of
/// other than 1, 8 or 24 bits then stays. Without it, both slide by `hAngle`, in whole pixels and at any depth.
void CorrectSkew(TDIB& page, double hAngle, double vAngle, int fillColor, bool interpolate, bool increaseSize);
void CorrectSkewGenericNoInterpolation(TDIB& page, double angle, int fillColor, bool increaseSize);

/// With interpolation; these throw `EQuorvaleException` "This operation requires N bit per pixel bitmap !" for
/// another depth than the N that they name.
void CorrectSkew1Bit(TDIB& page, double hAngle, double vAngle, int fillColor, bool increaseSize);
void CorrectSkew8Bit(TDIB& page, double hAngle, double vAngle, int fillColor, bool increaseSize);
void CorrectSkew24Bit(TDIB& page, double hAngle, double vAngle, int fillColor, bool increaseSize);

/// The weighted sum of two 24-bit pixel values; each channel is rounded and cut to 8 bits.
int BlendRGB(int first, int second, double firstWeight, double secondWeight);

}  // namespace quorio
