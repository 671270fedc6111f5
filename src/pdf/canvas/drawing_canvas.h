// The canvas that pages are rendered on.
//
// Create it, choose a model, set the state, and then for each path call `BeginPath`, add segments or shapes, perhaps
// `SetClippingPath`, and end it with `FillPath`, `StrokePath`, `StrokeAndFillPath` or `NullPath`. It draws what it can
// and stays silent about the rest.
//
//     platform::TBitmap page(width, height, platform::BitmapFormat::pf32bit);  // 32 bits: drawn on in place
//     page.Fill(platform::kWhite);
//     DEZORoredez canvas;
//     canvas.UseGDIPlusModel(&page, settings);
//
// The models differ in what they heed:
//
//     GDI+    anti-aliasing, opacity, of groups too, line styles, fill patterns, clips and images; the model for pages
//     GDI     plain colours on whole pixels, nothing else; what GDI+ falls back to
//     Cairo   as GDI+, and blend modes, of groups too, and stroke patterns
//     HTML5   paths and their colours, written as a script
//
// Coordinates are device pixels, and colours are 0x00BBGGRR.
//
// Staying silent means throwing nothing: an image file that cannot be read draws nothing. Only what the caller brings
// can throw, and is passed on: a `DirectFont`, an `ImagePassThrough` and the stream whose image it is offered, and in
// the HTML5 model the stream, which every path writes to. Beyond its own state the canvas changes only its target, the
// streams that it is handed, whose positions it moves, the file that `ConvertFile` writes, and the caches of glyph
// masks and scaled pictures that its surface is given to share.

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/stream.h"
#include "pdf/canvas/cairo_layers.h"
#include "pdf/canvas/canvas_path.h"
#include "pdf/canvas/canvas_pattern.h"
#include "pdf/canvas/drawing_settings.h"
#include "pdf/canvas/generic_canvas.h"
#include "pdf/canvas/graphics_session.h"
#include "pdf/canvas/html5_writer.h"
#include "pdf/canvas/image_fitting.h"

namespace quorio::pdf {

/// `pmVIZO` stands for an external renderer library. There is none to attach, so no canvas is ever in that model.
enum class DEZORoredezModel : uint8_t { pmUnknown, pmGDI, pmGDIPlus, pmHTML5, pmCairo, pmVIZO };

enum class TPDFFillMode : uint8_t { pfUnknown, pfWinding, pfAlternate };

using TPDFBlendMode = platform::BlendMode;
using platform::DrawingTarget;

/// A saved clip. It is cheap to copy and needs no releasing.
using ClipRegion = platform::Clip;

/// Gives the outline of a character in thousandths of the em.
using DirectFont = std::function<TPDFGenericShape(char16_t character)>;

/// Offers an upright 24-bit image to a printer that takes images directly; true when it did.
using ImagePassThrough = std::function<bool(const platform::TBitmap& image, const TRect& place, int printMode)>;

class DEZORoredez final : public TPDFGenericCanvas {
public:
    // Models. Each borrows its target, which must outlive the canvas or its next model. A target other than a 32-bit
    // bitmap receives the drawing at `Flush`, or when the canvas is destroyed. The settings are copied.

    void UseGDIModel(const DrawingTarget& target);

    /// Falls back to the GDI model on `target` when the graphics library cannot be loaded, started or attached.
    void UseGDIPlusModel(const DrawingTarget& target, const TGDIPlusSettings& settings);

    /// False, with the model unchanged, when `cairoDLL` is no name of the Cairo library or the target is not valid.
    bool UseCairoModel(const DrawingTarget& target, std::string_view cairoDLL, bool eraseBackground);

    /// Always false, with the model unchanged: the library does not attach.
    bool UseRendererModel(const DrawingTarget& /*target*/, std::string_view /*rendererDLL*/) { return false; }
    bool UseRendererModelMemory(int /*width*/, int /*height*/, std::string_view /*rendererDLL*/) { return false; }

    /// The stream must outlive the canvas, and holds a whole document after `FinishHTML5`.
    void UseHTML5Model(Stream& target);
    void FinishHTML5(int width, int height);

    /// Makes the next `UseGDIPlusModel` draw on a device context instead of its target.
    void SetupDeviceContext(platform::Handle targetDC) { FTargetDC = targetDC; }
    platform::Handle GetDeviceContext() const { return FTargetDC.value_or(0); }

    /// Makes the next `UseGDIPlusModel` ask for a metafile. The library records none, so that call falls back to GDI.
    void SetupMetafile() { FUseMetafile = true; }

    DEZORoredezModel Model() const { return FModel; }
    void Flush();

    /// The surface that is drawn on; null in the models that have none. It is the canvas's, valid until the model
    /// changes or a group begins or ends, and in the Cairo model until a surface of its own begins or ends.
    platform::Graphics* Graphics() const;

    /// Null outside the Cairo model. The canvas's, valid until the model changes.
    CairoLayers* Layers() { return FLayers ? &*FLayers : nullptr; }

    // Quality modes of the GDI+ model. The canvas switches between the first two by itself.

    void SetGDIPlusTextMode();
    void SetGDIPlusImageMode();
    void SetFastestMode();

