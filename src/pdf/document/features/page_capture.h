// Turns a page into a form XObject, which the painter can then draw, scaled or turned, on other pages
// (painter/xobjects.h). The page gives up its content; as a rule the caller then hides it (pages/page_editing.h).
// The streams that it gave up are emptied when the document is saved, unless another page shows them then.
//
// A capture throws `ELimitError` "A stream is too large when it is decoded" for a layer that would decode to more than
// a stream may hold, and selects the page again, which throws as a selection does (pages/page_tree.h). It also
// throws as document.h says of random names.

#pragma once

#include "pdf/document/painter/xobjects.h"

namespace quorio::pdf {

class TPDFDocument;

/// The numbers are those that callers pass; any other means the media box.
enum class CaptureBox { MediaBox, CropBox, BleedBox, TrimBox, ArtBox };

/// Captures that box of the selected page; the document owns the result, at the same address, until it is loaded
/// again, made blank or destroyed. The page gets resources and boxes of its own, and an empty layer in place of its
/// content, to which the selection adds one of our own. Null, and nothing changes, when the page has no such
/// rectangle. A missing crop box is the media box.
const TPDFCapturedPage* CapturePage(TPDFDocument& document, CaptureBox box = CaptureBox::MediaBox);
bool HasCapturedPage(TPDFDocument& document, const TPDFCapturedPage* capture);

}  // namespace quorio::pdf
