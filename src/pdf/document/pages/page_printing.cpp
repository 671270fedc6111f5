#include "pdf/document/pages/page_printing.h"

#include "pdf/document/pages/render_dispatch.h"
#include "pdf/objects/page_ranges.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

TVavezUZOPageList PagesToPrint(std::string_view ranges, int pageCount) {
    const bool onlyOdd = ranges.starts_with("Odd");
    const bool onlyEven = ranges.starts_with("Even");
    const std::string everyPage = "1-" + std::to_string(pageCount);
    if (ranges == "All" || ranges == "Odd" || ranges == "Even") ranges = everyPage;
    // The parser passes over the letters of a prefix.
    TVavezUZOPageList list = ParsePageRangeList(ranges, 1, pageCount, {.AllowDuplicates = true});
    std::erase_if(list, [&](int page) { return page % 2 == 0 ? onlyOdd : onlyEven; });
    return list;
}

TPDFPrintOptions PrintOptionsOf(int options) {
    constexpr int kScalingBits = 15;
    TPDFPrintOptions result{.AutoRotateCenter = (options & kPrintAutoRotate) != 0,
                            .AutoRotateCenter180 = (options & kPrintAutoRotate180) != 0};
    if ((options & kScalingBits) == kPrintFitToPaper) result.PageScaling = TPDFPageScaling::psFitToPaper;
    if ((options & kScalingBits) == kPrintShrinkLargePages) result.PageScaling = TPDFPageScaling::psShrinkLargePages;
    return result;
}

void ReportProgress(const TEnginePrinter& printer, const TGDIPlusSettings& settings, int value) {
    if (settings.ProgressWindow == 0 || !printer.OnProgress) return;
    printer.OnProgress({settings.ProgressWindow, settings.ProgressMessage, settings.ProgressData, value});
}

}  // namespace

void RenderPageToPrinter(TPDFPageTree& pages, TEnginePrinter& printer, std::u16string_view pageRanges,
                         const PagePrintSettings& settings) {
    const TVavezUZOPageList list = PagesToPrint(WideToAnsi(pageRanges), pages.PageCount());
    TPDFRenderer renderer(RenderFontCol(pages.Document()));
    renderer.Destination = settings.VIZOFileName.empty() ? TPDFRenderDest::rdPrinter : TPDFRenderDest::rdVIZOPrinter;
    renderer.VIZOFileName = settings.VIZOFileName;
    renderer.VUDPrinter = &printer;
    renderer.DPI = printer.GetDPI();
    renderer.PrintOptions = PrintOptionsOf(settings.Options);
    renderer.GDIPlusSettings = settings.GDIPlusSettings;
    renderer.OCGStateList = settings.OCGStateList;

    ReportProgress(printer, settings.GDIPlusSettings, kPrintingStarts);
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) printer.NewPage();
        renderer.ClearCachedResources();
        renderer.PageDict = pages.GetPage(list[i]);
        renderer.Render();
        ReportProgress(printer, settings.GDIPlusSettings, static_cast<int>((i + 1) * 100 / list.size()));
    }
}

void RenderPageToPrinter(TPDFPageTree& pages, TEnginePrinter& printer, int startPage, int endPage,
                         const PagePrintSettings& settings) {
    const std::string range = std::to_string(startPage) + '-' + std::to_string(endPage);
    RenderPageToPrinter(pages, printer, BytesToUnicode(range), settings);
}

}  // namespace quorio::pdf