    // State

    void SetCurrentXForm(const TPDFXForm& newCurrentXForm) override { FCurrentXForm = newCurrentXForm; }
    TPDFXForm GetCurrentXForm() const override { return FCurrentXForm; }

    /// A colour replaces the pattern.
    void SetFillColor(uint32_t color) { FFill.SetColor(color); }
    void SetStrokeColor(uint32_t color) { FStroke.SetColor(color); }
    void SetFillColor(uint8_t red, uint8_t green, uint8_t blue);
    void SetStrokeColor(uint8_t red, uint8_t green, uint8_t blue);

    /// The pattern must live while it is set; null returns to the colour. `toDevice` follows the pattern's own matrix:
    /// it is the transform that the content which selected the pattern started with, or the current one for `sh`.
    void SetFillPattern(const CanvasPattern* pattern, const TPDFXForm& toDevice);
    void SetStrokePattern(const CanvasPattern* pattern, const TPDFXForm& toDevice);
    const CanvasPattern* FillPattern() const { return FFill.Pattern; }

    /// From 0 to 1. Patterns are opaque whatever it is.
    void SetFillAlpha(double alpha) { FFill.Alpha = alpha; }
    void SetStrokeAlpha(double alpha) { FStroke.Alpha = alpha; }
    void SetBlendMode(TPDFBlendMode mode) { FBlendMode = mode; }

    /// Lengths are in user units. No line is drawn thinner than a pixel.
    void SetLineWidth(double width);
    double LineWidth() const { return FLineWidth; }
    void SetLineDash(std::span<const double> dashArray, double phase);
    void SetMiterLimit(double limit) { FMiterLimit = limit; }

    /// With the numbers of PDF; any other number means the first style.
    void SetLineCapStyle(int style) { FLineCapStyle = style; }
    void SetLineJoinStyle(int style) { FLineJoinStyle = style; }

    /// The rule of the current path and of those begun later. `pfUnknown` leaves the current path's rule, and gives
    /// later ones the even-odd rule.
    void SetFillMode(TPDFFillMode mode);

    // Paths

    void BeginPath() override;
    void MoveTo(double newX, double newY) override;
    void AddLineToPath(double endX, double endY) override;
    void AddBezierToPath(double ctAX, double ctAY, double ctBX, double ctBY, double endX, double endY) override;
    void AddQBezierToPath(double qX, double qY, double endX, double endY) override;
    void ClosePath() override;

    /// A path that holds nothing but shapes is filled from the glyph cache.
    void DrawShape(const TPDFGenericShape& shape, const TPDFXForm& matrix) override;

    /// The path under construction. Move it out and back to set it aside, or copy it to collect text for a clip. This
    /// and `PathClips` are the canvas's own, for as long as it lives.
    CanvasPath& CurrentPath() { return FPath; }

    /// Whether the path under construction clips when it ends. It is set aside with the path.
    bool& PathClips() { return FIsClippingPath; }

    /// The bounds of the current path, widened by the line width; GDI+ model only. Its glyphs become segments for good,
    /// so the path is then no longer filled from the glyph cache.
    std::optional<BoxF> GetPathBounds();

    void FillPath() override;
    void StrokePath() override;
    void StrokeAndFillPath() override;

    /// Ends the path without painting it.
    void NullPath();

    /// Drops the path without painting or clipping to it. A clip that was asked for stays pending, and narrows the clip
    /// with the next path that ends.
    void DropPath();

    // Clipping

    /// The current path narrows the clip when it ends, after it is painted.
    void SetClippingPath(TPDFFillMode fillMode);

    /// Fills the whole clip, in place of the current path.
    void FillClippingPath();

    /// GDI+ model only.
    ClipRegion GetCurrentClipRegion() const;
    void SetClippingRegion(const ClipRegion& region);

    /// Cairo model only.
    void SaveState();
    void RestoreState();

    /// What is drawn from here to `EndGroup` reaches the surface as a whole, at the opacity that `EndGroup` is given,
    /// and in the Cairo model in its blend mode too; the group starts with the clip in force. The GDI+ model groups on
    /// a surface of pixels, while its layers hold no more pixels than the surface at once, and than a few dozen
    /// surfaces over the model's drawing, and leaves out knockout groups, whose objects each replace what the group
    /// drew before them: a layer that lays them over each other shows more of the seams between abutting shapes than
    /// drawing them straight on the surface does. False where the canvas does not group: then everything goes straight
    /// to the surface, and no `EndGroup` may follow.
    bool BeginGroup(bool knockout = false);
    void EndGroup(double alpha, TPDFBlendMode blendMode);

    // Decoded images. These are the fast ones: nothing is encoded, converted or copied.

    /// GDI+ and Cairo models. The fill alpha applies in both; see `Picture::Opacity`.
    void DrawPicture(const platform::Picture& picture, const ImageCorners& corners);

    /// GDI+ model only.
    void DrawImagePoints(const ImageCorners& corners, const platform::TBitmap& bitmap);
    void DrawBitmap(const platform::TBitmap& bitmap, const ImageCorners& corners) override;

