#include "pdf/document/pages/page_settings.h"

#include "base/units.h"
#include "pdf/document/pages/page_tree.h"

namespace quorio::pdf {

int PageRotation(TPDFPageTree& pages) {
    return IntegerOf(FindInherited(pages.ThisPage(), "Rotate")).value_or(0);
}

bool RotatePage(TPDFPageTree& pages, int rotation) {
    TPDFDictionary* page = pages.ThisPage();
    if (page == nullptr || rotation % kRightAngle != 0) return false;
    page->DeleteEntryByKeyName("Rotate");
    page->AddNumber("Rotate", rotation);
    return true;
}

bool SetPageActionMenu(TPDFPageTree& pages, std::string_view menuItem) {
    TPDFDictionary* page = pages.ThisPage();
    if (page == nullptr) return false;
    page->DeleteEntryByKeyName("AA");
    TPDFDictionary* onOpen = page->AddDictionary("AA")->AddDictionary("O");
    onOpen->AddName("S", "Named");
    onOpen->AddName("N", menuItem);
    return true;
}

std::string GetTabOrderMode(TPDFPageTree& pages) {
    return std::string(NameOf(Find(pages.ThisPage(), "Tabs")));
}

bool SetTabOrderMode(TPDFPageTree& pages, std::string_view mode) {
    const TPDFObject* present = Find(pages.ThisPage(), "Tabs");
    if (pages.ThisPage() == nullptr || (present != nullptr && !Is<TPDFName>(present))) return false;
    pages.ThisPage()->AddName("Tabs", mode);
    return true;
}

}  // namespace quorio::pdf
