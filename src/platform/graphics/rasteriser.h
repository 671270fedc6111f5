// Fills and strokes paths on a bitmap, through Cairo.
//
// Cairo is kept from everything that it handles badly. Its surfaces end at 32767 pixels, so a large bitmap is divided
// into panes. Its coordinates are fixed-point, so paths are cut to a margin around each pane. And after one error it
// draws nothing more, so it never sees a matrix, pens are checked first, and a pane that fails anyway is made anew.

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/clip.h"
#include "platform/graphics/paint.h"

namespace quorio::platform {

class PostScriptFile;

/// A plain colour or, when there are pixels, premultiplied colours for one part of the surface, row after row. The
/// pixels are borrowed for the call that is given the ink.
struct Ink {
    Argb Colour = kBlack;
    const Argb* Pixels = nullptr;
    TRect Area;  ///< at most `Rasteriser::kPaneSize` a side
};

struct Rendering {
    Clip Visible;
    bool AntiAlias = true;
    BlendMode Blend = BlendMode::bmNormal;
    CompositingMode Compositing = CompositingMode::SourceOver;
    /// The pixels that the drawing can touch, when they are known. Cairo is then spared a clip that would cut nothing.
    std::optional<TRect> Reach;
    /// The bounds of the clip on the whole surface, when the target holds a band of it. How a translucent colour is
    /// blended is chosen by them, so that every band blends it as the whole surface would.
    std::optional<TRect> Extent;
};

class Rasteriser {
public:
    static constexpr int kPaneSize = 16384;

    /// The target has 32 bits without straight alpha, or 8 bits, which then receive the coverage. It may hold a band
    /// of a surface of `surfaceHeight` rows, from `firstRow` on; drawings are given in the coordinates of the surface.
    /// The target is borrowed, and must outlive the rasteriser and keep its size and place.
    explicit Rasteriser(TBitmap& target, int firstRow = 0, int surfaceHeight = 0);
    ~Rasteriser();
    Rasteriser(Rasteriser&& other) noexcept;
    Rasteriser& operator=(Rasteriser&& other) noexcept;

    /// From now on the paths go into the file, as paths. The file is borrowed, and must outlive the rasteriser.
    void SpoolTo(PostScriptFile& file);

    /// Paths must be finite.
    void Fill(const Path& path, FillRule rule, const Ink& ink, const Rendering& rendering);
    void Stroke(const Path& path, const Pen& pen, const Ink& ink, const Rendering& rendering);

private:
    class Pane;

    /// The most pixels that a translucent drawing is blended on a scratch surface for: a megabyte. Larger ones, which
    /// are few, go to Cairo, whose cost for each row then matters little.
    static constexpr int64_t kLargestScratch = int64_t{1} << 18;
    /// The most pixels of a scratch surface on which a band draws a dashed stroke that reaches above it as the whole
    /// surface would draw it: eight megabytes. A larger one is cut at the band's rows, where it may differ by a level.
    static constexpr int64_t kLargestBandScratch = int64_t{1} << 21;

    /// `measured`, given for a dashed stroke, holds the pixels that Cairo takes it to reach, beyond `rendering.Reach`.
    template <class Drawing>
    void DrawOnPanes(const Ink& ink, const Rendering& rendering, Drawing draw,
                     const std::optional<TRect>& measured = std::nullopt);
    bool BlendsTranslucentColour(const Ink& ink, const Rendering& rendering) const;
    template <class Drawing>
    bool DrawsAsOnTheWholeSurface(const Pane& pane, const TRect& visible, const Ink& ink, const Rendering& rendering,
                                  const std::optional<TRect>& measured, Drawing draw);
    template <class Drawing>
    void BlendCoverage(const TRect& area, const TRect& painted, const TRect& clip, Argb colour,
                       const Rendering& rendering, Drawing draw);

    TBitmap* FTarget;  ///< null while spooling
    int FFirstRow = 0;
    std::vector<std::unique_ptr<Pane>> FPanes;
    std::vector<Argb> FScratch;
    std::vector<uint8_t> FScratchBytes;
};

}  // namespace quorio::platform
