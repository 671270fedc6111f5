#include "exchange/pdf_page_count.h"

#include <optional>

#include "exchange/pdf_errors.h"
#include "pdf/document/facade.h"
#include "pdf/objects/direct/link.h"

namespace quorio {
namespace {

/// What the direct reading says, or else the engine's code of its refusal.
struct DirectCount {
    std::optional<int> Pages;
    std::optional<int> ErrorCode;
};

DirectCount CountDirectly(Stream& stream) {
    try {
        const pdf::TDirectPDFLink link(stream, u"");
        if (!link.Okay()) return {.ErrorCode = link.OpenErrorCode()};
        return {.Pages = link.Doc()->KnownPageCount()};
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

int PDFCountPagesFromStream(Stream& stream) {
    const DirectCount direct = CountDirectly(stream);
    if (direct.Pages > 0) return *direct.Pages;

    // The direct reading has no rebuild, and what it cannot count may still load: then it counts as it loads.
    pdf::TVavezUZO pdf;
    if (pdf.LoadFromStream(stream)) return pdf.PageCount();
    if (direct.Pages) return 0;
    // The code is the direct reading's, where it gave one. Where that calls the file damaged, or says nothing, the
    // reason is the loader's, which a load of the file gives as well: counting and loading one file tell of one fault.
    // A password that fails, or an encryption that cannot be read, is reason enough.
    const int loaderCode = pdf.LastErrorCode();
    const bool isDamaged = !direct.ErrorCode || *direct.ErrorCode == pdf::kInvalidStructure;
    RaisePDFError(direct.ErrorCode.value_or(loaderCode), isDamaged ? pdf.LastLoadError() : "");
}

}  // namespace quorio
