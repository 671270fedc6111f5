// A pass over all pages that believes nothing but the /Kids arrays. It is for operations that must miss no page, and
// must not take longer because a /Count is too high. The slots point into the document's store; the walk changes
// nothing and throws nothing.

#pragma once

#include <vector>

#include "pdf/document/pages/page_index.h"

namespace quorio::pdf {

/// The pages beneath `root` in their order. A /Kids array is entered only once.
std::vector<PageSlot> AllPageSlots(TPDFDictionary* root);

}  // namespace quorio::pdf
