// Device contexts, bitmaps and palettes by handle.
//
// Each use looks the handle up, so a stale one or one of another kind is an error and never a stray pointer. The
// tables may be used from any thread; the pixels of one bitmap belong to one thread at a time.
//
// A device context is the right to draw on a bitmap, its surface. There is no display: "the screen" only says
// what bitmaps made for it look like.

#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/handle_table.h"

namespace quorio::platform {

inline constexpr int kScreenDpi = 96;
inline constexpr int kScreenBitCount = 24;

/// A device context that draws on `surface` and keeps it alive.
Handle CreateDeviceContext(std::shared_ptr<Bitmap> surface);
Handle CreateBitmap(Bitmap bitmap);
Handle CreatePalette(std::vector<Colour> colours);

// Each of these throws `Exception` "Invalid device context handle", "Invalid bitmap handle" or "Invalid palette
// handle" when the handle does not name an object of its kind. The bitmaps are shared with the table.

std::shared_ptr<Bitmap> SurfaceOf(Handle deviceContext);
std::shared_ptr<Bitmap> FindBitmap(Handle bitmap);
std::vector<Colour> FindPalette(Handle palette);

/// Deletes an object of any kind; false when there is none of that handle.
bool DeleteGdiObject(Handle object) noexcept;

}  // namespace quorio::platform
