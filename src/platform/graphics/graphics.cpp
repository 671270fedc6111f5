/*
 * Draws paths, glyph outlines, pictures and layers on a 32-bit surface in surface coordinates, or
 * hands them to a drawing record or a PostScript spool. A fill or stroke is placed on the pixel
 * grid and goes through `UseBrush`, which gives the rasteriser a plain colour once, or a gradient
 * or texture pane by pane through `UseSource`. Under a record the call is stored with the clip and
 * modes of that moment, to be replayed later on bands. A surface may hold just the rows from
 * `FFirstRow` on, so direct access to its rows subtracts that row. Rows can still be waiting for
 * their background fill and have to be laid before anything blends with them. Where the target was
 * copied or converted, it sees the drawing only after `Flush`.
 */
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gdi/objects.h"
#include "platform/graphics/drawing_record.h"
#include "platform/graphics/kept_scalings.h"
#include "platform/graphics/postscript_file.h"
#include "platform/graphics/upright_picture.h"

namespace quorio::platform {
namespace {

/// Computed paint is made and used in bands of this many rows, which need little memory and stay in the cache.
constexpr int kBandHeight = 128;

/// A slanted picture that is thinner than this could miss every pixel centre, so its edges are smoothed.
constexpr double kThinPicture = 2;

/// How far beyond its outline a glyph's mask, or a picture fitted to the pixel grid, may paint.
constexpr double kGridSlack = 4;

TBitmap CopyOfDeviceSurface(const Bitmap& device) {
    TBitmap copy(device.Width(), device.Height(), BitmapFormat::pf32bit);
    const BitmapView view = device.View();
    for (int y = 0; y < copy.Height(); ++y) view.ReadColours(0, y, copy.Pixels(y));
    return copy;
}

// The drawing must have the device's size, as the copy made by `CopyOfDeviceSurface` has; sizes
// are not compared here.
void CopyToDeviceSurface(const TBitmap& drawing, Bitmap& device) {
    std::vector<Colour> row(drawing.Width());
    for (int y = 0; y < drawing.Height(); ++y) {
        // The device takes colours with a zero top byte, so 0xFF102030 is written as 0x00102030.
        std::transform(drawing.Pixels(y).begin(), drawing.Pixels(y).end(), row.begin(),
                       [](Argb pixel) { return WithAlpha(pixel, 0); });
        device.WriteColours(0, y, row);
    }
}

// Goes through a row of 32-bit colours, because the target may have another pixel format.
void CopyColours(const TBitmap& drawing, TBitmap& target) {
    std::vector<Argb> row(drawing.Width());
    for (int y = 0; y < drawing.Height(); ++y) {
        drawing.ReadColours(y, 0, row);
        target.WriteColours(y, row);
    }
}

// Panes start at the corner of the area, not at multiples of the band height: rows 10 to 300 give
// bands from 10, 138 and 266, the last one 34 rows high. No pane is higher than `kBandHeight`, on
// which the array in `PaintOpaque` relies. An empty area gets no visit.
template <class Visitor>
void ForEachBand(const TRect& area, Visitor visit) {
    for (int top = area.Top; top < area.Bottom; top += kBandHeight) {
        for (int left = area.Left; left < area.Right; left += Rasteriser::kPaneSize) {
            visit(Intersection(area, {left, top, left + Rasteriser::kPaneSize, top + kBandHeight}));
        }
    }
}

/// The target holds the rows from `firstRow` on.
void LayOver(TBitmap& target, int firstRow, const Ink& ink) {
    // The ink's rows follow each other without a gap, as `UseSource` makes them, so one pointer
    // runs through the whole area. Nothing is clipped here: the area must lie within the target.
    const Argb* source = ink.Pixels;
    for (int y = ink.Area.Top; y < ink.Area.Bottom; ++y) {
        for (Argb& pixel : target.Pixels(y - firstRow).subspan(ink.Area.Left, HalfOpenWidth(ink.Area))) {
            pixel = Over(*source++, pixel);
        }
    }
}

// A picture fills the unit square, so this is the parallelogram that it covers on the device.
Path PlacedUnitSquare(const Matrix& toDevice) {
    Path outline;
    outline.Append(Path::Rectangle({0, 0, 1, 1}), toDevice);
    return outline;
}

}  // namespace

// `Attach` runs while the members are being initialised and sets `FSpool`, `FRecord`,
// `FOwnSurface` and `FWriteBack`. These must therefore be declared before `FSurface`, or their own
// initialisation would come after it; and `FClip` must come after all that `Window` reads.
Graphics::Graphics(const DrawingTarget& target)
    : FSurface(Attach(target)), FRasteriser(*FSurface), FClip{Window(), nullptr}, FClipExtent(FClip.Bounds) {
    if (FSpool) FRasteriser.SpoolTo(*FSpool);
}

Graphics::Graphics(int width, int height)
    : FOwnSurface(width, height, BitmapFormat::pf32bit, AlphaFormat::Premultiplied),
      FSurface(&FOwnSurface),
      FRasteriser(*FSurface),
      FClip{Window(), nullptr},
      FClipExtent(FClip.Bounds) {}

// A band that owns its pixels and holds the rows from `firstRow` to just before `endRow`. Callers
// go on using the coordinates of the whole surface: with a first row of 256, row 300 is row 44 of
// the bitmap.
Graphics::Graphics(int width, int firstRow, int endRow, int surfaceHeight)
    : FOwnSurface(width, endRow - firstRow, BitmapFormat::pf32bit, AlphaFormat::Premultiplied),
      FSurface(&FOwnSurface),
      FFirstRow(firstRow),
      FSurfaceHeight(surfaceHeight),
      FIsBand(true),
      FRasteriser(FOwnSurface, firstRow, surfaceHeight),
      FClip{Window(), nullptr},
      FClipExtent(FClip.Bounds) {}

// Draws straight into the caller's bitmap, which must stay alive until `MoveBand` replaces it or
// the drawing is over.
Graphics::Graphics(TBitmap& band, int firstRow, int surfaceHeight)
    : FSurface(&band),
      FFirstRow(firstRow),
      FSurfaceHeight(surfaceHeight),
      FIsBand(true),
      FRasteriser(band, firstRow, surfaceHeight),
      FClip{Window(), nullptr},
      FClipExtent(FClip.Bounds) {}

// Goes on with another band of the same surface, keeping what was prepared for earlier ones, such
// as the glyph cache and the reduced tile. The surface and first row are set first, because
// `Window` reads them for the new clip. The old clip is lost, so a caller that needs one sets it
// again.
void Graphics::MoveBand(TBitmap& band, int firstRow) {
    FSurface = &band;
    FFirstRow = firstRow;
    FRasteriser = Rasteriser(band, firstRow, FSurfaceHeight);
    FClip = {Window(), nullptr};
    FClipExtent = FClip.Bounds;
}

Graphics::~Graphics() {
    try {
        // Pixels drawn on a copy reach their target here at the latest.
        Flush();
    } catch (const std::bad_alloc&) {
        // A destructor cannot report it; a caller who must know flushes first.
    }
}

// The spool and the record are asked first: with them `FSurface` points at `FOwnSurface`, which
// `Attach` has not sized to the drawing.
TRect Graphics::Window() const {
    if (FSpool) return FSpool->Bounds();
    if (FRecord) return {0, 0, FRecord->Size().X, FRecord->Size().Y};
    return {0, FFirstRow, FSurface->Width(), FFirstRow + FSurface->Height()};
}

// Returns the surface to draw on. Where that is a copy of the target, `FWriteBack` is set to carry
// the pixels back.
TBitmap* Graphics::Attach(const DrawingTarget& target) {
    if (PostScriptFile* const* file = std::get_if<PostScriptFile*>(&target)) {
        FSpool = *file;
        return &FOwnSurface;
    }
    if (DrawingRecord* const* record = std::get_if<DrawingRecord*>(&target)) {
        FRecord = *record;
        return &FOwnSurface;
    }
    if (const Handle* deviceContext = std::get_if<Handle>(&target)) {
        const std::shared_ptr<Bitmap> device = SurfaceOf(*deviceContext);
        FOwnSurface = CopyOfDeviceSurface(*device);
        // The closure shares ownership of the device's bitmap, so that it is still there for the
        // last flush. It also holds `this`, so the object must stay at its address.
        FWriteBack = [this, device] { CopyToDeviceSurface(FOwnSurface, *device); };
        return &FOwnSurface;
    }
    TBitmap* bitmap = std::get<TBitmap*>(target);
    // Drawn on in place. Even a 32-bit bitmap is converted if its alpha is straight, since the
    // drawing is done on premultiplied pixels or on pixels whose alpha is ignored.
    if (bitmap->PixelFormat() == BitmapFormat::pf32bit && bitmap->Alpha() != AlphaFormat::Straight) return bitmap;
    const bool hasAlpha = bitmap->Alpha() == AlphaFormat::Straight;
    FOwnSurface =
        bitmap->Converted(BitmapFormat::pf32bit, hasAlpha ? AlphaFormat::Premultiplied : AlphaFormat::Ignored);
    // Only a plain pointer is held, so the bitmap must outlive this object, whose destructor
    // writes to it once more.
    FWriteBack = [this, bitmap] { CopyColours(FOwnSurface, *bitmap); };
    return &FOwnSurface;
}

void Graphics::Flush() {
    // The closure is kept, so each flush copies the whole surface again and drawing may go on in
    // between. Without one the pixels are already in place.
    if (FWriteBack) FWriteBack();
}

void Graphics::SetClip(const Clip& clip) {
    // The extent is the clip on the whole surface, while `FClip` is also cut to the rows held. For
    // a band of rows 128 to 256 and a clip of rows 100 to 400, the extent keeps 100 to 400 and the
    // clip becomes 128 to 256. The extent is thus the same in every band that is given this clip.
    FClipExtent = Intersection(clip.Bounds, FIsBand ? TRect{0, 0, FSurface->Width(), FSurfaceHeight} : Window());
    FClip = {Intersection(FClipExtent, Window()), clip.Paths};
}

void Graphics::Clear(Argb colour) {
    // Clearing pays no heed to the clip, so it is recorded for all the rows.
    if (FRecord)
        return FRecord->Add(DrawingRecord::Clear{colour}, {Quality, Blend, Compositing, FClip}, 0, FRecord->Size().Y);
    FSurface->Fill(colour);
}

// What the call can reach is worked out as it is when it is drawn, so that no band leaves out a call that paints it.
template <class Call>
void Graphics::Record(Call call, const BoxF& bounds) {
    // The same margin of one pixel as in `UseBrush`. Bounds from 10.2 to 19.5 widen to 9.2 and
    // 20.5 and reach rows 9 to 21, the last excluded.
    const TRect rows = Intersection(FClip.Bounds, TouchedPixels(bounds.Widened(1)));
    if (IsEmptyHalfOpen(rows)) return;
    // The modes and the clip are stored with the call, because they may change before it is
    // replayed.
    FRecord->Add(std::move(call), {Quality, Blend, Compositing, FClip}, rows.Top, rows.Bottom);
}

void Graphics::IntersectClip(const Path& path, FillRule rule) {
    FClip = FClip.Intersected(path, rule);
    // Reads the clip just narrowed above, so the order matters. A path that is not finite has no
    // usable bounds, and the extent then falls back to those of the clip.
    FClipExtent = IsEmptyHalfOpen(FClip.Bounds) || !path.IsFinite()
                      ? FClip.Bounds
                      : Intersection(FClipExtent, TouchedPixels(path.Bounds()));
}

Matrix Graphics::GridShift() const {
    // When whole numbers mean pixel centres, the point (3, 7) belongs at (3.5, 7.5) in the
    // rasteriser's coordinates, which count from corners.
    return Quality.CountsFromCorners() ? kIdentityMatrix : Translation(0.5, 0.5);
}

// The result may be `FShiftedPath`, whose storage is reused: it holds until the next call.
const Path& Graphics::OnGrid(const Path& path) {
    if (Quality.CountsFromCorners()) return path;
    FShiftedPath.Clear();
    FShiftedPath.Append(path, GridShift());
    return FShiftedPath;
}

Rendering Graphics::CurrentRendering() const {
    Rendering rendering{FClip, Quality.AntiAliases(), Blend, Compositing};
    // Tells the rasteriser how far the clip goes beyond the rows of this band.
    if (FIsBand) rendering.Extent = FClipExtent;
    return rendering;
}

// Whether pixels may be written without the rasteriser, which is needed for clip paths, other
// blend modes and the spool. A record is not tested for, since callers have dealt with it before.
bool Graphics::CanWriteDirectly() const {
    return !FSpool && FClip.IsRectangle() && Blend == BlendMode::bmNormal && Compositing == CompositingMode::SourceOver;
}

void Graphics::FillPath(const Path& path, FillRule rule, const Brush& brush) {
    if (path.IsEmpty() || !path.IsFinite()) return;
    const Path& placed = OnGrid(path);
    // The path is recorded unshifted, because the replay calls `FillPath` and would otherwise
    // shift it twice; only the bounds are those of the shifted path.
    if (FRecord) return Record(DrawingRecord::Fill{path, rule, brush}, placed.Bounds());
    UseBrush(brush, placed.Bounds(),
             [&](const Ink& ink, const Rendering& rendering) { FRasteriser.Fill(placed, rule, ink, rendering); });
}

void Graphics::StrokePath(const Path& path, const Pen& pen, const Brush& brush) {
    // Written as a negation, the test of the width also turns away NaN.
    if (path.IsEmpty() || !path.IsFinite() || !(pen.Width > 0) || !Inverse(pen.Shape)) return;
    const Path& placed = OnGrid(path);
    // An upper bound for how far ink lies from the path, mitres included: a width of 2, a stretch
    // of 1.5 and a mitre limit of 4 give 12. A limit of 1 or less, or NaN, counts as 1.
    const double reach = pen.Width * StretchesOf(pen.Shape).Most * (pen.MiterLimit > 1 ? pen.MiterLimit : 1);
    if (FRecord) return Record(DrawingRecord::Stroke{path, pen, brush}, placed.Bounds().Widened(reach));
    UseBrush(brush, placed.Bounds().Widened(reach),
             [&](const Ink& ink, const Rendering& rendering) { FRasteriser.Stroke(placed, pen, ink, rendering); });
}

void Graphics::FillOutlines(std::span<const PlacedOutline> outlines, FillRule rule, const Brush& brush) {
    if (FRecord) {
        if (outlines.empty()) return;
        std::vector<PointF> corners;
        corners.reserve(2 * outlines.size());
        for (const PlacedOutline& glyph : outlines) {
            // Two opposite corners of each box are enough, as `BoundsOf` takes the least and
            // greatest coordinates.
            const BoxF box = TransformedBounds(OutlineBounds(glyph.Outline), glyph.ToDevice);
            corners.push_back({box.Left, box.Top});
            corners.push_back({box.Right, box.Bottom});
        }
        return Record(DrawingRecord::Outlines{{outlines.begin(), outlines.end()}, rule, brush},
                      BoundsOf(corners).Widened(kGridSlack));
    }
    const Argb* colour = std::get_if<Argb>(&brush);
    // `PaintMask` mixes one colour straight into the pixels and knows only a rectangular clip. Its
    // masks hold smoothed coverage for coordinates that count from corners, so any other setting
    // goes through the rasteriser.
    const bool usesMasks = colour && CanWriteDirectly() && Quality.AntiAliases() && Quality.CountsFromCorners();
    Path uncached;
    for (const PlacedOutline& glyph : outlines) {
        if (const auto mask = usesMasks ? Glyphs()->Find(glyph, rule) : std::nullopt) {
            PaintMask(*FSurface, FClip.Bounds, *mask, *colour, FFirstRow);
        } else {
            // Outlines that get no mask are gathered and filled as one path after the loop; if
            // there are none, `FillPath` returns at once.
            uncached.Append(*glyph.Outline, glyph.ToDevice);
        }
    }
    FillPath(uncached, rule, brush);
}

const std::shared_ptr<GlyphCache>& Graphics::Glyphs() {
    if (!FGlyphs) FGlyphs = std::make_shared<GlyphCache>();
    return FGlyphs;
}

// Found by address. The entry also holds the outline, so that the address cannot pass to another
// outline while the entry exists.
const BoxF& Graphics::OutlineBounds(const std::shared_ptr<const Path>& outline) {
    auto [place, isNew] = FOutlineBounds.try_emplace(outline.get());
    if (isNew) place->second = {outline, outline->Bounds()};
    return place->second.second;
}

void Graphics::UseBrush(const Brush& brush, const BoxF& bounds, const BrushUser& draw) {
    const TRect reach = TouchedPixels(bounds.Widened(1));
    const TRect visible = Intersection(FClip.Bounds, reach);
    if (IsEmptyHalfOpen(visible)) return;
    // Must come before `LayRows`, after which the rows no longer wait for their fill.
    if (const Argb* colour = std::get_if<Argb>(&brush); colour && PaintsNothing(*colour, visible)) return;
    LayRows(visible.Top, visible.Bottom);  // the rasteriser reaches them from its corner
    Rendering rendering = CurrentRendering();
    // The reach is not cut to the clip, unlike `visible`, which limits the rows laid and the paint
    // computed.
    rendering.Reach = reach;
    // A plain colour needs no computed pixels, so the shape is drawn once instead of once for each
    // pane.
    if (const Argb* colour = std::get_if<Argb>(&brush)) return draw({*colour, nullptr, {}}, rendering);
    const Gradient* gradient = std::get_if<Gradient>(&brush);
    const auto source = gradient ? MakeGradientSource(*gradient) : MakeTextureSource(std::get<Texture>(brush));
    // An empty tile or a matrix without an inverse gives no source, and nothing is painted.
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
        // A row already laid has no waiting fill, which also compares unequal and ends the search.
        if (FSurface->WaitingFill(y - FFirstRow) != colour) return false;
    }
    return true;
}

