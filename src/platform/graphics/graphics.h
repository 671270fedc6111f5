// Draws paths, glyphs and pictures on a bitmap or a device context.
//
// Coordinates are device pixels. Whatever cannot be drawn, such as a path that is not finite or a picture under a
// singular matrix, is left out and harms nothing that is drawn later.
//
// Glyphs and upright pictures under a rectangular clip, which is most of most pages, are written straight into the
// pixels; everything else goes through the rasteriser.
//
// A drawing may also be kept as calls in a `DrawingRecord`, and painted later on bands of rows: a graphics then holds
// only those rows of the surface, in the coordinates of the whole, and paints exactly the pixels that the whole would
// have there.

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/graphics/glyph_cache.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/rasteriser.h"
#include "platform/handle_table.h"

namespace quorio::platform {

class DrawingRecord;
class KeptScalings;
class PixelSource;

/// A bitmap, which must keep its size and place while it is drawn on, the handle of a device context, the current page
/// of a PostScript file, or a record, which keeps the calls. A graphics borrows the bitmap, the file or the record,
/// which must outlive it, and keeps the bitmap of a device context alive.
using DrawingTarget = std::variant<TBitmap*, Handle, PostScriptFile*, DrawingRecord*>;

/// Besides its target, a graphics holds on, for the next call, to the tile that it prepared last and to the owner of
/// the slanted picture that it reduced last; while it records, also to every glyph outline that it has measured.
class Graphics {
public:
    /// A 32-bit bitmap is drawn on in place. Any other target receives the drawing at `Flush` and on destruction.
    /// Throws `Exception` "Invalid device context handle" for a handle that is no device context, and `ELimitError`
    /// for a bitmap too large to be copied at 32 bits.
    explicit Graphics(const DrawingTarget& target);

    /// A transparent layer of its own. Throws as a `TBitmap` of that size would.
    Graphics(int width, int height);

    /// A transparent layer of its own that holds the rows from `firstRow` up to `endRow` of a surface of that width and
    /// `surfaceHeight` rows, and is drawn on in the coordinates of the whole. Throws as a `TBitmap` of its size would.
    Graphics(int width, int firstRow, int endRow, int surfaceHeight);

    /// Draws on a band of a surface of `surfaceHeight` rows and the band's width: the 32-bit `band`, without straight
    /// alpha, holds the rows from `firstRow` on, and everything is given in the coordinates of the whole surface. The
    /// band is borrowed until the graphics ends or moves to another.
    Graphics(TBitmap& band, int firstRow, int surfaceHeight);

    /// Goes on to another band of the same surface; the clip becomes the whole band.
    void MoveBand(TBitmap& band, int firstRow);

    ~Graphics();

    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    /// The 32-bit pixels that are drawn on; empty while the calls are recorded. Valid until the graphics ends or moves
    /// to another band.
    const TBitmap& Surface() const { return *FSurface; }
    void Flush();

    /// The part of the surface that can be painted.
    TRect Window() const;

    QualityModes Quality;
    BlendMode Blend = BlendMode::bmNormal;
    CompositingMode Compositing = CompositingMode::SourceOver;

    const Clip& CurrentClip() const { return FClip; }
    void SetClip(const Clip& clip);
    void IntersectClip(const Path& path, FillRule rule);

    /// Sets every pixel, whatever the clip.
    void Clear(Argb colour);

    void FillPath(const Path& path, FillRule rule, const Brush& brush);
    void StrokePath(const Path& path, const Pen& pen, const Brush& brush);

    /// Takes masks from `glyphs`, and keeps new ones there, in place of a cache of this drawing's own.
    void ShareGlyphs(std::shared_ptr<GlyphCache> glyphs) { FGlyphs = std::move(glyphs); }

    /// Takes pictures already scaled to the device from `scalings`, and keeps new ones there.
    void ShareScalings(std::shared_ptr<KeptScalings> scalings) { FScalings = std::move(scalings); }

    /// Fills outlines that recur, from the glyph cache where that is possible.
    void FillOutlines(std::span<const PlacedOutline> outlines, FillRule rule, const Brush& brush);

    /// `toDevice` places the unit square, with the first row at y = 0.
    void DrawPicture(const Picture& picture, const Matrix& toDevice);

    /// Which rows a new layer holds: all of those that this graphics holds, or only those that the current clip
    /// reaches, which are all that laying the layer over the surface under that clip can paint.
    enum class LayerRows { All, WithinClip };

