// How the canvas draws bitmaps and image files.

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "pdf/canvas/drawing_canvas.h"
#include "platform/gdi/objects.h"

namespace quorio::pdf {
namespace {

using enum DEZORoredezModel;
using platform::Picture;
using platform::TBitmap;

/// Takes the unit square, with the first row at y = 0, to the corners.
TPDFXForm PlacementOf(const ImageCorners& corners) {
    // Three corners fix a parallelogram, and the fourth follows. Corners (10, 20), (110, 20) and
    // (10, 70) give {100, 0, 0, 50, 10, 20}, which takes (1, 1) to (110, 70).
    const auto [x, y] = corners.UpperLeft;
    return {corners.UpperRight.X - x, corners.UpperRight.Y - y, corners.LowerLeft.X - x, corners.LowerLeft.Y - y, x, y};
}

/// Neither turned nor mirrored, to within a tenth of a pixel.
bool StandsUpright(const ImageCorners& corners) {
    // Edges are compared in rounded tenths: 9.96 and 10.04 both give 100 and count as equal. The
    // strict comparisons then turn away mirrored and empty places.
    const auto tenths = [](double value) { return std::rint(10 * value); };
    const auto [x, y] = corners.UpperLeft;
    return tenths(x) == tenths(corners.LowerLeft.X) && tenths(y) == tenths(corners.UpperRight.Y) &&
           x < corners.UpperRight.X && y < corners.LowerLeft.Y;
}

bool IsJpegOrBmp(Stream& stream) {
    // Decoding may have left the position anywhere. A stream of fewer than two bytes matches
    // neither signature.
    stream.Seek(0);
    const std::string signature = stream.ReadUpTo(2);
    return signature == "\xFF\xD8" || signature == "BM";
}

TBitmap UpperLeftPart(const TBitmap& image, int width, int height) {
    // `width` and `height` must not exceed the image's. The part shares its pixel format and
    // palette, so the start of each row can be copied byte for byte.
    TBitmap part(width, height, image.PixelFormat(), image.Alpha());
    part.SetPalette(image.Palette());
    for (int y = 0; y < height; ++y) std::copy_n(image.ScanLine(y).begin(), part.RowBytes(), part.ScanLine(y).begin());
    return part;
}

double InchesOf(int pixels, double dpi) {
    return pixels / (dpi > 0 ? dpi : platform::kScreenDpi);
}

}  // namespace

void DEZORoredez::DrawInCurrentMode(const Picture& picture, const ImageCorners& corners) {
    Api().GdipDrawImagePoints(*FGraphics, picture, PlacementOf(corners));
}

// An image fades with the constant alpha of fills, as other readers draw it.
void DEZORoredez::DrawPicture(const Picture& picture, const ImageCorners& corners) {
    Picture faded = picture;
    // The opacities multiply: a fill alpha of 0.5 and a picture at half of `kOpaque` give a
    // quarter. The division brings the product to the scale from 0 to 1.
    faded.Opacity = AlphaByte(FFill.Alpha * picture.Opacity / platform::kOpaque);
    if (IsIn(pmGDIPlus)) {
        SetGDIPlusImageMode();
        DrawInCurrentMode(faded, corners);
        // Paths and `DrawImage` rely on these modes being in force, so each picture puts them
        // back.
        SetGDIPlusTextMode();
    } else if (IsIn(pmCairo)) {
        ForEachCairoSurface([&](auto& surface) { surface.DrawPicture(faded, PlacementOf(corners)); });
    }
}

void DEZORoredez::DrawImagePoints(const ImageCorners& corners, const TBitmap& bitmap) {
    // The test keeps the Cairo model out, where `DrawPicture` would draw as well.
    if (IsIn(pmGDIPlus)) DrawPicture(Picture(bitmap), corners);
}

void DEZORoredez::DrawBitmap(const TBitmap& bitmap, const ImageCorners& corners) {
    DrawImagePoints(corners, bitmap);
}

void DEZORoredez::DrawImage(double left, double top, double width, double height, const TBitmap& bitmap) {
    if (IsIn(pmGDIPlus)) {
        DrawInCurrentMode(Picture(bitmap), ImageCorners::OfRectangle(left, top, width, height));
    } else if (IsIn(pmGDI)) {
        // Edges are rounded, not sizes, so that abutting images meet: 10.4 plus 5.2 ends at 16,
        // where an image that starts at 15.6 begins.
        const BoxF place{std::rint(left), std::rint(top), std::rint(left + width), std::rint(top + height)};
        FGraphics->DrawPicture(Picture(bitmap), platform::OntoBox(place));
    }
}

std::optional<platform::GpImage> DEZORoredez::LoadImage(Stream& stream, int page, bool useICM) const {
    // A private instance is not enough here: outside the GDI+ model the callers get no image and
    // draw nothing.
    return IsIn(pmGDIPlus) ? FGDIPlus->LoadImage(stream, page, useICM) : std::nullopt;
}

void DEZORoredez::DrawAnyImage(double left, double top, double width, double height, Stream& stream, int page,
                               bool useICM) {
    if (const auto image = LoadImage(stream, page, useICM)) DrawImage(left, top, width, height, image->ActiveFrame);
}

void DEZORoredez::DrawAnyImagePoints(const ImageCorners& corners, Stream& stream) {
    if (IsIn(pmCairo)) {
        // `UseCairoModel` opens no session, so the first image may have to open one for decoding.
        // Later images reuse it, and without one nothing is drawn.
        SetupPrivateGDIPlus();
        const auto image = FGDIPlus ? FGDIPlus->LoadImage(stream) : std::nullopt;
        if (image) DrawPicture(Picture(image->ActiveFrame), ImageCorners::OfUnitSquare(FCurrentXForm));
    } else if (auto image = LoadImage(stream); image && !PassThrough(corners, stream, image->ActiveFrame)) {
        // A drawing that is painted later keeps the decoded image, rather than a copy of it.
        const auto kept = std::make_shared<const platform::GpImage>(std::move(*image));
        Picture picture(kept->ActiveFrame);
        picture.Owner = kept;
        DrawPicture(picture, corners);
    }
}

// A printer is given the file as it stands, so one that should fade is drawn here.
bool DEZORoredez::PassThrough(const ImageCorners& corners, Stream& stream, const TBitmap& image) const {
    // The signature comes last, so the stream is read only when the other conditions hold.
    if (!FPassThrough || FFill.Alpha < 1 || !StandsUpright(corners) || !IsJpegOrBmp(stream)) return false;
    if (image.PixelFormat() != platform::BitmapFormat::pf24bit) return false;
    const TPDFXForm placement = PlacementOf(corners);
    const double left = std::rint(placement.eDx);
    const double top = std::rint(placement.eDy);
    const BoxF place{left, top, left + std::rint(placement.eM11), top + std::rint(placement.eM22)};
    return FPassThrough(image, platform::TouchedPixels(place), FSettings.PrintMode);
}

void DEZORoredez::DrawAnyImagePointsChroma(const ImageCorners& corners, Stream& stream, int width, int height,
                                           const platform::ColourKey& key) {
    const auto image = LoadImage(stream);
    // Both sizes are divisors below.
    if (!image || width <= 0 || height <= 0) return;
    const TBitmap& whole = image->ActiveFrame;
    const TBitmap part = UpperLeftPart(whole, std::min(width, whole.Width()), std::min(height, whole.Height()));
    Picture picture(part);
    picture.Key = key;

    // An image that is smaller than was asked for covers only its share of the place.
    const PointF origin = corners.UpperLeft;
    // With 200 columns asked for and 50 present, the right corner moves to a quarter of the way.
    // The factor 1.0 prevents an integer division, which would give 0.
    DrawPicture(picture, {origin, platform::Between(origin, corners.UpperRight, 1.0 * part.Width() / width),
                          platform::Between(origin, corners.LowerLeft, 1.0 * part.Height() / height)});
}

void DEZORoredez::DrawTransparentImage(const ImageCorners& corners, Stream& stream, double transparency) {
    const auto image = LoadImage(stream);
    if (!image) return;
    Picture picture(image->ActiveFrame);
    // Despite the name, 1 leaves the image as it is and 0 hides it. `DrawPicture` then multiplies
    // in the fill alpha.
    picture.Opacity = AlphaByte(transparency);
    DrawPicture(picture, corners);
}

void DEZORoredez::DrawAnyImageAlign(const BoxF& box, TBitmap::Resolution deviceDpi,
                                    const DEZORoredezImageAlign& alignment, Stream& stream) {
    const auto image = LoadImage(stream);
    if (!image || deviceDpi.X <= 0 || deviceDpi.Y <= 0) return;
    const TBitmap& bitmap = image->ActiveFrame;
    // Inches are common to image and device, whose resolutions may differ: 300 image pixels at 150
    // dpi and 1200 device pixels at 600 dpi are both 2 inches.
    const BoxF boxInInches = platform::TransformedBounds(box, Scaling(1 / deviceDpi.X, 1 / deviceDpi.Y));
    const ImageCorners inInches = FitImageToBox(InchesOf(bitmap.Width(), bitmap.Dpi().X),
                                                InchesOf(bitmap.Height(), bitmap.Dpi().Y), boxInInches, alignment);
    // The placement applies first, then the scaling back to device pixels. This bypasses
    // `DrawPicture`, so the fill alpha and the image modes play no part.
    Api().GdipDrawImagePoints(*FGraphics, Picture(bitmap), PlacementOf(inInches) * Scaling(deviceDpi.X, deviceDpi.Y));
}

}  // namespace quorio::pdf
