// Turns a page of a document into a picture.
//
// The renderer chooses the page's box, prepares a canvas for the destination and lets the content interpreter
// (interpreter.h) draw on it. It knows nothing of documents: a page is a dictionary, and everything else is reached
// from there.
//
//     TPDFRenderer renderer(fonts);
//     renderer.DPI = 300;
//     renderer.PageDict = page;
//     renderer.Render();
//     const platform::TBitmap picture = renderer.TakeBitmap();
//
// Faulty content does not throw. The picture then holds what could be drawn, and `ErrorDesc` says what went wrong;
// of the annotations, only the highlights are then drawn. Renderers that share a font collection must not run at the
// same time.
//
// A rendering changes more than its destination. It sets `DPI` to 1 when it is 0, and to 72 for `rdTextFunnel`;
// `rdPrinter` sets `GDIPlusSettings.IsPrinting` for good. It tells the font collection whether text is being collected,
// and turns its `DirectFonts` on when the settings ask for them, but never off again. Each font is analysed once for
// the collection, under the options in force when it is first met. So, once direct fonts are on, a standard font other
// than ZapfDingbats that is not embedded draws nothing until a rendering draws it with direct fonts in the GDI+ model,
// and from then on draws the system's face in every rendering; one met before they were on keeps the face that it was
// given.
//
// It fills the shared caches (`Glyphs`, `Images`, `Stops`) and its own, which `ClearCachedResources` empties. Whatever
// the events of `Objects` throw outside the content passes on.

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/stream.h"
#include "pdf/canvas/drawing_settings.h"
#include "pdf/images/jbig2/budget.h"
#include "pdf/render/destinations.h"
#include "pdf/render/image_list.h"
#include "pdf/render/object_reader.h"
#include "pdf/render/optional_content.h"
#include "pdf/render/page_geometry.h"
#include "pdf/render/text_funnel.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/drawing_record.h"
#include "platform/graphics/glyph_cache.h"

namespace quorio::pdf {

class DEZORoredez;
class KeptImages;
class KeptStops;
class NestedRuns;
class ResourceCache;
struct RenderContext;
class TPDFFontCollection;

/// Takes a page a band of rows at a time, from the top: a 32-bit bitmap of the page's width, of which the fourth byte
/// means nothing, and which is valid during the call; and the height of the whole page.
using BandSink = std::function<void(const platform::TBitmap& band, int pageHeight)>;

/// The picture of a pattern's cell.
struct RenderedCell {
    platform::TBitmap Bitmap;  ///< 32 bits, premultiplied, and transparent where nothing was painted
    double Scale = 1;          ///< the renderer's resolution divided by the picture's
};

class TPDFRenderer {
public:
    /// The collection must outlive the renderer. It draws glyphs only with `Options.InstallFonts` set.
    explicit TPDFRenderer(TPDFFontCollection& fontCollection);
    ~TPDFRenderer();

    TPDFRenderer(const TPDFRenderer&) = delete;
    TPDFRenderer& operator=(const TPDFRenderer&) = delete;

    // What is rendered, and how

    TPDFDictionary* PageDict = nullptr;  ///< null gives a blank Letter page
    double DPI = 0;                      ///< 0 counts as 1
    int CropType = kCropBoxType;         ///< see `PageBoxName`
    TGDIPlusSettings GDIPlusSettings;
    TEngineOCGStateList OCGStateList;
    ObjectReader Objects;  ///< holds OnFindObject, OnDecrypt and OnEncrypt

    /// The glyph masks of the document's pages, which its pages share; null gives each page its own.
    std::shared_ptr<platform::GlyphCache> Glyphs;

    /// The decoded images of a document that is drawn page after page, so that its next page need not decode them
    /// again; null keeps them for the page only. Only a renderer that draws them takes them: an image list gets files
    /// made for it.
    std::shared_ptr<KeptImages> Images;

    /// The stops of the document's shadings, kept from one page to the next; null samples them for each page.
    std::shared_ptr<KeptStops> Stops;

    /// How long the JBIG2 images of one rendering may take, all together.
    jbig2::AllowanceRates JBIG2Rates = jbig2::Allowance::kRates;

    /// Renders only this part of the page. In points from the lower left corner of the turned page; `top` is the
    /// upper edge.
    void AddInitialClip(double left, double top, double width, double height) {
        FClipBBox = {left, top, width, height};
    }
    void ClearInitialClip() { FClipBBox = {}; }

    // Where it goes. The setters leave `Destination` as it is; what is pointed to must live while `Render` runs.

    TPDFRenderDest Destination = TPDFRenderDest::rdBitmap;
    TPDFImageList* ImageList = nullptr;
    TEnginePrinter* VUDPrinter = nullptr;
    TPDFPrintOptions PrintOptions;
    std::string VIZOFileName;

