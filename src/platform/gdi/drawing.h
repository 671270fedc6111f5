// Raster drawing on a bitmap: fills, and copies of other bitmaps at their own or another size.
//
// Everything is cut to the target, converts between depths, and costs only as much as is visible.

#pragma once

#include "platform/gdi/bitmap.h"

namespace quorio::platform {

/// A place on a bitmap. A negative extent reaches left of `x` or above `y`, and mirrors a picture drawn there.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// What becomes of source pixels that shrink into one.
enum class StretchMode {
    KeepOne,    ///< The middle one stands for all.
    KeepBlack,  ///< Their colours are ANDed: dark strokes survive.
    KeepWhite,  ///< Their colours are ORed: light strokes survive.
    Average,
};

void FillArea(Bitmap& target, const Area& area, Colour colour);

/// Draws `source` unscaled with its top-left corner at (x, y).
void DrawBitmap(Bitmap& target, int x, int y, const BitmapView& source);

/// Draws the whole of `source` scaled into `area`.
void StretchBitmap(Bitmap& target, const Area& area, const BitmapView& source, StretchMode mode);

}  // namespace quorio::platform
