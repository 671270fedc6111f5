#include "pdf/document/pages/page_entries.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kGeospatialKey = "LGIDict";

/// The entry holds one dictionary or an array of them. These are the items as they stand.
std::vector<TPDFObject*> GeospatialItems(TPDFDictionary* page) {
    TPDFObject* value = Find(page, kGeospatialKey);
    if (const auto* list = As<TPDFArray>(value)) return list->Items();
    if (Is<TPDFDictionary>(value)) return {page->GetRaw(kGeospatialKey)};
    return {};
}

}  // namespace

BoxPresence HasPageBox(TPDFPageTree& pages, std::string_view boxName) {
    TPDFDictionary* holder = FindInheritedHolder(pages.ThisPage(), boxName);
    if (Find<TPDFArray>(holder, boxName) == nullptr) return BoxPresence::None;
    if (holder == pages.ThisPage()) return BoxPresence::Own;
    return Is<TPDFIndRef>(holder->GetRaw(boxName)) ? BoxPresence::Inherited : BoxPresence::None;
}

double PageBoxProperties(TPDFPageTree& pages, std::string_view boxName, TPDFDimension dimension) {
    TPDFObject* box = FindInherited(pages.ThisPage(), boxName);
    if (box == nullptr && boxName != "MediaBox") box = FindInherited(pages.ThisPage(), "CropBox");
    if (box == nullptr) box = FindInherited(pages.ThisPage(), "MediaBox");
    return TPDFRectangle(As<TPDFArray>(box)).GetDimension(dimension);
}

void SetPageBoxProperties(TPDFPageTree& pages, std::string_view boxName, const PageBox& box) {
    if (pages.ThisPage() == nullptr) return;
    pages.ThisPage()->AddNumbers(boxName, {box.Left, box.Bottom(), box.Left + box.Width, box.Top});
}

bool RemovePageBox(TPDFPageTree& pages, std::string_view boxName) {
    if (Find<TPDFArray>(pages.ThisPage(), boxName) == nullptr) return false;
    pages.ThisPage()->DeleteEntryByKeyName(boxName);
    return true;
}

double UserUnit(TPDFPageTree& pages) {
    return NumberOf(Find(pages.ThisPage(), "UserUnit")).value_or(1.0);
}

void SetUserUnit(TPDFPageTree& pages, double userUnit) {
    if (pages.ThisPage() != nullptr) pages.ThisPage()->AddNumber("UserUnit", userUnit);
}

int GetViewPortCount(TPDFPageTree& pages) {
    const auto* viewPorts = Find<TPDFArray>(pages.ThisPage(), "VP");
    return viewPorts != nullptr ? viewPorts->Count() : 0;
}

TPDFDictionary* GetViewPort(TPDFPageTree& pages, int index) {
    const auto* viewPorts = Find<TPDFArray>(pages.ThisPage(), "VP");
    return viewPorts != nullptr ? viewPorts->Get<TPDFDictionary>(index) : nullptr;
}

void SetThumb(TPDFPageTree& pages, TPDFIndRef* image) {
    if (pages.ThisPage() == nullptr || image == nullptr) return;
    pages.ThisPage()->AddReference("Thumb", image->ObjNum, image->GenNum);
}

void SetPageTransparencyGroup(TPDFPageTree& pages, const PageGroup& group) {
    if (pages.ThisPage() == nullptr) return;
    TPDFDictionary* entry = pages.ThisPage()->AddDictionary("Group");
    entry->AddName("Type", "Group");
    entry->AddName("S", "Transparency");
    entry->AddName("CS", group.ColorSpace);
    entry->AddBoolean("I", group.Isolated);
    entry->AddBoolean("K", group.Knockout);
}

bool AddLGIDict(TPDFPageTree& pages, std::string_view dictContent) {
    TPDFDictionary* page = pages.ThisPage();
    auto* added = As<TPDFDictionary>(pages.Structure().Decode(dictContent));
    if (page == nullptr || added == nullptr) return false;
    std::vector<TPDFObject*> items = GeospatialItems(page);
    items.push_back(EnsureIndirect(*added));
    TPDFArray* list = page->EnsureArray(kGeospatialKey);
    list->Clear();
    for (TPDFObject* item : items) list->Add(Is<TPDFDictionary>(item) ? EnsureIndirect(*item) : item);
    return true;
}

bool DeleteLGIDict(TPDFPageTree& pages, int index) {
    const int count = GetLGIDictCount(pages);
    if (index < 0 || index >= count) return false;
    if (count == 1) {
        pages.ThisPage()->DeleteEntryByKeyName(kGeospatialKey);
    } else {
        Find<TPDFArray>(pages.ThisPage(), kGeospatialKey)->Delete(index);
    }
    return true;
}

std::string GetLGIDictContent(TPDFPageTree& pages, int index) {
    const std::vector<TPDFObject*> items = GeospatialItems(pages.ThisPage());
    if (index < 0 || index >= std::ssize(items)) return {};
    TPDFObject* item = items[static_cast<size_t>(index)];
    const TPDFObject* content = Is<TPDFIndRef>(item) ? Resolve(item) : As<TPDFDictionary>(item);
    return content != nullptr ? content->Output() : std::string();
}

int GetLGIDictCount(TPDFPageTree& pages) {
    return static_cast<int>(GeospatialItems(pages.ThisPage()).size());
}

}  // namespace quorio::pdf
