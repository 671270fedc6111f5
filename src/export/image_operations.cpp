// The exports that read, change or copy an image which the host holds.

#include "base/errors.h"
#include "export/frame.h"
#include "image/core/flip_rotate.h"
#include "image/core/reduction.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"

using namespace quorio;

namespace {

// Throws within the guarded call, so the pixel is neither read nor written. `IO_GetPixel` then
// returns 0, which may also be a pixel's value; only the error text tells the two apart.
void RequirePixel(const TDIB& image, int x, int y) {
    if (!image.Contains(x, y)) throw ERangeError("The pixel lies outside the image");
}

}  // namespace

void IO_FreeImage(quorio_instance io, quorio_image image) {
    WithInstance(io, [&] {
        // The wrapper only borrows the bitmap until it is told to free it, which it does when the
        // temporary dies at the end of this statement. Handle 0 is tested first because
        // `HostImage` would throw for it.
        if (image != 0) HostImage(image).SetFreeMemory(true);
    });
}

void IO_GetImageInfo(quorio_instance io, quorio_image image, int* width, int* height, int* xResolution,
                     int* yResolution, int* bits) {
    // The host may pass null for each value that it does not need.
    WithImage(io, image, [&](const TDIB& page) {
        TellHost(width, page.Width());
        TellHost(height, page.Height());
        TellHost(xResolution, page.XResolution());
        TellHost(yResolution, page.YResolution());
        TellHost(bits, page.BitCount());
    });
}

int IO_GetPixel(quorio_instance io, quorio_image image, int x, int y) {
    return WithImage(io, image, [&](const TDIB& page) {
        RequirePixel(page, x, y);
        return page.GetPixelValue(x, y);
    });
}

void IO_SetPixel(quorio_instance io, quorio_image image, int x, int y, int value) {
    // The wrapper borrows the host's bitmap, so the change is made in the host's own image and
    // nothing has to be handed back.
    WithImage(io, image, [&](TDIB& page) {
        RequirePixel(page, x, y);
        page.SetPixelValue(x, y, value);
    });
}

void IO_Invert(quorio_instance io, quorio_image image) {
    WithImage(io, image, Invert);
}

void IO_Rotate(quorio_instance io, quorio_image image, int angle) {
    // Only 90, 180 and 270 turn the image. Any other angle, 0, 360 and -90 among them, leaves it
    // as it is and reports no error.
    WithImage(io, image, [&](TDIB& page) {
        if (angle == 90) Rotate90(page);
        if (angle == 180) Rotate180(page);
        if (angle == 270) Rotate270(page);
    });
}

void IO_Flip(quorio_instance io, quorio_image image) {
    WithImage(io, image, FlipVertical);
}

void IO_Mirror(quorio_instance io, quorio_image image) {
    WithImage(io, image, FlipHorizontal);
}

quorio_image IO_Duplicate(quorio_instance io, quorio_image image) {
    // The copy belongs to a local wrapper, which must release it before it dies. The host then
    // owns two images and has to free each.
    return WithImage(io, image, [](const TDIB& page) { return Duplicate(page).ReleaseHandle(); });
}

quorio_image IO_GetSubImage(quorio_instance io, quorio_image image, int left, int top, int right, int bottom) {
    // The part is a new image with a handle of its own, and the source stays unchanged.
    return WithImage(io, image, [&](const TDIB& page) {
        return GetSubImage(page, {left, top, right, bottom}).ReleaseHandle();
    });
}

quorio_image IO_GetScaleToGrayImage(quorio_instance io, quorio_image image, int percent) {
    constexpr int kGrayLevels = 256;
    return WithImage(io, image,
                     [&](const TDIB& page) { return GetScaleToGrayDIB(page, percent, kGrayLevels).ReleaseHandle(); });
}
