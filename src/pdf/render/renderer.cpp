/*
 * Draws one page on the chosen destination, or one pattern cell into a bitmap. Render resets the
 * state with StartRendering, works out the page geometry and branches to a RenderTo method, which
 * prepares a canvas and hands it to DrawPage. RenderBands records the drawing calls once and
 * replays them band by band. Cells go through RenderSourceToBitmap, whose second renderer shares
 * the fonts and the nested-run counts, so that cells within cells use up one budget.
 * StartRendering has to come first, since it fills in DPI and FNestedRuns.
 */
#include "pdf/render/renderer.h"

#include <algorithm>

#include "base/errors.h"
#include "base/scope_exit.h"
#include "base/units.h"
#include "pdf/colour/function_allowance.h"
#include "pdf/fonts/font_collection.h"
#include "pdf/render/annotations.h"
#include "pdf/render/interpreter.h"
#include "pdf/render/kept_images.h"
#include "pdf/render/nested_runs.h"
#include "pdf/render/resource_cache.h"
#include "platform/graphics/image_file.h"
#include "platform/graphics/postscript_file.h"

namespace quorio::pdf {
namespace {

using enum TPDFRenderDest;
using platform::AlphaFormat;

/// In pixels. A cell that is smaller both ways is drawn `kCellEnlargement` times as fine.
constexpr double kSmallestCell = 10;
constexpr double kLargestCell = 3000;
constexpr double kCellEnlargement = 10;
constexpr double kRoundingAllowance = 1e-9;  ///< keeps the largest cell from growing by a pixel

/// A cell is drawn with premultiplied alpha.
constexpr int64_t kBytesPerCellPixel = 4;

/// The images and rectangular clips of an EPS file have a resolution, which is never lower than this.
constexpr double kLowestEPSResolution = 300;

// The longer side alone decides. At 72 DPI a cell of 7.2 points is 7.2 pixels long and gets 720
// DPI, hence 72 pixels; one of 7200 points would be 7200 pixels long and gets just under 30 DPI,
// hence 3000. From 10 to 3000 pixels the resolution stays as it is.
double CellResolution(const PageBounds& cell, double dpi) {
    const double longerSide = std::max(cell.Width, cell.Height) * dpi / kPointsPerInch;
    if (longerSide < kSmallestCell) return dpi * kCellEnlargement;
    if (longerSide <= kLargestCell) return dpi;

    return dpi * (kLargestCell - kRoundingAllowance) / longerSide;
}

template <class Target>
Target& Required(Target* target) {
    if (!target) throw Exception("The rendering destination has no target");
    return *target;
}

}  // namespace

TPDFRenderer::TPDFRenderer(TPDFFontCollection& fontCollection)
    : FFontCol(fontCollection), FCache(std::make_unique<ResourceCache>(*this)) {}

TPDFRenderer::~TPDFRenderer() = default;

void TPDFRenderer::SetCairoTarget(std::string cairoFileName, const DeviceTarget& target) {
    FCairoFileName = std::move(cairoFileName);
    FCairoTarget = target;
}

void TPDFRenderer::ClearCachedResources() {
    FCache = std::make_unique<ResourceCache>(*this);
}

void TPDFRenderer::Render() {
    const FunctionAllowance allowance;
    StartRendering();
    const PageGeometry page(PageDict, CropType, Objects);
    switch (Destination) {
        case rdBitmap:
        case rdCairoBitmap: return RenderToBitmap(page);
        case rdDeviceContext: return RenderToDevice(page, FDeviceContextTarget);
        case rdCairo: return RenderToDevice(page, FCairoTarget);
        case rdPrinter: return RenderToPrinter(page);
        case rdHTML5: return RenderToHTML5(page);
        case rdEPS: return RenderToEPS(page);
        case rdTextFunnel:
        case rdImageList: return RenderToCollector();
        case rdWMF:
        case rdEMF:
        case rdEMFPlus: throw Exception("Pages cannot be rendered as metafiles on this system");
        case rdVIZO:
        case rdVIZOBitmap:
        case rdVIZOPrinter:
        case rdVIZOMemory: return RefuseRendererLibrary();
    }
}

void TPDFRenderer::RenderBands(int bandRows, const BandSink& take) {
    if (Destination != rdBitmap && Destination != rdCairoBitmap) {
        Render();
        if (!FBitmap.IsEmpty()) take(FBitmap, FBitmap.Height());
        return;
    }
    const FunctionAllowance allowance;
    StartRendering();
    const PageGeometry page(PageDict, CropType, Objects);
    const PagePlacement placement = page.Place(DPI, FClipBBox);
    // No bitmap of the whole page is made on this path, so its size is checked here, before any
    // content is interpreted.
    platform::TBitmap::RequireSize(placement.Size.X, placement.Size.Y, platform::BitmapFormat::pf32bit);
    FBitmap = {};
    {
        platform::DrawingRecord record(placement.Size);
        {
            DEZORoredez canvas;
            ChooseModel(canvas, &record);
            DrawPage(canvas, placement.ToDevice);
        }
        // After an overflow the second drawing needs a new start, since the recorded one may have
        // filled the error text and used up part of the counts.
        if (!record.IsOverflowing()) return PaintBands(record, bandRows, take);
    }
    // Too many calls to keep: the page is drawn again, whole.
    StartRendering();
    RenderToBitmap(page);
    take(FBitmap, FBitmap.Height());
}

// One band and one graphics serve all bands, so that rows stay in the cache, and tiles and glyph masks are made once.
void TPDFRenderer::PaintBands(const platform::DrawingRecord& record, int bandRows, const BandSink& take) const {
    using platform::TBitmap;
    const int width = record.Size().X;
    const int height = record.Size().Y;
    // At least one row, or the loop below would not advance; the inner max keeps the upper bound
    // from falling below the lower, which std::clamp does not allow.
    const int rows = std::clamp(bandRows, 1, std::max(height, 1));
    const auto newBand = [&](int bandHeight) {
        TBitmap band(width, bandHeight, platform::BitmapFormat::pf32bit, AlphaFormat::Ignored, platform::kWhite);
        band.SetDpi({DPI, DPI});
        return band;
    };
    TBitmap band = newBand(rows);
    platform::Graphics painter(band, 0, height);
    if (Glyphs) painter.ShareGlyphs(Glyphs);
    if (Images) painter.ShareScalings(Images->Scalings());
    for (int top = 0; top < height; top += rows) {
        // A page of 1000 rows in bands of 300 has tops 0, 300, 600 and 900. The last has 100 rows
        // left and gets a smaller bitmap, white from the start; the second and third reuse the
        // first, whose old content has to be painted over.
        if (height - top < band.Height()) {
            band = newBand(height - top);
        } else if (top > 0) {
            band.Fill(platform::kWhite);
        }
        painter.MoveBand(band, top);
        record.Replay(painter);
        take(band, height);
    }
}

// A cell's renderer takes over the counts of the renderer that made it; otherwise each rendering
// gets new ones. The settings are passed on every time, as callers may change them between
// renderings.
void TPDFRenderer::StartRendering() {
    if (DPI == 0) DPI = 1;
    FErrorDesc.clear();
    FNestedRuns = FOuterRuns ? FOuterRuns : std::make_shared<NestedRuns>(JBIG2Rates);
    FCache->ColorManager.FixedGamma = GDIPlusSettings.UseGammaCorrection;
    FFontCol.Options.UsingTextFunnel = Destination == rdTextFunnel;
    FFontCol.Options.DirectFonts |= GDIPlusSettings.DirectFonts;
}

RenderContext TPDFRenderer::ContextFor(DEZORoredez& canvas) {
    return {*this, canvas, FFontCol, *FCache, *FNestedRuns, FErrorDesc};
}

// Touching fresh memory costs more than drawing most pages, so a bitmap of the right size is used again.
void TPDFRenderer::PrepareBitmap(TPoint size, AlphaFormat alpha) {
    const platform::Argb background = alpha == AlphaFormat::Ignored ? platform::kWhite : platform::kTransparent;
    if (FBitmap.Width() != size.X || FBitmap.Height() != size.Y || FBitmap.Alpha() != alpha) {
        // The old pixels are released before the new ones are allocated, so the two do not take up
        // memory together.
        FBitmap = {};
        FBitmap = platform::TBitmap(size.X, size.Y, platform::BitmapFormat::pf32bit, alpha, background);
    } else {
        FBitmap.Fill(background);
    }
    FBitmap.SetDpi({DPI, DPI});
}

// Destination outranks the settings: the Cairo destinations use the Cairo model, and EPS uses GDI+
// even with UseGDIPlus off. The check and the sharing need the graphics that a model brings, so
// they come last.
void TPDFRenderer::ChooseModel(DEZORoredez& canvas, const DrawingTarget& target) const {
    if (Destination == rdCairo || Destination == rdCairoBitmap) {
        canvas.UseCairoModel(target, FCairoFileName, false);
    } else if (GDIPlusSettings.UseGDIPlus || Destination == rdEPS) {
        canvas.UseGDIPlusModel(target, GDIPlusSettings);
    } else {
        canvas.UseGDIModel(target);
    }
    if (!canvas.Graphics()) throw Exception("The drawing library or the device context cannot be used");
    if (Glyphs) canvas.Graphics()->ShareGlyphs(Glyphs);
    if (Images) canvas.Graphics()->ShareScalings(Images->Scalings());
}

void TPDFRenderer::RenderToBitmap(const PageGeometry& page) {
    const PagePlacement placement = page.Place(DPI, FClipBBox);
    PrepareBitmap(placement.Size, AlphaFormat::Ignored);
    DEZORoredez canvas;
    ChooseModel(canvas, &FBitmap);
    DrawPage(canvas, placement.ToDevice);
}

// The offset is applied after the page's own placement and moves outline and content alike. The
// clip keeps the content off the rest of the device, and erasing whitens no more than the outline.
void TPDFRenderer::RenderToDevice(const PageGeometry& page, const DeviceTarget& target) {
    const PagePlacement placement = page.Place(DPI, FClipBBox);
    const TPDFXForm offset = Translation(target.OffsetX, target.OffsetY);
    platform::Path outline;
    outline.Append(platform::Path::Rectangle(platform::ToBox({0, 0, placement.Size.X, placement.Size.Y})), offset);

    DEZORoredez canvas;
    ChooseModel(canvas, target.DeviceContext);
    canvas.Graphics()->IntersectClip(outline, platform::FillRule::Winding);
    if (target.ErasePage) canvas.Graphics()->FillPath(outline, platform::FillRule::Winding, platform::kWhite);
    DrawPage(canvas, placement.ToDevice * offset);
}

void TPDFRenderer::RenderToPrinter(const PageGeometry& page) {
    TEnginePrinter& printer = Required(VUDPrinter);
    // Set before the model is chosen, because UseGDIPlusModel is handed these settings. The paper
    // decides the placement, so an initial clip has no effect here.
    GDIPlusSettings.IsPrinting = true;
    DEZORoredez canvas;
    ChooseModel(canvas, printer.Canvas());
    DrawPage(canvas, page.PlaceOnPaper(printer.PageSize(), DPI, PrintOptions));
}

void TPDFRenderer::RenderToHTML5(const PageGeometry& page) {
    const PagePlacement placement = page.Place(DPI, FClipBBox);
    DEZORoredez canvas;
    canvas.UseHTML5Model(Required(FHTML5Target));
    DrawPage(canvas, placement.ToDevice);
    canvas.FinishHTML5(placement.Size.X, placement.Size.Y);
}

void TPDFRenderer::RenderToEPS(const PageGeometry& page) {
    // A DPI of 72 becomes 300 here and 600 stays 600; the DPI field keeps its value.
    const double dpi = std::max(DPI, kLowestEPSResolution);
    const PagePlacement placement = page.Place(dpi, FClipBBox);
    platform::PostScriptFile file(placement.Size, dpi, platform::PostScriptFile::Kind::Encapsulated);
    DEZORoredez canvas;
    ChooseModel(canvas, &file);
    DrawPage(canvas, placement.ToDevice);
    FEPS = file.Finish();
}

// A canvas without a model draws nothing, and what is collected stays in the page's own coordinates.
void TPDFRenderer::RenderToCollector() {
    // Called just for its throw, so that a missing list is noticed before the content is
    // interpreted.
    if (Destination == rdImageList) Required(ImageList);
    if (Destination == rdTextFunnel) DPI = kPointsPerInch;
    DEZORoredez canvas;
    DrawPage(canvas, kIdentityXForm);
}

void TPDFRenderer::RefuseRendererLibrary() const {
    if (!VIZOFileName.empty()) throw Exception("The external renderer library is not available on this system");
}

// Highlights are drawn before the content and the other annotations after it, so that these lie on
// top. RenderFormFieldsOnly leaves out the content, but not the highlights. Without a page
// dictionary the canvas is merely flushed.
void TPDFRenderer::DrawPage(DEZORoredez& canvas, const TPDFXForm& toDevice) {
    if (PageDict) {
        FFontCol.SelectFontData(nullptr);
        const RenderContext context = ContextFor(canvas);
        auto* resources = As<TPDFDictionary>(Objects.GetInheritedValue(PageDict, "Resources"));

        DrawPageAnnotations(context, *PageDict, toDevice, AnnotationPass::Highlights);
        if (!GDIPlusSettings.RenderFormFieldsOnly) {
            ContentInterpreter(context, TPDFGraphicsState(toDevice), resources).RunPage(*PageDict);
        }
        if (FErrorDesc.empty()) DrawPageAnnotations(context, *PageDict, toDevice, AnnotationPass::Others);
    }
    canvas.Flush();
}

// A cell may hold patterns whose cells hold patterns in turn, each drawn by a renderer of its own, so the renderer,
// its canvas and its interpreter stay off the stack, which holds only the frames that lead from one to the next.
void TPDFRenderer::RenderSource(TPDFObject* source, const PageBounds& box) {
    StartRendering();
    const TPoint size = PixelSize(box.Width, box.Height, DPI);
    const int64_t pixels = int64_t{size.X} * size.Y;
    FNestedRuns->CountTile(pixels);
    const int64_t bytes = pixels * kBytesPerCellPixel;
    // The bytes are booked before the bitmap is allocated, so a cell that is too large is refused
    // first. The guard is set up afterwards, so a StartCell that throws is not followed by an
    // EndCell.
    FNestedRuns->StartCell(bytes);
    const ScopeExit drawn([&] { FNestedRuns->EndCell(bytes); });
    PrepareBitmap(size, AlphaFormat::Premultiplied);
    const auto canvas = std::make_unique<DEZORoredez>();
    ChooseModel(*canvas, &FBitmap);

    const RenderContext context = ContextFor(*canvas);
    // Moves the box's lower left corner to the origin, scales it and turns it upside down, as
    // bitmap rows count downwards. For a box at 10, 20 of 100 by 50 in 200 by 100 pixels, the
    // corner 10, 20 lands on 0, 100 and the corner 110, 70 on 200, 0. Scaling by the pixel size
    // instead of DPI makes the box fill the bitmap exactly, even after rounding.
    const TPDFXForm toCell = Translation(-box.Left, -box.Bottom) * Scaling(size.X / box.Width, -size.Y / box.Height) *
                             Translation(0, size.Y);
    const auto* stream = Objects.Get<TPDFStream>(source);
    const ClipScope clip(*canvas, Objects.Box(stream ? stream->Dictionary()->GetRaw("BBox") : nullptr), toCell);
    ContentInterpreter::Nested(context, nullptr, toCell, nullptr)->RunStream(source);
}

RenderedCell TPDFRenderer::RenderSourceToBitmap(TPDFObject* source, const PageBounds& box,
                                                std::optional<double> wantedDPI) {
    if (!(box.Width > 0 && box.Height > 0)) return {};
    const double dpi = DPI == 0 ? 1 : DPI;
    const auto cell = std::make_unique<TPDFRenderer>(FFontCol);
    // Destination is not copied, so the cell's renderer keeps rdBitmap: even for a Cairo or EPS
    // page, UseGDIPlus alone chooses the model that draws the cell.
    cell->GDIPlusSettings = GDIPlusSettings;
    cell->OCGStateList = OCGStateList;
    cell->Objects = Objects;
    cell->PageDict = PageDict;
    cell->FOuterRuns = FNestedRuns;
    cell->DPI = CellResolution(box, wantedDPI.value_or(dpi));
    cell->RenderSource(source, box);
    // The scale relates to this renderer's resolution, not to wantedDPI. At 72 DPI, a cell
    // enlarged to 720 gives 0.1, and one drawn at a wanted 144 gives 0.5.
    return {cell->TakeBitmap(), dpi / cell->DPI};
}

double TPDFRenderer::RenderSourceToStream(TPDFObject* source, Stream& target, const PageBounds& box) {
    const RenderedCell cell = RenderSourceToBitmap(source, box);
    // For an empty box nothing is written, and the scale returned is 1.
    if (!cell.Bitmap.IsEmpty()) target.Write(platform::EncodeImage(cell.Bitmap, platform::ImageEncoder::Bmp));
    target.Seek(0);
    return cell.Scale;
}

}  // namespace quorio::pdf