    void SetHTML5Target(Stream& target) { FHTML5Target = &target; }
    void SetDeviceContextTarget(const DeviceTarget& target) { FDeviceContextTarget = target; }
    void SetCairoTarget(std::string cairoFileName, const DeviceTarget& target = {});

    /// Puts `funnel` in the place of the renderer's own, and each rendering to `rdTextFunnel` then fills it, without
    /// emptying it first. The renderer keeps it until another is set, and it must live as long.
    void SetTextFunnel(TPDFTextFunnel& funnel) { FFunnel = &funnel; }

    // Rendering

    /// Throws `ERangeError` and `ELimitError` for a picture without pixels or of too many (`PixelSize`), `Exception`
    /// "The rendering destination has no target" when the image list, the printer or the HTML5 stream is missing, and
    /// "The drawing library or the device context cannot be used" for a target that cannot be drawn on; destinations.h
    /// lists those that cannot be served. It passes on what the printer and the HTML5 stream throw, and what making the
    /// EPS file throws.
    void Render();

    /// `Render`, with the page of `rdBitmap` or `rdCairoBitmap` handed over in bands of `bandRows` rows, of which the
    /// last may have fewer, and not kept in `Bitmap`. The content is interpreted once and kept as drawing calls, which
    /// each band replays: the bands hold exactly the rows of the page that `Render` draws. Every other destination
    /// renders as `Render` does, and hands over its bitmap, if it has one, as one band. Throws as `Render` does, and
    /// passes on what `take` throws.
    void RenderBands(int bandRows, const BandSink& take);

    /// Renders a content stream, or a reference to one, into `Bitmap` so that `box` fills it. No background is painted.
    /// The picture counts among the pattern cells of the page: it throws `ELimitError` "The patterns of the page are
    /// too large" when they would take too much, and otherwise as `Render` does for a bitmap.
    void RenderSource(TPDFObject* source, const PageBounds& box);

    /// `RenderSource` by a renderer of its own, at a resolution that suits the size of the cell, and with its throws.
    /// It may be called while a page is rendered, whose counts it shares. Errors in the content are not reported, and
    /// an empty box gives an empty picture. `wantedDPI` replaces the renderer's resolution for a cell that is scaled on
    /// its way to the page.
    RenderedCell RenderSourceToBitmap(TPDFObject* source, const PageBounds& box, std::optional<double> wantedDPI = {});

    /// The same as a BMP file, written into `target` at its position. Gives the scale, and leaves the stream at its
    /// start. Passes on what writing to the stream throws.
    double RenderSourceToStream(TPDFObject* source, Stream& target, const PageBounds& box);

    /// Forgets the colour spaces, patterns, forms and images of the pages rendered so far.
    void ClearCachedResources();

    // Results

    /// Empty after a clean rendering. The results are the renderer's, valid until the next rendering.
    const std::string& ErrorDesc() const { return FErrorDesc; }

    /// The page of `rdBitmap` and `rdCairoBitmap`, in 32 bits of which the fourth byte means nothing.
    const platform::TBitmap& Bitmap() const { return FBitmap; }
    platform::TBitmap TakeBitmap() { return std::move(FBitmap); }

    /// The file that `rdEPS` has made.
    const std::string& EPS() const { return FEPS; }

    /// The renderer's own funnel, or the one that `SetTextFunnel` gave.
    TPDFTextFunnel& TextFunnel() { return *FFunnel; }

private:
    void StartRendering();
    RenderContext ContextFor(DEZORoredez& canvas);
    void PrepareBitmap(TPoint size, platform::AlphaFormat alpha);
    void ChooseModel(DEZORoredez& canvas, const platform::DrawingTarget& target) const;

    void RenderToBitmap(const PageGeometry& page);
    void PaintBands(const platform::DrawingRecord& record, int bandRows, const BandSink& take) const;
    void RenderToDevice(const PageGeometry& page, const DeviceTarget& target);
    void RenderToPrinter(const PageGeometry& page);
    void RenderToHTML5(const PageGeometry& page);
    void RenderToEPS(const PageGeometry& page);
    void RenderToCollector();
    void RefuseRendererLibrary() const;
    void DrawPage(DEZORoredez& canvas, const TPDFXForm& toDevice);

    TPDFFontCollection& FFontCol;
    std::unique_ptr<ResourceCache> FCache;
    std::shared_ptr<NestedRuns> FNestedRuns;
    std::shared_ptr<NestedRuns> FOuterRuns;  ///< those of the page, in the renderer of a pattern cell
    TEngineFloatRect FClipBBox;

    Stream* FHTML5Target = nullptr;
    DeviceTarget FDeviceContextTarget;
    DeviceTarget FCairoTarget;
    std::string FCairoFileName;
    TPDFTextFunnel FOwnFunnel;
    TPDFTextFunnel* FFunnel = &FOwnFunnel;

    platform::TBitmap FBitmap;
    std::string FEPS;
    std::string FErrorDesc;
};

}  // namespace quorio::pdf