    /// A transparent layer over the surface, or over some of its rows, to be drawn on by itself in the surface's
    /// coordinates and laid over it with `DrawLayer`. The layer of a drawing that is recorded is recorded too. The
    /// layer shares this graphics' glyph masks and scaled pictures.
    std::shared_ptr<Graphics> NewLayer(LayerRows rows = LayerRows::All) const;

    /// Whether a layer can hold what is drawn: a PostScript file has no pixels to lay over.
    bool HasLayers() const { return !FSpool; }

    /// Lays a layer from this graphics' `NewLayer` over the surface, each of its rows over the same row, at that
    /// opacity, under the clip and in the blend mode. A recorded layer is kept by the record.
    void DrawLayer(const Graphics& layer, uint8_t opacity);

    /// What `DrawLayer` paints on a band, for a layer that was recorded.
    void PaintLayer(const DrawingRecord& layer, uint8_t opacity);

private:
    using InkUser = std::function<void(const Ink&)>;
    /// Draws with the ink, as the rendering says, which knows the pixels that the drawing can reach.
    using BrushUser = std::function<void(const Ink&, const Rendering&)>;

    /// The tile that was used last, ready for sampling.
    struct PreparedTile {
        Texture Source;
        std::shared_ptr<const TBitmap> Pixels;
    };

    TBitmap* Attach(const DrawingTarget& target);
    template <class Call>
    void Record(Call call, const BoxF& bounds);
    Matrix GridShift() const;
    const Path& OnGrid(const Path& path);
    Rendering CurrentRendering() const;
    bool CanWriteDirectly() const;

    void UseBrush(const Brush& brush, const BoxF& bounds, const BrushUser& draw);
    bool PaintsNothing(Argb colour, const TRect& area) const;
    void UseSource(const PixelSource& source, const TRect& bounds, const InkUser& draw);
    std::unique_ptr<PixelSource> MakeTextureSource(const Texture& texture);
    void PaintUpright(const PixelSource& source, const TRect& bounds);
    void PaintOpaque(const PixelSource& source, const TRect& area);
    void PaintSlanted(const Picture& picture, const Matrix& toDevice);
    std::shared_ptr<const TBitmap> ReducedForDevice(const Picture& picture, const Matrix& toDevice, bool filtered);

    /// Row `y` of the surface, which the band must hold.
    std::span<Argb> Row(int y) { return FSurface->Pixels(y - FFirstRow); }
    void LayRows(int top, int bottom) const { FSurface->LayRows(top - FFirstRow, bottom - FFirstRow); }

    TBitmap FOwnSurface;
    std::function<void()> FWriteBack;
    PostScriptFile* FSpool = nullptr;           ///< when it is the target; the surface is empty then
    DrawingRecord* FRecord = nullptr;           ///< likewise
    std::shared_ptr<DrawingRecord> FOwnRecord;  ///< that of a recorded layer
    /// The bounds of the glyph outlines recorded so far, which a page shows many times each. Each entry holds its
    /// outline, so that no other takes its address.
    std::unordered_map<const Path*, std::pair<std::shared_ptr<const Path>, BoxF>> FOutlineBounds;
    TBitmap* FSurface;
    int FFirstRow = 0;  ///< of the surface, that the bitmap holds
    int FSurfaceHeight = 0;
    bool FIsBand = false;
    Rasteriser FRasteriser;
    Clip FClip;
    TRect FClipExtent;                    ///< the bounds of the clip on the whole surface, of which a band holds a part
    std::shared_ptr<GlyphCache> FGlyphs;  ///< made when first needed, as most drawings are given one
    std::shared_ptr<KeptScalings> FScalings;
    const BoxF& OutlineBounds(const std::shared_ptr<const Path>& outline);
    const std::shared_ptr<GlyphCache>& Glyphs();

    PreparedTile FTile;
    /// The slanted picture that was drawn last, reduced for the device: a band draws the part of it that it holds, and
    /// the next band takes the rest. Its owner keeps the picture from being replaced by another at its address.
    struct ReducedPicture {
        Picture Source;
        Matrix ToDevice;
        bool Filtered = false;
        std::shared_ptr<const TBitmap> Pixels;
    };
    std::optional<ReducedPicture> FSlanted;
    std::vector<Argb> FBand;
    Path FShiftedPath;
};

}  // namespace quorio::platform
