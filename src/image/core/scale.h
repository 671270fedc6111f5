// Plain scaling in place: by the nearest pixel, or by the mean of the pixels that a new one covers.
//
// The mean is taken of each channel at 24 and 32 bits, and of the pixel values otherwise, which suits grey tables.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The resolution stays. Throws for an empty image or size.
void Scale(TDIB& image, int newWidth, int newHeight, bool interpolate);

/// Scales the image so that it keeps its size on paper at another resolution. Throws when it has no resolution.
void Resample(TDIB& image, int newXResolution, int newYResolution, bool interpolate);

}  // namespace quorio
