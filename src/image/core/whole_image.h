// Copying, filling and inverting a whole image. These work on its bytes, without asking what the pixels mean.

#pragma once

#include <cstdint>

#include "image/core/dib.h"

namespace quorio {

/// A copy with a block of its own. Throws `EQuorvaleException` "DIB Duplicate error !" for an object without a bitmap.
TDIB Duplicate(const TDIB& image);

/// A new image of the same size, depth and resolution, with a new image's colour table and every byte `fillColor`.
TDIB DuplicateEmpty(const TDIB& image, int fillColor);

/// A new image of another size, with the depth, colour table and resolution of `model` and all pixel values 0. Throws
/// as the image's constructor for a size that no image can have.
TDIB NewLike(const TDIB& model, int width, int height);

/// The same, but with pixel values left for the caller to write: only the bits after the last pixel of a row are 0.
TDIB NewLikeForWriting(const TDIB& model, int width, int height);

/// Exactly, not by way of dots per inch.
void CopyResolution(TDIB& target, const TDIB& source);

/// Overwrites the image, with its colour table and resolution, by one of the same size, depth and length of colour
/// table; throws `EQuorvaleException` "Unable to copy data from differnt size DIBs !" for another, and copies nothing.
void Copy(TDIB& target, const TDIB& source);

/// Sets every byte of every row, its padding included.
void FillAll(TDIB& image, uint8_t pattern);

/// Fills the image with paper, or with ink. Beyond 1 bit the colour table is not asked: paper is all bits set.
void BlankAll(TDIB& image);
void BlackAll(TDIB& image);

/// Clears or sets the padding bits at the end of each row, and tells how many there are.
int BlankUnusedPixel(TDIB& image, bool asZero);

/// Complements every pixel value and leaves the colour table, which gives the negative. Both throw `EIntOverflow` for
/// an image without pixels.
void Invert(TDIB& image);

/// Complements every pixel value and reverses the colour table, so that an indexed picture looks the same.
void InvertPaletteAnPixels(TDIB& image);

/// For a 24-bit image; throws "This operation requires 24 bit per pixel bitmap !" for another.
void SwapRedAndBlue(TDIB& image);

}  // namespace quorio
