// Counts the pages of a PDF without loading it, unless it is too damaged for that.

#pragma once

#include "base/stream.h"

namespace quorio {

/// The number of pages that the document claims, or that it has when the claim is damaged or missing. Throws
/// `EQuorvaleException` as `RaisePDFError` does when it cannot be loaded either, or needs a password.
int PDFCountPagesFromStream(Stream& stream);

}  // namespace quorio
