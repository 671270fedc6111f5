// Plain scaling in place: by the nearest pixel, or by the mean of the pixels that a new one covers.
//
// The mean is taken of each channel at 24 and 32 bits, and of the pixel values otherwise, which suits grey tables.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The resolution stays. Throws `ERangeError` "Unable to scale from or to an empty size" for an empty image or size,
/// unless the size is already the image's, and as the image's constructor for a size that no image can have.
void Scale(TDIB& image, int newWidth, int newHeight, bool interpolate);

/// Scales the image so that it keeps its size on paper at another resolution. Throws an `EMathError` when it has no
/// resolution, when the new size does not fit an `int` or when a new resolution's pixels per metre do not, and
/// otherwise as `Scale`.
void Resample(TDIB& image, int newXResolution, int newYResolution, bool interpolate);

}  // namespace quorio
