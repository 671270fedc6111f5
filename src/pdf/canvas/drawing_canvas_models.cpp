// The canvas's models, its quality modes, and the conversions that borrow its graphics library.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/text.h"
#include "pdf/canvas/drawing_canvas.h"

namespace quorio::pdf {
namespace {

using enum DEZORoredezModel;
using platform::InterpolationMode;
using platform::PixelOffsetMode;
using platform::QualityModes;
using platform::SmoothingMode;

constexpr QualityModes kPrintingModes{SmoothingMode::HighQuality, InterpolationMode::HighQuality,
                                      PixelOffsetMode::HighQuality};
constexpr QualityModes kSmoothTextModes{SmoothingMode::AntiAlias, InterpolationMode::Bicubic, PixelOffsetMode::Half};
constexpr QualityModes kPlainModes{SmoothingMode::None, InterpolationMode::NearestNeighbor, PixelOffsetMode::Half};
constexpr QualityModes kSmoothImageModes{SmoothingMode::HighQuality, InterpolationMode::HighQualityBilinear,
                                         PixelOffsetMode::HighQuality};
constexpr QualityModes kBicubicImageModes{SmoothingMode::HighQuality, InterpolationMode::Bicubic,
                                          PixelOffsetMode::HighQuality};
constexpr QualityModes kFastestModes{SmoothingMode::None, InterpolationMode::Default, PixelOffsetMode::HighSpeed};

/// The layers of nested groups together hold no more pixels than this many surfaces; a group beyond them is drawn
/// straight on the surface. Groups rarely cover their page, and more rarely nest in one that does.
constexpr int64_t kGroupSurfaces = 1;

/// Making a layer and laying it over the page cost its pixels, so the layers of one page together hold no more than
/// this many surfaces, and later groups are drawn straight on the page. A page of thousands of groups that each reach
/// across it would cost as many pages; one of thousands of small groups stays well within it.
constexpr int64_t kGroupSurfacesPerPage = 32;

/// Overrides the modes with those that the settings name. The library refuses a number that is no mode.
void ApplyExplicitModes(const TEngineGDIPlus& api, platform::Graphics& graphics, const TGDIPlusSettings& settings) {
    if (const int mode = settings.SmoothingMode; mode > 0) api.GdipSetSmoothingMode(graphics, SmoothingMode{mode});
    if (const int mode = settings.PixelOffsetMode; mode > 0)
        api.GdipSetPixelOffsetMode(graphics, PixelOffsetMode{mode});
    if (const int mode = settings.InterpolationMode; mode > 0) {
        api.GdipSetInterpolationMode(graphics, InterpolationMode{mode});
    }
}

/// Null for a target that cannot be drawn on.
std::shared_ptr<platform::Graphics> OpenGraphics(const DrawingTarget& target) {
    std::shared_ptr<platform::Graphics> graphics;
    platform::graphics_api::GdipCreateFromHDC(target, graphics);
    return graphics;
}

}  // namespace

void DEZORoredez::LeaveModel() {
    FModel = pmUnknown;
    FHtml5.reset();
    FLayers.reset();
    FGraphics.reset();
    FGroupParents.clear();
    FGroupPixels = 0;
    FGroupPixelsMade = 0;
}

void DEZORoredez::UseGDIModel(const DrawingTarget& target) {
    LeaveModel();
    FGraphics = OpenGraphics(target);
    if (!FGraphics) return;
    FGraphics->Quality = kPlainModes;
    FModel = pmGDI;
}

void DEZORoredez::UseGDIPlusModel(const DrawingTarget& target, const TGDIPlusSettings& settings) {
    LeaveModel();
    FSettings = settings;
    FGDIPlus.reset();
    FGDIPlus = GraphicsSession::Open(settings);
    if (FGDIPlus && AttachGDIPlus(target)) {
        FModel = pmGDIPlus;
        SetGDIPlusTextMode();
    } else {
        FGDIPlus.reset();
        UseGDIModel(target);
    }
}

bool DEZORoredez::AttachGDIPlus(const DrawingTarget& target) {
    if (FUseMetafile && Api().GdipRecordMetafileStream() != TGPStatus::gsOk) return false;
    return Api().GdipCreateFromHDC(FTargetDC ? DrawingTarget(*FTargetDC) : target, FGraphics) == TGPStatus::gsOk;
}

bool DEZORoredez::UseCairoModel(const DrawingTarget& target, std::string_view cairoDLL, bool eraseBackground) {
    Flush();
    auto graphics = Contains(LowerCase(cairoDLL), "cairo") ? OpenGraphics(target) : nullptr;
    if (!graphics) return false;
    LeaveModel();
    FGraphics = std::move(graphics);
    if (eraseBackground) FGraphics->Clear(platform::kWhite);
    FLayers.emplace(FGraphics);
    FModel = pmCairo;
    return true;
}

void DEZORoredez::UseHTML5Model(Stream& target) {
    LeaveModel();
    FHtml5.emplace(target);
    FModel = pmHTML5;
}

void DEZORoredez::FinishHTML5(int width, int height) {
    if (FHtml5) FHtml5->Finish(width, height);
}

void DEZORoredez::Flush() {
    if (FGraphics) FGraphics->Flush();
}

platform::Graphics* DEZORoredez::Graphics() const {
    return FLayers ? &FLayers->Current() : FGraphics.get();
}

void DEZORoredez::SetQualityModes(const QualityModes& modes) {
    Api().GdipSetSmoothingMode(*FGraphics, modes.Smoothing);
    Api().GdipSetInterpolationMode(*FGraphics, modes.Interpolation);
    Api().GdipSetPixelOffsetMode(*FGraphics, modes.PixelOffset);
}

void DEZORoredez::SetGDIPlusTextMode() {
    if (!IsIn(pmGDIPlus)) return;
    if (FSettings.IsPrinting) return SetQualityModes(kPrintingModes);
    SetQualityModes(FSettings.Smoothing ? kSmoothTextModes : kPlainModes);
    ApplyExplicitModes(Api(), *FGraphics, FSettings);
}

void DEZORoredez::SetGDIPlusImageMode() {
    if (!IsIn(pmGDIPlus) || FSettings.IsPrinting) return;
    const QualityModes& otherwise = FSettings.Smoothing ? kPlainModes : kBicubicImageModes;
    SetQualityModes(FSettings.SmoothImages ? kSmoothImageModes : otherwise);
    ApplyExplicitModes(Api(), *FGraphics, FSettings);
}

void DEZORoredez::SetFastestMode() {
    if (!IsIn(pmGDIPlus)) return;
    Api().GdipSetCompositingMode(*FGraphics, platform::CompositingMode::SourceCopy);
    SetQualityModes(kFastestModes);
}

void DEZORoredez::SaveState() {
    if (FLayers) FLayers->SaveState();
}

void DEZORoredez::RestoreState() {
    if (FLayers) FLayers->RestoreState();
}

// A group of the GDI+ model is drawn on a layer of the rows that its clip reaches, which is then laid over the surface
// that was drawn on before. Blend modes are not drawn in that model, and the group is laid over in the normal way.
bool DEZORoredez::BeginGroup(bool knockout) {
    if (FLayers) {
        FLayers->BeginGroup();
        return true;
    }
    if (!IsIn(pmGDIPlus) || !FGraphics->HasLayers() || knockout) return false;
    const platform::TBitmap& surface = (FGroupParents.empty() ? FGraphics : FGroupParents.front())->Surface();
    const int64_t surfacePixels = int64_t{surface.Width()} * surface.Height();
    const int64_t rows = std::max(HalfOpenHeight(FGraphics->CurrentClip().Bounds), 1);
    const int64_t pixels = rows * surface.Width();
    if (FGroupPixels + pixels > kGroupSurfaces * surfacePixels ||
        FGroupPixelsMade + pixels > kGroupSurfacesPerPage * surfacePixels) {
        return false;
    }

    std::shared_ptr<platform::Graphics> layer = FGraphics->NewLayer(platform::Graphics::LayerRows::WithinClip);
    layer->Quality = FGraphics->Quality;
    layer->Compositing = FGraphics->Compositing;
    layer->SetClip(FGraphics->CurrentClip());
    FGroupPixels += int64_t{layer->Surface().Width()} * layer->Surface().Height();
    FGroupPixelsMade += int64_t{layer->Surface().Width()} * layer->Surface().Height();
    FGroupParents.push_back(std::exchange(FGraphics, std::move(layer)));
    return true;
}

void DEZORoredez::EndGroup(double alpha, TPDFBlendMode blendMode) {
    if (FLayers) return FLayers->EndGroup(AlphaByte(alpha), blendMode);
    if (FGroupParents.empty()) return;
    const std::shared_ptr<platform::Graphics> layer = std::exchange(FGraphics, std::move(FGroupParents.back()));
    FGroupParents.pop_back();
    FGroupPixels -= int64_t{layer->Surface().Width()} * layer->Surface().Height();
    // The quality modes that the group last chose stay in force, as they would on a single surface.
    FGraphics->Quality = layer->Quality;
    FGraphics->Compositing = platform::CompositingMode::SourceOver;
    FGraphics->DrawLayer(*layer, AlphaByte(alpha));
    FGraphics->Compositing = layer->Compositing;
}

void DEZORoredez::SetupPrivateGDIPlus() {
    if (FGDIPlus) return;
    TGDIPlusSettings settings;
    settings.DLLAllowPiggyBack = true;
    settings.DLLStartup = TGDIPlusDLLStartup::dsAlways;
    settings.DLLSuppressBackgroundThread = false;
    FGDIPlus = GraphicsSession::Open(settings);
}

void DEZORoredez::ReleasePrivateGDIPlus() {
    // In the GDI+ model the instance is not a private one: drawing still needs it.
    if (!IsIn(pmGDIPlus)) FGDIPlus.reset();
}

bool DEZORoredez::ConvertStream(Stream& input, Stream& output, ImageEncoder encoder) const {
    return FGDIPlus && FGDIPlus->ConvertStream(input, output, encoder);
}

bool DEZORoredez::ConvertStreamToG4(Stream& input, Stream& output) const {
    return ConvertStream(input, output, ImageEncoder::TiffGroup4);
}

bool DEZORoredez::ConvertFile(const std::string& inputFile, const std::string& outputFile, ImageEncoder encoder) const {
    return FGDIPlus && FGDIPlus->ConvertFile(inputFile, outputFile, encoder);
}

}  // namespace quorio::pdf
