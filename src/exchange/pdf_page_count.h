// Counts the pages of a PDF without loading it.

#pragma once

#include "base/stream.h"

namespace quorio {

/// The number of pages that the document claims. Throws `EQuorvaleException` when its cross-reference data is damaged
/// or it needs a password.
int PDFCountPagesFromStream(Stream& stream);

}  // namespace quorio
