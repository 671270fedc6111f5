// Blurring, and what follows from it, in place. A high pass is the image less its blur, about a level `normalizer`;
// sharpening adds half of that difference back.
//
// The operations that name a depth throw `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !", or
// "... 24 bit ...", for any other. The rest leave a depth that they do not handle as it is. The high passes, the
// sharpenings and `Convolve` throw `EIntOverflow` for an image without pixels, and the sharpenings and
// `GaussianHighPass` "DIB Duplicate error !" when it has no bitmap at all.

#pragma once

#include "image/core/dib.h"
#include "image/core/kernel.h"

namespace quorio {

/// The blur is the box mean of `GetMedArea`. `MeanFilter` handles 8 and 24 bits, `HighPass` 8 bits. `Sharpen` sharpens
/// 8 bits; 24 and 32 bits it only strengthens, channel by channel, away from the middle grey.
void MeanFilter(TDIB& image, int width, int height);
void HighPass(TDIB& image, int width, int height, int normalizer);
void Sharpen(TDIB& image, int width, int height);

void MeanFilter8Bit(TDIB& image, int width, int height);
void MeanFilter24Bit(TDIB& image, int width, int height);
void HighPass8Bit(TDIB& image, int width, int height, int normalizer);

/// For 8 and 24 bits; `radius` is the standard deviation. Each pass truncates, so a flat area may darken by two levels.
void GaussianBlur(TDIB& image, int radius);
void GaussianHighPass(TDIB& image, int radius, int normalizer);
void GaussianSharpen(TDIB& image, int radius);

/// Gives each pixel of an 8-bit image the sum under the kernel, which is not mirrored, over `divisor`, plus `bias`.
/// The edges are repeated. Throws for another depth as above, `EZeroDivide` for a divisor of 0 and `ERangeError` for a
/// kernel short of its coefficients.
void Convolve(TDIB& image, const TKernel& kernel, double divisor, double bias, bool useAbs);

/// A strong 3 x 3 sharpening, by `Convolve`.
void Demean(TDIB& image);

}  // namespace quorio
