/*
 * Switches drawing between the page and temporary layers by swapping one shared pointer,
 * `FCurrent`. `SelectCairoSurface` makes the swap and hands back the surface it displaced, which
 * `BeginGroup` stacks and `EndGroup` takes off again, so the group opened last is closed first.
 * The punch surface exists from `SetCairoBackdrop` until `CancelCairoBackdrop`, and
 * `DrawIsolatedCairoSurface` turns its opacity into a mask.
 */
#include "pdf/canvas/cairo_layers.h"

#include <algorithm>
#include <utility>

#include "base/files.h"
#include "platform/graphics/bmp_file.h"

namespace quorio::pdf {
namespace {

using namespace platform;

/// The surface's opacity as grey levels.
TBitmap CoverageOf(const TBitmap& surface) {
    TBitmap coverage(surface.Width(), surface.Height(), BitmapFormat::pf8bit);
    for (int y = 0; y < surface.Height(); ++y) {
        std::transform(surface.Pixels(y).begin(), surface.Pixels(y).end(), coverage.ScanLine(y).begin(), AlphaOf);
    }
    return coverage;
}

}  // namespace

CairoLayers::CairoLayers(CairoSurface page) : FCurrent(std::move(page)) {
    FCurrent->Quality = {SmoothingMode::AntiAlias, InterpolationMode::Bilinear, PixelOffsetMode::Half};
}

void CairoLayers::SaveState() {
    FSavedClips.push_back(FCurrent->CurrentClip());
}

// The clip goes to whichever surface is current now, since groups and saved states are stacked
// separately. Without a saved state this does nothing.
void CairoLayers::RestoreState() {
    if (FSavedClips.empty()) return;
    FCurrent->SetClip(FSavedClips.back());
    FSavedClips.pop_back();
}

void CairoLayers::BeginGroup() {
    FGroupParents.push_back(NewCairoSurface());
    FCurrent->SetClip(FGroupParents.back()->CurrentClip());
}

void CairoLayers::EndGroup(uint8_t alpha, BlendMode blendMode) {
    if (FGroupParents.empty()) return;
    // The parent must be current again before the group is drawn, or the layer would be painted
    // onto itself.
    const CairoSurface group = SelectCairoSurface(std::move(FGroupParents.back()));
    FGroupParents.pop_back();
    FCurrent->Blend = blendMode;
    FCurrent->DrawLayer(*group, alpha);
}

CairoSurface CairoLayers::NewCairoSurface() {
    return SelectCairoSurface(MakeSimilarSurface());
}

CairoSurface CairoLayers::SelectCairoSurface(CairoSurface surface) {
    return std::exchange(FCurrent, std::move(surface));
}

void CairoLayers::SetCairoBackdrop(BackdropSource source) {
    FBackdrop = FCurrent->Surface();
    if (source == BackdropSource::White) FBackdrop.Fill(kWhite);
    FPunch = MakeSimilarSurface();
}

void CairoLayers::CancelCairoBackdrop() {
    FBackdrop = {};
    FPunch.reset();
}

void CairoLayers::CairoClearPunchSurface() {
    if (FPunch) FPunch->Clear(kTransparent);
}

void CairoLayers::DrawIsolatedCairoSurface(const Graphics& layer) {
    if (!FPunch) return;
    const TBitmap punched = CoverageOf(FPunch->Surface());
    TBitmap white(1, 1, BitmapFormat::pf24bit);
    white.Fill(kWhite);
    // `Overlay` stretches the single white pixel over the whole surface. White goes first, so that
    // it backs the layer where that is transparent, within the same mask.
    for (Picture picture : {Picture(white), Picture(layer.Surface())}) {
        picture.Mask = &punched;
        Overlay(picture, BlendMode::bmNormal);
    }
}

CairoSurface CairoLayers::MakeSimilarSurface() const {
    auto surface = FCurrent->NewLayer();
    surface->Quality = FCurrent->Quality;
    return surface;
}

void CairoLayers::Overlay(const Picture& picture, BlendMode blendMode) {
    FCurrent->Blend = blendMode;
    FCurrent->DrawPicture(picture, Scaling(FCurrent->Surface().Width(), FCurrent->Surface().Height()));
}

void SaveCairoSurface(const Graphics& surface, const std::string& fileName) {
    constexpr int kSide = 200;
    TBitmap corner(kSide, kSide, BitmapFormat::pf24bit);
    corner.Fill(kWhite);
    const TBitmap& pixels = surface.Surface();
    // Scaled to its own size, the surface is drawn pixel for pixel; one of 120 by 90 leaves white
    // beside and below it.
    Graphics(&corner).DrawPicture(Picture(pixels), Scaling(pixels.Width(), pixels.Height()));
    ReplaceFile(fileName, EncodeBmp(corner));
}

}  // namespace quorio::pdf
