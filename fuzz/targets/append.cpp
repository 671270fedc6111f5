// A page added to a PDF. When that fails, the document must be as it was.

#include <cstdlib>

#include "base/errors.h"
#include "exchange/pdf_export.h"
#include "harness.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    MemoryStream document{std::string(input)};
    try {
        PDFSaveToStream(document, TDIB(8, 8, pf1bit), SaveMode::Append, {.PDFBookmark = "Scans|Latest"});
    } catch (const Exception&) {
        if (document.Data() != input) std::abort();
    }
}

}  // namespace quorio::fuzz
