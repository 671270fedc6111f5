/*
 * Chooses a render destination from the format and the settings, prepares a fresh TPDFRenderer for
 * each page, and carries its output to a bitmap, a band sink, a stream, files or a device context.
 * SetUp copies the settings into the renderer, and its caller then sets the page and any further
 * target before rendering. RenderingState hangs on the document as a feature and holds what
 * outlives a renderer: fonts, glyphs, images, stops and the image lists given to callers.
 * RenderPageToFile is a loop over RenderPageToStream.
 */
#include "pdf/document/pages/render_dispatch.h"

#include <algorithm>
#include <list>

#include "base/files.h"
#include "base/unicode.h"
#include "pdf/document/document.h"
#include "pdf/document/pages/rendered_files.h"
#include "pdf/fonts/font_collection.h"
#include "pdf/objects/wide_files.h"
#include "pdf/render/kept_images.h"
#include "pdf/render/patterns.h"

namespace quorio::pdf {
namespace {

using enum TPDFRenderDest;

struct RenderingState final : DocumentFeature {
    RenderingState() { Fonts.Options.InstallFonts = true; }

    TPDFFontCollection Fonts;
    // Shared pointers, because a renderer for a bitmap or for bands gets its own share of these
    // caches, while they stay here for the next page.
    std::shared_ptr<platform::GlyphCache> Glyphs = std::make_shared<platform::GlyphCache>();
    std::shared_ptr<KeptImages> Images = std::make_shared<KeptImages>();
    std::shared_ptr<KeptStops> Stops = std::make_shared<KeptStops>();
    std::list<TPDFImageList> ImageLists;  ///< a list, so that releasing one moves no other
};

// A metafile, EPS or HTML5 format settles the destination alone. For the others, unknown codes
// included, the library names decide, and VIZOFileName wins when both are given.
TPDFRenderDest DestinationOf(RenderFormat format, const PageRenderSettings& settings) {
    switch (format) {
        case RenderFormat::Wmf: return rdWMF;
        case RenderFormat::Emf: return rdEMF;
        case RenderFormat::EmfPlus: return rdEMFPlus;
        case RenderFormat::Eps: return rdEPS;
        case RenderFormat::Html5: return rdHTML5;
        default: break;
    }
    if (!settings.VIZOFileName.empty()) return rdVIZOBitmap;
    return settings.CairoFileName.empty() ? rdBitmap : rdCairoBitmap;
}

void SetUp(TPDFRenderer& renderer, const PageRenderSettings& settings, TPDFRenderDest destination) {
    renderer.Destination = destination;
    renderer.DPI = settings.DPI;
    renderer.GDIPlusSettings = settings.GDIPlusSettings;
    renderer.CropType = settings.CropType;
    renderer.OCGStateList = settings.OCGStateList;
    renderer.AddInitialClip(settings.Clip.x, settings.Clip.y, settings.Clip.w, settings.Clip.h);
    renderer.SetCairoTarget(settings.CairoFileName);
    renderer.VIZOFileName = settings.VIZOFileName;
}

std::string RenderPage(TPDFRenderer& renderer, TPDFDictionary* page) {
    renderer.PageDict = page;
    renderer.Render();
    return renderer.ErrorDesc();
}

// For page 12, "p%p of %p.png" becomes "p12 of 12.png". Without a placeholder "scan.png" becomes
// "scan12.png", and a name that has no extension gets the number at its end.
std::u16string NumberedFileName(std::u16string_view fileName, int page) {
    constexpr std::u16string_view kPlaceholder = u"%p";
    const std::string digits = std::to_string(page);
    // Decimal digits and a minus sign are ASCII, so widening each char gives valid UTF-16.
    const std::u16string number(digits.begin(), digits.end());

    std::u16string name(fileName);
    size_t position = name.find(kPlaceholder);
    if (position == name.npos) return name.insert(name.size() - WideExtractFileExt(fileName).size(), number);
    // The search resumes at the number just written. That holds no "%", so nothing is replaced
    // twice and the loop ends.
    for (; position != name.npos; position = name.find(kPlaceholder, position)) {
        name.replace(position, kPlaceholder.size(), number);
    }
    return name;
}

}  // namespace

TPDFFontCollection& RenderFontCol(TPDFDocument& document) {
    return document.Feature<RenderingState>().Fonts;
}

RenderedPage RenderPageToBitmap(TPDFPageTree& pages, int page, const PageRenderSettings& settings) {
    TPDFRenderer renderer(RenderFontCol(pages.Document()));
    auto& state = pages.Document().Feature<RenderingState>();
    renderer.Glyphs = state.Glyphs;
    if (settings.KeepsImages) renderer.Images = state.Images;
    renderer.Stops = state.Stops;
    SetUp(renderer, settings, DestinationOf(RenderFormat::Bmp, settings));
    std::string renderError = RenderPage(renderer, pages.GetPage(page));
    return {renderer.TakeBitmap(), std::move(renderError)};
}

std::string RenderPageInBands(TPDFPageTree& pages, int page, const PageRenderSettings& settings, const BandSink& take,
                              int bandRows) {
    TPDFRenderer renderer(RenderFontCol(pages.Document()));
    auto& state = pages.Document().Feature<RenderingState>();
    renderer.Glyphs = state.Glyphs;
    if (settings.KeepsImages) renderer.Images = state.Images;
    renderer.Stops = state.Stops;
    SetUp(renderer, settings, DestinationOf(RenderFormat::Bmp, settings));
    renderer.PageDict = pages.GetPage(page);
    // No whole bitmap is returned here: RenderBands hands the rows to `take` itself, and only the
    // error text is left to give back.
    renderer.RenderBands(bandRows, take);
    return renderer.ErrorDesc();
}

std::string RenderPageToStream(TPDFPageTree& pages, int page, RenderFormat format, const PageRenderSettings& settings,
                               Stream& target) {
    TPDFRenderer renderer(RenderFontCol(pages.Document()));
    SetUp(renderer, settings, DestinationOf(format, settings));
    // HTML5 output goes into the stream through this target. EncodeRenderedPage gives an empty
    // string for Html5, so the Write below adds nothing to it.
    renderer.SetHTML5Target(target);
    std::string renderError = RenderPage(renderer, pages.GetPage(page));
    target.Write(format == RenderFormat::Eps ? renderer.EPS()
                                             : EncodeRenderedPage(renderer.Bitmap(), format, settings));
    return renderError;
}

std::string RenderPageToFile(TPDFPageTree& pages, int startPage, int endPage, RenderFormat format,
                             const PageRenderSettings& settings, std::u16string_view fileName) {
    std::string firstError;
    // Counted in 64 bits, because with endPage at the largest int an int counter would overflow on
    // its last increment. When startPage is above endPage, no file is written and the error is
    // empty.
    for (int64_t next = startPage; next <= endPage; ++next) {
        const int page = static_cast<int>(next);
        ReplaceFile(Utf16ToUtf8(NumberedFileName(fileName, page)), [&](Stream& file) {
            const std::string renderError = RenderPageToStream(pages, page, format, settings, file);
            // A render error does not stop the loop: the remaining pages are still written, but
            // their errors are dropped once one is kept.
            if (firstError.empty()) firstError = renderError;
        });
    }
    return firstError;
}

std::string RenderPageToDC(TPDFPageTree& pages, int page, const PageRenderSettings& settings,
                           const DeviceTarget& target) {
    const TPDFRenderDest builtIn = settings.CairoFileName.empty() ? rdDeviceContext : rdCairo;
    TPDFRenderer renderer(RenderFontCol(pages.Document()));
    // VIZOFileName takes precedence over CairoFileName, as in DestinationOf.
    SetUp(renderer, settings, settings.VIZOFileName.empty() ? builtIn : rdVIZO);
    renderer.SetDeviceContextTarget(target);
    // SetUp has named the Cairo library without a device context, so this second call, which adds
    // one, has to follow it.
    renderer.SetCairoTarget(settings.CairoFileName, target);
    return RenderPage(renderer, pages.GetPage(page));
}

TPDFImageList& GetImageList(TPDFPageTree& pages) {
    auto& state = pages.Document().Feature<RenderingState>();
    TPDFRenderer renderer(state.Fonts);
    SetUp(renderer, {}, rdImageList);
    // The list joins the document's state before rendering, so the renderer fills it in its final
    // place, and the reference returned is to that same element.
    renderer.ImageList = &state.ImageLists.emplace_back();
    RenderPage(renderer, pages.ThisPage());
    return *renderer.ImageList;
}

// The pointer is compared and never read, so null or a pointer from elsewhere gives false. A
// document without rendering state has no lists to search.
bool IsImageList(const TPDFDocument& document, const TPDFImageList* list) {
    const auto* state = document.FindFeature<RenderingState>();
    return state && std::any_of(state->ImageLists.begin(), state->ImageLists.end(),
                                [&](const TPDFImageList& kept) { return &kept == list; });
}

bool ReleaseImageList(TPDFDocument& document, const TPDFImageList* list) {
    auto* state = document.FindFeature<RenderingState>();
    return state && std::erase_if(state->ImageLists, [&](const TPDFImageList& kept) { return &kept == list; }) > 0;
}

}  // namespace quorio::pdf