    /// GDI+ and GDI models; in the quality modes for paths.
    void DrawImage(double left, double top, double width, double height, const platform::TBitmap& bitmap);

    // Image files in any format of platform/graphics/image_file.h, each the whole of a stream. GDI+ model only. Each
    // reads the stream from its start, and leaves its position anywhere.

    /// `page` counts from 1.
    void DrawAnyImage(double left, double top, double width, double height, Stream& stream, int page, bool useICM);

    /// Also in the Cairo model, where the image fills the unit square of the current transform instead.
    void DrawAnyImagePoints(const ImageCorners& corners, Stream& stream);

    /// Draws the first `width` by `height` pixels, leaving out the colours of the key.
    void DrawAnyImagePointsChroma(const ImageCorners& corners, Stream& stream, int width, int height,
                                  const platform::ColourKey& key);

    /// `transparency` multiplies the image's opacity.
    void DrawTransparentImage(const ImageCorners& corners, Stream& stream, double transparency);

    void DrawAnyImageAlign(const BoxF& box, platform::TBitmap::Resolution deviceDpi,
                           const DEZORoredezImageAlign& alignment, Stream& stream);

    /// When set, `DrawAnyImagePoints` first offers upright JPEG and BMP images to it. It is kept until it is replaced.
    void SetImagePassThrough(ImagePassThrough passThrough) { FPassThrough = std::move(passThrough); }

    /// Fills one character in the fill colour, apart from the current path. GDI+ model only. Passes on what `font`
    /// throws.
    void DrawDirectString(const DirectFont& font, char16_t unicodeChar, const TPDFXForm& textMatrix);

    // Conversions of image files. They fail unless the canvas is in the GDI+ model or has a private instance, which it
    // keeps until `ReleasePrivateGDIPlus` or its end. One that cannot read its input gives false, and writes nothing.

    void SetupPrivateGDIPlus();
    void ReleasePrivateGDIPlus();
    bool HasGDIPlus() const { return FGDIPlus != nullptr; }

    bool ConvertStream(Stream& input, Stream& output, ImageEncoder encoder) const;
    bool ConvertStreamToG4(Stream& input, Stream& output) const;
    bool ConvertFile(const std::string& inputFile, const std::string& outputFile, ImageEncoder encoder) const;

private:
    /// What fills or strokes are painted with.
    struct Paint {
        uint32_t Color = 0;
        double Alpha = 1;
        const CanvasPattern* Pattern = nullptr;
        TPDFXForm PatternToDevice;

        void SetColor(uint32_t color) {
            Color = color;
            Pattern = nullptr;
        }
        platform::Argb Argb() const;
        platform::Brush Brush() const;
    };

    static uint8_t AlphaByte(double alpha);

    bool IsIn(DEZORoredezModel model) const { return FModel == model; }
    const TEngineGDIPlus& Api() const { return FGDIPlus->Binding(); }
    void LeaveModel();
    bool AttachGDIPlus(const DrawingTarget& target);
    void SetQualityModes(const platform::QualityModes& modes);

    PointF DevicePoint(double x, double y) const;
    platform::Pen MakePen() const;
    void Fill();
    void Stroke();
    void EndPath();
    void ForEachCairoSurface(const std::function<void(platform::Graphics&)>& draw);
    static void WithinShadingBox(const Paint& paint, platform::Graphics& surface, const std::function<void()>& draw);

    std::optional<platform::GpImage> LoadImage(Stream& stream, int page = 1, bool useICM = false) const;
    void DrawInCurrentMode(const platform::Picture& picture, const ImageCorners& corners);
    bool PassThrough(const ImageCorners& corners, Stream& stream, const platform::TBitmap& image) const;

    DEZORoredezModel FModel = DEZORoredezModel::pmUnknown;
    TGDIPlusSettings FSettings;
    std::unique_ptr<GraphicsSession> FGDIPlus;
    std::shared_ptr<platform::Graphics> FGraphics;
    std::vector<std::shared_ptr<platform::Graphics>> FGroupParents;  ///< GDI+ model: the surfaces under its groups
    int64_t FGroupPixels = 0;                                        ///< held by the layers of those groups
    int64_t FGroupPixelsMade = 0;                                    ///< by all layers made since the model began
    std::optional<CairoLayers> FLayers;
    std::optional<Html5Writer> FHtml5;
    std::optional<platform::Handle> FTargetDC;
    bool FUseMetafile = false;
    ImagePassThrough FPassThrough;

    TPDFXForm FCurrentXForm;
    Paint FFill;
    Paint FStroke;
    TPDFBlendMode FBlendMode = TPDFBlendMode::bmNormal;
    double FLineWidth = 0;
    int FLineCapStyle = 0;
    int FLineJoinStyle = 0;
    double FMiterLimit = 0;
    std::vector<double> FLineDashArray;
    double FLineDashPhase = 0;

    CanvasPath FPath;
    PointF FLastEnd;  ///< of the last move or segment, as given: where a quadratic curve starts
    TPDFFillMode FFillMode = TPDFFillMode::pfUnknown;
    bool FIsClippingPath = false;
};

}  // namespace quorio::pdf
