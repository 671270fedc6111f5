// References to pages, as destinations and annotations need them. Each is null when there is no such page, and none
// changes the selection. TPDFPageTree::FindPage is the way back from a reference to a number. A new reference is made
// in the document's store, and nothing here throws.

#pragma once

#include "pdf/document/pages/page_tree.h"

namespace quorio::pdf {

/// A new reference to the selected page.
inline TPDFIndRef* PageRef(const TPDFPageTree& pages) {
    return ReferenceTo(pages.ThisPage());
}

/// A new reference to that page.
inline TPDFIndRef* CreatePageRef(TPDFPageTree& pages, int pageNumber) {
    return ReferenceTo(pages.GetPage(pageNumber));
}

/// The very item of /Kids that refers to that page.
inline TPDFIndRef* GetPageRef(TPDFPageTree& pages, int pageNumber) {
    return pages.FindPageSlot(pageNumber).Reference();
}

}  // namespace quorio::pdf
