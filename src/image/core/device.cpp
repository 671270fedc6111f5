/*
 * Passes images to and from the platform's drawing layer. Drawing calls read through a
 * `BitmapView` of the image. A device context works on a copy instead, so what is drawn there
 * reaches the image only when `ReleaseDC` copies the rows back. Export makes a bitmap at screen
 * depth, with a palette beside it if the image has colours; import builds a whole new image before
 * it replaces the old one.
 */
#include "image/core/device.h"

#include <cstring>
#include <utility>

#include "base/errors.h"
#include "base/scope_exit.h"
#include "image/core/color.h"
#include "platform/gdi/drawing.h"

namespace quorio {
namespace {

using platform::Bitmap;

platform::BitmapView ViewOf(const TDIB& image) {
    // The view points at the rows of the image, so the image must stay in place while it is used;
    // the colour table is copied.
    platform::BitmapView view{image.Row(0), image.RowStep(), image.Width(), image.Height(), image.StorageBits()};
    for (const RGBQUAD entry : image.Palette()) view.colourTable.push_back(ColorToValue32(entry));
    return view;
}

void CopyRows(TDIB& image, const Bitmap& bitmap) {
    // Row by row, since the two may pad their lines differently. The sizes and depths must already
    // agree.
    for (int y = 0; y < image.Height(); ++y) std::memcpy(image.Row(y), bitmap.Row(y), image.UsedBytesPerLine());
}

platform::StretchMode PlatformMode(TStretchMode mode) {
    switch (mode) {
        case smPreserveBlack: return platform::StretchMode::KeepBlack;
        case smPreserveWhite: return platform::StretchMode::KeepWhite;
        case smHalfTones: return platform::StretchMode::Average;
        default: return platform::StretchMode::KeepOne;
    }
}

}  // namespace

void Show(const TDIB& image, platform::Handle deviceContext, int x, int y) {
    DrawBitmap(*platform::SurfaceOf(deviceContext), x, y, ViewOf(image));
}

void Stretch(const TDIB& image, platform::Handle deviceContext, int x, int y, int width, int height,
             TStretchMode mode) {
    StretchBitmap(*platform::SurfaceOf(deviceContext), {x, y, width, height}, ViewOf(image), PlatformMode(mode));
}

platform::Handle DeviceContextLoan::GetDC(const TDIB& image) {
    // A second call during a loan returns the same handle and takes no new copy, even of another
    // image.
    if (FDCHandle == 0) {
        auto copy = std::make_shared<Bitmap>(ViewOf(image));
        FDCHandle = platform::CreateDeviceContext(copy);
        FDCBitmap = std::move(copy);
    }
    return FDCHandle;
}

void DeviceContextLoan::ReleaseDC(TDIB& image) {
    // The loan ends before the checks, so it is over even when the mismatch below throws.
    const std::shared_ptr<Bitmap> drawing = End();
    if (!drawing) return;
    if (drawing->Width() != image.Width() || drawing->Height() != image.Height() ||
        drawing->BitCount() != image.StorageBits()) {
        throw EQuorvaleException("The image changed its size or depth while its device context was lent");
    }
    CopyRows(image, *drawing);
}

std::shared_ptr<Bitmap> DeviceContextLoan::End() noexcept {
    platform::DeleteGdiObject(std::exchange(FDCHandle, 0));
    return std::move(FDCBitmap);
}

DeviceBitmap ExportToDDB(const TDIB& image) {
    const platform::BitmapView view = ViewOf(image);
    Bitmap bitmap(image.Width(), image.Height(), platform::kScreenBitCount);
    DrawBitmap(bitmap, 0, 0, view);

    DeviceBitmap result{platform::CreateBitmap(std::move(bitmap))};
    // If making the palette throws, the bitmap is deleted; after `Dismiss` both handles belong to
    // the caller.
    ScopeExit undo([&] { platform::DeleteGdiObject(result.Bitmap); });
    if (image.Colors() > 0) result.Palette = platform::CreatePalette(view.colourTable);
    undo.Dismiss();
    return result;
}

void ImportFromDDB(TDIB& image, DeviceBitmap source) {
    if (source.Bitmap == 0) return;
    const std::shared_ptr<Bitmap> bitmap = platform::FindBitmap(source.Bitmap);
    TDIB imported(bitmap->Width(), bitmap->Height(), BitCountToPixelFormat(bitmap->BitCount()), platform::kScreenDpi,
                  platform::kScreenDpi);
    CopyRows(imported, *bitmap);

    const bool usesPalette = source.Palette != 0 && imported.Colors() > 0;
    std::vector<platform::Colour> colours = usesPalette ? platform::FindPalette(source.Palette) : bitmap->ColourTable();
    // A short palette is filled up with black and a long one is cut, so the loop below finds an
    // entry for each index.
    colours.resize(imported.Colors(), platform::kBlackColour);
    for (int i = 0; i < imported.Colors(); ++i) imported.Palette()[i] = Value32ToColor(static_cast<int>(colours[i]));
    image = std::move(imported);
}

}  // namespace quorio