void Graphics::UseSource(const PixelSource& source, const TRect& bounds, const InkUser& draw) {
    ForEachBand(bounds, [&](const TRect& band) {
        // The buffer only grows and is used again for each pane, so the ink is valid just for the
        // call of `draw`. The stride is the width of the pane, which leaves no gaps between rows.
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
        // The opacity goes into the reduced pixels, as the sampled source is not told of it.
        tile.Opacity = texture.Opacity;
        FTile = {texture, std::make_shared<TBitmap>(ReduceForDevice(tile, texture.ToDevice, filtered))};
    }
    return MakeSampledSource(FTile.Pixels, texture.ToDevice, {.Repeats = true, .Filtered = filtered});
}

void Graphics::DrawPicture(const Picture& picture, const Matrix& toDevice) {
    // A matrix can have an inverse and still put a corner out of range: with `eM11` at 1.5e308 and
    // `eDx` at 1e308 their sum overflows. Hence the second test.
    if (picture.Bitmap->IsEmpty() || !Inverse(toDevice) || !PlacedUnitSquare(toDevice).IsFinite()) return;
    if (FRecord) {
        // Whether the picture is upright is left to the replay; the slack covers the pixels that
        // fitting it to the grid may add.
        return Record(DrawingRecord::Image{DrawingRecord::Kept(picture), toDevice},
                      PlacedUnitSquare(toDevice).Bounds().Widened(kGridSlack));
    }
    if (auto upright = UprightPicture::Place(picture, toDevice, Quality.FiltersImages())) {
        upright->KeepScalingsIn(FScalings.get());
        PaintUpright(*upright, Intersection(FClip.Bounds, upright->Bounds()));
    } else {
        // Only this way takes the grid shift; an upright picture is placed by the matrix as it
        // came.
        PaintSlanted(picture, toDevice * GridShift());
    }
}

std::shared_ptr<Graphics> Graphics::NewLayer(LayerRows rows) const {
    std::shared_ptr<Graphics> layer;
    if (FRecord) {
        auto content = FRecord->NewLayer();
        layer = std::make_shared<Graphics>(content.get());
        // The new graphics refers to its record by a plain pointer, so the owner is kept beside
        // it. `DrawLayer` also needs it to record the layer.
        layer->FOwnRecord = std::move(content);
    } else if (rows == LayerRows::All && !FIsBand) {
        layer = std::make_shared<Graphics>(FSurface->Width(), FSurface->Height());
    } else {
        // The rows that this graphics holds, or those of them that the clip reaches; a layer has one at least, even
        // under a clip that shows nothing.
        const int first = FFirstRow;
        const int end = FFirstRow + FSurface->Height();
        const bool withinClip = rows == LayerRows::WithinClip;
        // In a band of rows 128 to 256, an empty clip at row 0 gives a top of 128 and a bottom of
        // 129, hence one row. The inner `std::max` calls keep the upper limit from falling below
        // the lower one, which `std::clamp` requires.
        const int top = std::clamp(withinClip ? FClip.Bounds.Top : first, first, std::max(end - 1, first));
        const int bottom = std::clamp(withinClip ? FClip.Bounds.Bottom : end, top + 1, std::max(end, top + 1));
        layer = std::make_shared<Graphics>(FSurface->Width(), top, bottom, FIsBand ? FSurfaceHeight : end);
    }
    // The caches are shared, so that a layer finds what its parent prepared. If the parent has no
    // glyph cache yet, the layer makes one of its own.
    layer->FGlyphs = FGlyphs;
    layer->FScalings = FScalings;
    return layer;
}

void Graphics::DrawLayer(const Graphics& layer, uint8_t opacity) {
    if (FRecord) {
        // A graphics that did not come from `NewLayer` of a recording has no record to refer to
        // and is left out.
        if (!layer.FOwnRecord) return;
        const auto [top, bottom] = layer.FOwnRecord->Rows();
        if (top == bottom) return;
        const auto width = static_cast<double>(FRecord->Size().X);
        return Record(DrawingRecord::Layer{layer.FOwnRecord, opacity}, BoxF{0, 1.0 * top, width, 1.0 * bottom});
    }
    const TBitmap& pixels = layer.Surface();
    Picture picture(pixels);
    picture.Opacity = opacity;
    // Puts the layer back pixel for pixel on the rows it was made for: 200 pixels by rows 40 to 60
    // gives a scale of 200 by 20 and an offset of 40 down.
    DrawPicture(picture, {1.0 * pixels.Width(), 0, 0, 1.0 * pixels.Height(), 0, 1.0 * layer.FFirstRow});
}

// The band of the layer lies over the band of the surface, pixel for pixel, as the whole layer lies over the whole.
void Graphics::PaintLayer(const DrawingRecord& layer, uint8_t opacity) {
    TBitmap pixels(FSurface->Width(), FSurface->Height(), BitmapFormat::pf32bit, AlphaFormat::Premultiplied);
    {
        Graphics painter(pixels, FFirstRow, FSurfaceHeight);
        // Calls `Glyphs` instead of reading the field, so that the cache is made here if need be
        // and outlives the painter, ready for the next layer.
        painter.FGlyphs = Glyphs();
        painter.FScalings = FScalings;
        layer.Replay(painter);
    }
    Picture picture(pixels);
    picture.Opacity = opacity;
    DrawPicture(picture, {1.0 * FSurface->Width(), 0, 0, 1.0 * FSurface->Height(), 0, 1.0 * FFirstRow});
}

void Graphics::PaintUpright(const PixelSource& source, const TRect& bounds) {
    if (IsEmptyHalfOpen(bounds)) return;
    // Nothing below shows through, so the source can paint straight into the surface without a
    // buffer or blending.
    if (CanWriteDirectly() && source.IsOpaque()) {
        ForEachBand(bounds, [&](const TRect& band) { PaintOpaque(source, band); });
        return;
    }
    // Both ways below blend with what is there, so the background has to be laid first.
    LayRows(bounds.Top, bounds.Bottom);
    if (!CanWriteDirectly()) {
        UseSource(source, bounds, [&](const Ink& ink) {
            // The edges of the pane are whole numbers in corner coordinates, so neighbouring panes
            // meet without a smoothed seam.
            FRasteriser.Fill(Path::Rectangle(ToBox(ink.Area)), FillRule::Winding, ink, CurrentRendering());
        });
    } else {
        UseSource(source, bounds, [&](const Ink& ink) { LayOver(*FSurface, FFirstRow, ink); });
    }
}

// An opaque source writes every pixel of the area, so rows still waiting for the background are given it only beside
// the area. Should the source fail, those rows get the background over the area too, so that nothing unwritten shows.
void Graphics::PaintOpaque(const PixelSource& source, const TRect& area) {
    std::array<std::optional<Argb>, kBandHeight> waiting;
    const int rows = HalfOpenHeight(area);
    // Has to be read before the rows are laid beside the area, which ends their waiting.
    for (int index = 0; index < rows; ++index) waiting[index] = FSurface->WaitingFill(area.Top + index - FFirstRow);
    FSurface->LayRowsBeside(area.Top - FFirstRow, area.Bottom - FFirstRow, area.Left, area.Right);
    try {
        // The stride is the width of the surface, not of the area, so that each row of the source
        // lands on the next row of the surface.
        source.Paint(area, &Row(area.Top)[area.Left], FSurface->Width());
    } catch (...) {
        for (int index = 0; index < rows; ++index) {
            if (waiting[index])
                std::ranges::fill(Row(area.Top + index).subspan(area.Left, HalfOpenWidth(area)), *waiting[index]);
        }
        throw;
    }
}

std::shared_ptr<const TBitmap> Graphics::ReducedForDevice(const Picture& picture, const Matrix& toDevice,
                                                          bool filtered) {
    const auto same = [&](const ReducedPicture& kept) {
        const Picture& was = kept.Source;
        return was.Owner == picture.Owner && was.Bitmap == picture.Bitmap && was.Mask == picture.Mask &&
               was.Palette == picture.Palette && was.Key == picture.Key && was.ReverseMask == picture.ReverseMask &&
               was.Opacity == picture.Opacity && kept.ToDevice == toDevice && kept.Filtered == filtered;
    };
    if (FSlanted && same(*FSlanted)) return FSlanted->Pixels;
    auto pixels = std::make_shared<const TBitmap>(ReduceForDevice(picture, toDevice, filtered));
    // Only a picture with an owner is kept. Without one, nothing would stop the addresses compared
    // in `same` from being reused for other pixels.
    if (picture.Owner) FSlanted = ReducedPicture{picture, toDevice, filtered, pixels};
    return pixels;
}

void Graphics::PaintSlanted(const Picture& picture, const Matrix& toDevice) {
    const Path outline = PlacedUnitSquare(toDevice);
    const TRect bounds = Intersection(FClip.Bounds, TouchedPixels(outline.Bounds()));
    if (IsEmptyHalfOpen(bounds)) return;
    LayRows(bounds.Top, bounds.Bottom);
    const bool filtered = Quality.FiltersImages();
    const auto source = MakeSampledSource(ReducedForDevice(picture, toDevice, filtered), toDevice,
                                          {.Repeats = false, .Filtered = filtered});
    if (!source) return;
    Rendering rendering = CurrentRendering();
    // The hypotenuses are the lengths of the picture's two sides in pixels. Sides of (60, 80) and
    // (-0.8, 0.6) measure 100 and 1, so that picture is smoothed. This replaces the general
    // quality setting either way.
    rendering.AntiAlias =
        std::min(std::hypot(toDevice.eM11, toDevice.eM12), std::hypot(toDevice.eM21, toDevice.eM22)) < kThinPicture;
    UseSource(*source, bounds, [&](const Ink& ink) { FRasteriser.Fill(outline, FillRule::Winding, ink, rendering); });
}

}  // namespace quorio::platform
