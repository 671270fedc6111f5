#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/objects.h"
#include "platform/graphics/postscript_file.h"
#include "platform/graphics/upright_picture.h"

namespace quorio::platform {
namespace {

/// Computed paint is made and used in bands of this many rows, which need little memory and stay in the cache.
constexpr int kBandHeight = 128;

/// A slanted picture that is thinner than this could miss every pixel centre, so its edges are smoothed.
constexpr double kThinPicture = 2;

TBitmap CopyOfDeviceSurface(const Bitmap& device) {
    TBitmap copy(device.Width(), device.Height(), BitmapFormat::pf32bit);
    const BitmapView view = device.View();
    for (int y = 0; y < copy.Height(); ++y) view.ReadColours(0, y, copy.Pixels(y));
    return copy;
}

void CopyToDeviceSurface(const TBitmap& drawing, Bitmap& device) {
    std::vector<Colour> row(drawing.Width());
    for (int y = 0; y < drawing.Height(); ++y) {
        std::transform(drawing.Pixels(y).begin(), drawing.Pixels(y).end(), row.begin(),
                       [](Argb pixel) { return WithAlpha(pixel, 0); });
        device.WriteColours(0, y, row);
    }
}

void CopyColours(const TBitmap& drawing, TBitmap& target) {
    std::vector<Argb> row(drawing.Width());
    for (int y = 0; y < drawing.Height(); ++y) {
        drawing.ReadColours(y, 0, row);
        target.WriteColours(y, row);
    }
}

template <class Visitor>
void ForEachBand(const TRect& area, Visitor visit) {
    for (int top = area.Top; top < area.Bottom; top += kBandHeight) {
        for (int left = area.Left; left < area.Right; left += Rasteriser::kPaneSize) {
            visit(Intersection(area, {left, top, left + Rasteriser::kPaneSize, top + kBandHeight}));
        }
    }
}

void LayOver(TBitmap& target, const Ink& ink) {
    const Argb* source = ink.Pixels;
    for (int y = ink.Area.Top; y < ink.Area.Bottom; ++y) {
        for (Argb& pixel : target.Pixels(y).subspan(ink.Area.Left, HalfOpenWidth(ink.Area))) {
            pixel = Over(*source++, pixel);
        }
    }
}

Path PlacedUnitSquare(const Matrix& toDevice) {
    Path outline;
    outline.Append(Path::Rectangle({0, 0, 1, 1}), toDevice);
    return outline;
}

}  // namespace

Graphics::Graphics(const DrawingTarget& target)
    : FSurface(Attach(target)), FRasteriser(*FSurface), FClip{WholeSurface(), nullptr} {
    if (FSpool) FRasteriser.SpoolTo(*FSpool);
}

Graphics::Graphics(int width, int height)
    : FOwnSurface(width, height, BitmapFormat::pf32bit, AlphaFormat::Premultiplied),
      FSurface(&FOwnSurface),
      FRasteriser(*FSurface),
      FClip{WholeSurface(), nullptr} {}

Graphics::~Graphics() {
    try {
        Flush();
    } catch (const std::bad_alloc&) {
        // A destructor cannot report it; a caller who must know flushes first.
    }
}

TRect Graphics::WholeSurface() const {
    return FSpool ? FSpool->Bounds() : TRect{0, 0, FSurface->Width(), FSurface->Height()};
}

TBitmap* Graphics::Attach(const DrawingTarget& target) {
    if (PostScriptFile* const* file = std::get_if<PostScriptFile*>(&target)) {
        FSpool = *file;
        return &FOwnSurface;
    }
    if (const Handle* deviceContext = std::get_if<Handle>(&target)) {
        const std::shared_ptr<Bitmap> device = SurfaceOf(*deviceContext);
        FOwnSurface = CopyOfDeviceSurface(*device);
        FWriteBack = [this, device] { CopyToDeviceSurface(FOwnSurface, *device); };
        return &FOwnSurface;
    }
    TBitmap* bitmap = std::get<TBitmap*>(target);
    if (bitmap->PixelFormat() == BitmapFormat::pf32bit && bitmap->Alpha() != AlphaFormat::Straight) return bitmap;
    const bool hasAlpha = bitmap->Alpha() == AlphaFormat::Straight;
    FOwnSurface =
        bitmap->Converted(BitmapFormat::pf32bit, hasAlpha ? AlphaFormat::Premultiplied : AlphaFormat::Ignored);
    FWriteBack = [this, bitmap] { CopyColours(FOwnSurface, *bitmap); };
    return &FOwnSurface;
}

void Graphics::Flush() {
    if (FWriteBack) FWriteBack();
}

void Graphics::SetClip(const Clip& clip) {
    FClip = {Intersection(clip.Bounds, WholeSurface()), clip.Paths};
}

void Graphics::IntersectClip(const Path& path, FillRule rule) {
    FClip = FClip.Intersected(path, rule);
}

Matrix Graphics::GridShift() const {
    return Quality.CountsFromCorners() ? kIdentityMatrix : Translation(0.5, 0.5);
}

const Path& Graphics::OnGrid(const Path& path) {
    if (Quality.CountsFromCorners()) return path;
    FShiftedPath.Clear();
    FShiftedPath.Append(path, GridShift());
    return FShiftedPath;
}

Rendering Graphics::CurrentRendering() const {
    return {FClip, Quality.AntiAliases(), Blend, Compositing};
}

bool Graphics::CanWriteDirectly() const {
    return !FSpool && FClip.IsRectangle() && Blend == BlendMode::bmNormal && Compositing == CompositingMode::SourceOver;
}

void Graphics::FillPath(const Path& path, FillRule rule, const Brush& brush) {
    if (path.IsEmpty() || !path.IsFinite()) return;
    const Path& placed = OnGrid(path);
    UseBrush(brush, placed.Bounds(),
             [&](const Ink& ink, const Rendering& rendering) { FRasteriser.Fill(placed, rule, ink, rendering); });
}

void Graphics::StrokePath(const Path& path, const Pen& pen, const Brush& brush) {
    if (path.IsEmpty() || !path.IsFinite() || !(pen.Width > 0)) return;
    const Path& placed = OnGrid(path);
    const double reach = pen.Width * (pen.MiterLimit > 1 ? pen.MiterLimit : 1);
    UseBrush(brush, placed.Bounds().Widened(reach),
             [&](const Ink& ink, const Rendering& rendering) { FRasteriser.Stroke(placed, pen, ink, rendering); });
}

void Graphics::FillOutlines(std::span<const PlacedOutline> outlines, FillRule rule, const Brush& brush) {
    const Argb* colour = std::get_if<Argb>(&brush);
    const bool usesMasks = colour && CanWriteDirectly() && Quality.AntiAliases() && Quality.CountsFromCorners();
    Path uncached;
    for (const PlacedOutline& glyph : outlines) {
        if (const auto mask = usesMasks ? FGlyphs->Find(glyph, rule) : std::nullopt) {
            PaintMask(*FSurface, FClip.Bounds, *mask, *colour);
        } else {
            uncached.Append(*glyph.Outline, glyph.ToDevice);
        }
    }
    FillPath(uncached, rule, brush);
}

void Graphics::UseBrush(const Brush& brush, const BoxF& bounds, const BrushUser& draw) {
    const TRect reach = TouchedPixels(bounds.Widened(1));
    const TRect visible = Intersection(FClip.Bounds, reach);
    if (IsEmptyHalfOpen(visible)) return;
    if (const Argb* colour = std::get_if<Argb>(&brush); colour && PaintsNothing(*colour, visible)) return;
    FSurface->LayRows(visible.Top, visible.Bottom);  // the rasteriser reaches them from its corner
    Rendering rendering = CurrentRendering();
    rendering.Reach = reach;
    if (const Argb* colour = std::get_if<Argb>(&brush)) return draw({*colour, nullptr, {}}, rendering);
    const Gradient* gradient = std::get_if<Gradient>(&brush);
    const auto source = gradient ? MakeGradientSource(*gradient) : MakeTextureSource(std::get<Texture>(brush));
    if (source) UseSource(*source, visible, [&](const Ink& ink) { draw(ink, rendering); });
}

// Blending an opaque colour whose channels are all 0 or 255 with itself gives it back exactly, whatever the coverage.
// So a page's background painted on rows that are still to be laid in that colour would change nothing.
bool Graphics::PaintsNothing(Argb colour, const TRect& area) const {
    const auto isFull = [](uint8_t level) { return level == 0 || level == kOpaque; };
    if (FSpool || Blend != BlendMode::bmNormal || Compositing != CompositingMode::SourceOver) return false;
    if (AlphaOf(colour) != kOpaque || !isFull(RedOf(colour)) || !isFull(GreenOf(colour)) || !isFull(BlueOf(colour)))
        return false;
    for (int y = area.Top; y < area.Bottom; ++y) {
        if (FSurface->WaitingFill(y) != colour) return false;
    }
    return true;
}

void Graphics::UseSource(const PixelSource& source, const TRect& bounds, const InkUser& draw) {
    ForEachBand(bounds, [&](const TRect& band) {
        FBand.resize(std::max(FBand.size(), static_cast<size_t>(HalfOpenWidth(band)) * HalfOpenHeight(band)));
        source.Paint(band, FBand.data(), HalfOpenWidth(band));
        draw({kBlack, FBand.data(), band});
    });
}

std::unique_ptr<PixelSource> Graphics::MakeTextureSource(const Texture& texture) {
    if (!texture.Tile || texture.Tile->IsEmpty() || !Inverse(texture.ToDevice)) return nullptr;
    const bool filtered = Quality.FiltersImages();
    const Texture& prepared = FTile.Source;
    if (prepared.Tile != texture.Tile || prepared.ToDevice != texture.ToDevice || prepared.Opacity != texture.Opacity) {
        Picture tile(*texture.Tile);
        tile.Opacity = texture.Opacity;
        FTile = {texture, std::make_shared<TBitmap>(ReduceForDevice(tile, texture.ToDevice, filtered))};
    }
    return MakeSampledSource(FTile.Pixels, texture.ToDevice, {.Repeats = true, .Filtered = filtered});
}

void Graphics::DrawPicture(const Picture& picture, const Matrix& toDevice) {
    if (picture.Bitmap->IsEmpty() || !Inverse(toDevice) || !PlacedUnitSquare(toDevice).IsFinite()) return;
    if (const auto upright = UprightPicture::Place(picture, toDevice, Quality.FiltersImages())) {
        PaintUpright(*upright, Intersection(FClip.Bounds, upright->Bounds()));
    } else {
        PaintSlanted(picture, toDevice * GridShift());
    }
}

void Graphics::PaintUpright(const PixelSource& source, const TRect& bounds) {
    if (IsEmptyHalfOpen(bounds)) return;
    FSurface->LayRows(bounds.Top, bounds.Bottom);
    if (!CanWriteDirectly()) {
        UseSource(source, bounds, [&](const Ink& ink) {
            FRasteriser.Fill(Path::Rectangle(ToBox(ink.Area)), FillRule::Winding, ink, CurrentRendering());
        });
    } else if (source.IsOpaque()) {
        ForEachBand(bounds, [&](const TRect& band) {
            source.Paint(band, &FSurface->Pixels(band.Top)[band.Left], FSurface->Width());
        });
    } else {
        UseSource(source, bounds, [&](const Ink& ink) { LayOver(*FSurface, ink); });
    }
}

void Graphics::PaintSlanted(const Picture& picture, const Matrix& toDevice) {
    const Path outline = PlacedUnitSquare(toDevice);
    const TRect bounds = Intersection(FClip.Bounds, TouchedPixels(outline.Bounds()));
    if (IsEmptyHalfOpen(bounds)) return;
    FSurface->LayRows(bounds.Top, bounds.Bottom);
    const bool filtered = Quality.FiltersImages();
    const auto source = MakeSampledSource(std::make_shared<TBitmap>(ReduceForDevice(picture, toDevice, filtered)),
                                          toDevice, {.Repeats = false, .Filtered = filtered});
    if (!source) return;
    Rendering rendering = CurrentRendering();
    rendering.AntiAlias =
        std::min(std::hypot(toDevice.eM11, toDevice.eM12), std::hypot(toDevice.eM21, toDevice.eM22)) < kThinPicture;
    UseSource(*source, bounds, [&](const Ink& ink) { FRasteriser.Fill(outline, FillRule::Winding, ink, rendering); });
}

}  // namespace quorio::platform
