// Images on device contexts, and to and from device-dependent bitmaps; see platform/gdi/objects.h.
//
// A handle that names no object of its kind throws `Exception` "Invalid device context handle", "Invalid bitmap
// handle" or "Invalid palette handle". An image without pixels can be neither lent nor exported: it throws `Exception`
// "A bitmap needs at least one pixel".

#pragma once

#include <memory>

#include "image/core/dib.h"
#include "platform/gdi/objects.h"

namespace quorio {

/// What becomes of pixels that shrink into one: all but one are dropped, dark or light ones win, or they are mixed.
enum class TStretchMode { smDeleteLines, smPreserveBlack, smPreserveWhite, smHalfTones };
using enum TStretchMode;

/// Draws the image unscaled, with its top-left corner at (x, y).
void Show(const TDIB& image, platform::Handle deviceContext, int x, int y);

/// Draws the image scaled into a rectangle. A negative width or height mirrors it.
void Stretch(const TDIB& image, platform::Handle deviceContext, int x, int y, int width, int height, TStretchMode mode);

/// Lends an image as something to draw on. The device context holds a copy, and the image receives the drawing only at
/// `ReleaseDC`; a loan that ends in any other way drops it. The loan owns the device context and its copy, and keeps
/// no reference to the image: the handle is deleted when the loan ends, and the caller must not delete it.
class DeviceContextLoan {
public:
    DeviceContextLoan() = default;
    DeviceContextLoan(const DeviceContextLoan&) = delete;
    DeviceContextLoan& operator=(const DeviceContextLoan&) = delete;
    ~DeviceContextLoan() { End(); }

    /// While a device context is lent, this gives the same one again, even for another image.
    platform::Handle GetDC(const TDIB& image);

    /// Does nothing when none is lent. Throws `EQuorvaleException` "The image changed its size or depth while its
    /// device context was lent", and ends the loan without changing the image, when the image no longer has them.
    void ReleaseDC(TDIB& image);

private:
    std::shared_ptr<platform::Bitmap> End() noexcept;

    platform::Handle FDCHandle = 0;
    std::shared_ptr<platform::Bitmap> FDCBitmap;
};

/// Both are the caller's to delete.
struct DeviceBitmap {
    platform::Handle Bitmap = 0;
    platform::Handle Palette = 0;  ///< 0 for an image without a colour table
};

/// The image in the screen's depth.
DeviceBitmap ExportToDDB(const TDIB& image);

/// Replaces the image by the bitmap's content, at the screen's resolution; a bitmap of 0 does nothing. A bitmap of up
/// to 8 bits takes its colours from the palette, if there is one. A failure leaves the image as it was.
void ImportFromDDB(TDIB& image, DeviceBitmap source);

}  // namespace quorio
