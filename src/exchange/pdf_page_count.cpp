#include "exchange/pdf_page_count.h"

#include "exchange/pdf_errors.h"
#include "pdf/objects/direct/link.h"

namespace quorio {

int PDFCountPagesFromStream(Stream& stream) {
    const pdf::TDirectPDFLink link(stream, u"");
    if (!link.Okay()) RaisePDFError(link.OpenErrorCode());
    return link.Doc()->PageCount();
}

}  // namespace quorio
