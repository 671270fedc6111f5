// Keeping the impression of grey in fewer levels.

#pragma once

#include "image/tone/binary_output.h"

namespace quorio {

/// The ordered dither with Bayer's 8 x 8 pattern, for an 8-bit image; another depth throws `EQuorvaleException` "This
/// operation requires 8 bit per pixel bitmap !".
void DitherBayer(TDIB& image, BinaryOutput output = {});

// These two first make the image 8-bit, as `MakeGrey` does and with what it throws, and then throw `EIntOverflow` for
// a single row, leaving the image 8-bit. They take the darkest and the lightest level that the image has for black
// and white.

/// Floyd and Steinberg's: each pixel passes its error on to the four neighbours that are still to come.
void DitherErrorDiffusion(TDIB& image, BinaryOutput output = {});

/// Passes the errors to all eight neighbours, for up to six rounds while that lessens them, and then splits the image.
void DitherErrorDiffusion2(TDIB& image, BinaryOutput output = {});

/// Maps the bytes to so many evenly spaced levels. Throws `EZeroDivide` for 0 and 1.
void ReduceGrayLevels(TDIB& image, int grayLevels);

}  // namespace quorio
