// Images on device contexts, and to and from device-dependent bitmaps; see platform/gdi/objects.h.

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
/// `ReleaseDC`; a loan that ends in any other way drops it.
class DeviceContextLoan {
public:
    DeviceContextLoan() = default;
    DeviceContextLoan(const DeviceContextLoan&) = delete;
    DeviceContextLoan& operator=(const DeviceContextLoan&) = delete;
    ~DeviceContextLoan() { End(); }

    /// While a device context is lent, this gives the same one again.
    platform::Handle GetDC(const TDIB& image);

    /// Does nothing when none is lent. Throws, and ends the loan, when the image no longer has the size and depth.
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
/// to 8 bits takes its colours from the palette, if there is one.
void ImportFromDDB(TDIB& image, DeviceBitmap source);

}  // namespace quorio
