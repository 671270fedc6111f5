// Combining an image with a second one, or with a constant, byte by byte and in place.
//
// So 8-bit images are combined by pixel, colour images by channel, and 1-bit images by pixel only in the logical
// operations. Below, s is the image's byte and a the other's; results are rounded and kept from 0 to 255. The images
// must have the same depth and row length, and some pixels: otherwise every operation here throws `EQuorvaleException`
// "This operation requires same bit per pixel bitmap !" or "This operation requires same size bitmaps !", and
// `EIntOverflow` for an image without pixels. The constant operations check the image against itself, so they throw
// only the last.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Throws unless the two can be combined.
void RequireSameLayout(const TDIB& image, const TDIB& other);

/// Gives each byte the value `combine(s, a)`.
template <class Combine>
void CombineBytes(TDIB& image, const TDIB& other, Combine combine) {
    RequireSameLayout(image, other);
    for (int y = 0; y < image.Height(); ++y) {
        const MutableByteSpan row = image.RowBytes(y);
        const uint8_t* otherRow = other.Row(y);
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(combine(row[i], otherRow[i]));
    }
}

void AddOr(TDIB& image, const TDIB& other);
void AddXor(TDIB& image, const TDIB& other);
void AddAnd(TDIB& image, const TDIB& other);

/// s / a x normalizer. 0 stays 0; anything else divided by 0 is 255.
void AddDiv(TDIB& image, const TDIB& other, int normalizer);

/// s x a / normalizer. Throws `EZeroDivide` for a normalizer of 0.
void AddMul(TDIB& image, const TDIB& other, int normalizer);

/// s / a x 255, less the byte of `offset`, which may be larger than the image but must have its depth. An a of 0 counts
/// as 1.
void AddDiv2(TDIB& image, const TDIB& other, const TDIB& offset);

/// s - a + normalizer.
void AddSub(TDIB& image, const TDIB& other, int normalizer);

/// s + a - normalizer.
void AddSum(TDIB& image, const TDIB& other, int normalizer);

/// s + (a + normalizer) / 2.
void AddAvg(TDIB& image, const TDIB& other, int normalizer);

/// So many percent of s and of a, each rounded by itself.
void AddMix(TDIB& image, const TDIB& other, int destPercentage, int sourcePercentage);

/// These two also take an image of the same size and another depth; whole pixel values are then compared. They throw
/// only for another size and for an image without pixels.
void AddMax(TDIB& image, const TDIB& other);
void AddMin(TDIB& image, const TDIB& other);

void AddConst(TDIB& image, int term);
void MulConst(TDIB& image, double factor);

}  // namespace quorio
