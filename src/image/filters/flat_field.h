// Correcting an image with the help of other images: sharpening it against a blurred one, and evening out its lighting
// against a picture of the empty field. The images must match as for image/filters/arithmetic.h, and throw what it
// throws when they do not, or when they have no pixels. Where a copy is smoothed or estimated, an image without a
// bitmap at all throws `EQuorvaleException` "DIB Duplicate error !".

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Each byte becomes `ownWeight` times itself, less `blurredWeight` times that of the blurred image.
void UnsharpMasking(TDIB& image, const TDIB& blurred, int ownWeight, int blurredWeight);

/// For an 8-bit image: adds the Laplacian of a smoothed copy, stretched from `blackLevel` to `whiteLevel` and weighted
/// by its own brightness. Throws `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for another
/// depth, and `EInvalidOp` or `EZeroDivide` when the two levels are equal.
void UnsharpMaskingNonLinear(TDIB& image, int blackLevel, int whiteLevel);

/// Divides the image by the white field, both less the dark field if there is one, so that the white field itself
/// would come out as `normalizer`; a negative one is measured. Without a white field, that of an 8-bit image is
/// estimated by painting over its ink; for another depth that estimate throws `EQuorvaleException` "This operation
/// requires same bit per pixel bitmap !", or "This operation requires 8 bit per pixel bitmap !" for 15 bits. A null
/// dark field means none.
void FlatFielding(TDIB& image, const TDIB* whiteField, const TDIB* darkField, int normalizer);

}  // namespace quorio
