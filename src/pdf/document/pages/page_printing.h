// Prints pages on a job that the caller has opened and will end.
//
//     PostScriptPrinter printer(spoolFile);
//     RenderPageToPrinter(document.PageTree(), printer, u"Odd1-9", {.Options = kPrintFitToPaper});
//     printer.EndJob();
//
// A page with faulty content is printed as far as it can be drawn. A failure of the printer throws, and so does a page
// that is too large to be drawn at the printer's resolution, as in render_dispatch.h; the printer's OnProgress is run,
// and what it throws passed on. The selected page stays selected. The fonts stay loaded with the document, as for a
// rendering.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/pages/page_tree.h"
#include "pdf/render/renderer.h"

namespace quorio::pdf {

/// One of the first two, with either of the others. See TPDFPrintOptions.
inline constexpr int kPrintFitToPaper = 1;
inline constexpr int kPrintShrinkLargePages = 2;
inline constexpr int kPrintAutoRotate = 16;
inline constexpr int kPrintAutoRotate180 = 32;

/// What the printer's OnProgress is told before the first page. After each it gets the percentage done.
inline constexpr int kPrintingStarts = 1050;

struct PagePrintSettings {
    int Options = 0;
    TGDIPlusSettings GDIPlusSettings;  ///< progress is reported when it names a ProgressWindow
    TEngineOCGStateList OCGStateList;
    std::string VIZOFileName;  ///< the external renderer does not exist on this system, so naming it throws
};

/// `pageRanges` is "All", "Odd", "Even", or a list such as "1,9-5", which "Odd" or "Even" may precede.
void RenderPageToPrinter(TPDFPageTree& pages, TEnginePrinter& printer, std::u16string_view pageRanges,
                         const PagePrintSettings& settings);
/// Downwards when `startPage` is the higher.
void RenderPageToPrinter(TPDFPageTree& pages, TEnginePrinter& printer, int startPage, int endPage,
                         const PagePrintSettings& settings);

}  // namespace quorio::pdf
