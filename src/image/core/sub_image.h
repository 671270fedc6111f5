// Moving pixels without scaling them: cutting a part out, changing the size of the sheet, shifting a row.

#pragma once

#include <concepts>
#include <cstdint>

#include "image/core/dib.h"

namespace quorio {

struct TBlobItem;

/// A new image of the rectangle, with the depth, colour table and resolution of its source. A rectangle that reaches
/// outside is cut to the image or, with `blankIfOutside`, keeps its size and is white there. Throws
/// `EQuorvaleException` "Invalid rect !" when the rectangle is reversed or nothing is left of it and, with
/// `blankIfOutside`, `EIntOverflow` for one wider or higher than an `int` counts and as the image's constructor for one
/// that no image can have.
TDIB GetSubImage(const TDIB& image, const TRect& rect, bool blankIfOutside = false);

/// A white image of the blob's rectangle that holds only the pixels at the blob's points. Throws `EIntOverflow` for a
/// rectangle wider or higher than an `int` counts, and as the image's constructor for one that no image can have.
/// (A template only so that four numbers in braces mean a rectangle.)
template <std::same_as<TBlobItem> Blob>
TDIB GetSubImage(const TDIB& image, const Blob& blob);

/// Changes the size in place. The picture stays at the top left. Each old row keeps its stored bytes, so the new
/// columns that lie within the old row's padding show what that padding held; every byte after it, and every byte of
/// new rows, is `fillByte`. A fresh image's padding is 0, so a 1-bit image 100 pixels wide, widened to 132 with fill
/// 255, has pixels 100 to 127 at 0 and 128 to 131 at 1. Throws as the image's constructor for a size that no image can
/// have.
void Resize(TDIB& image, int newWidth, int newHeight, uint8_t fillByte);

/// Moves row y to the right, or to the left for a negative `delta`. Vacated pixels take the value `background`; above 8
/// bits each of their bytes takes its low byte, which suits black, white and greys. Throws `EQuorvaleException` "Bit
/// depht not supported for ShiftLine !" for 15 bits. A row outside the image changes nothing.
void ShiftLine(TDIB& image, int y, int delta, int background);

}  // namespace quorio
