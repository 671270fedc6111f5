// The painter through which one draws on the selected page of a document.

#pragma once

#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

class TPDFPageTree;

/// Whatever it draws lands in the current layer at once. Selecting a page or a layer clears its font and settings,
/// and so does saving. It lives until the document is loaded again or made blank. Its first use reads the current
/// layer, and from then on it takes the page tree's OnLayerChange and reads every layer that is selected: that use,
/// and each selection after it, throws `ELimitError` "A stream is too large when it is decoded" for a layer that would
/// decode to more than a stream may hold.
TPDFPainter& Painter(TPDFPageTree& pages);

}  // namespace quorio::pdf
