#include "pdf/document/pages/page_index.h"

#include <algorithm>

#include "base/walk_guard.h"
#include "pdf/document/pages/page_walk.h"
#include "pdf/objects/xref/xref_entry.h"

namespace quorio::pdf {
namespace {

bool IsNode(const TPDFDictionary& kid) {
    const std::string_view type = kid.NameValue("Type");
    return type == "Pages" || (type.empty() && kid.Has("Kids"));
}

/// Some writers forget the type of a page.
bool IsPage(const TPDFDictionary& kid) {
    return !IsNode(kid) && (kid.NameValue("Type") == "Page" || kid.Has("Contents"));
}

int CountOf(const TPDFDictionary& node) {
    return std::max(node.IntValue("Count"), 0);
}

/// A node that lists itself among its kids holds nothing more there, whatever its /Count says.
int PagesOfKid(TPDFDictionary& node, TPDFArray& kids, int index) {
    if (const auto* kid = kids.Get<TPDFDictionary>(index)) {
        if (kid == &node) return 0;
        return IsNode(*kid) ? CountOf(*kid) : IsPage(*kid);
    }
    if (!Is<TPDFIndRef>(kids.GetItem(index))) return 0;
    kids.Replace(index, ReferenceTo(NewPageObject(node, kDefaultPageWidth, kDefaultPageHeight)));
    return 1;
}

}  // namespace

int PageIndex::PageCount() const {
    return FRoot != nullptr ? CountOf(*FRoot) : 0;
}

PageSlot PageIndex::FindInFlatTree(int pageNumber) const {
    auto* kids = FRoot->Get<TPDFArray>("Kids");
    if (kids == nullptr || kids->Count() != PageCount()) return {};
    auto* page = kids->Get<TPDFDictionary>(pageNumber - 1);
    return page != nullptr && IsPage(*page) ? PageSlot{page, FRoot, kids, pageNumber - 1} : PageSlot{};
}

/// Counts on until the kids hold that many pages, or end.
const std::vector<int64_t>& PageIndex::CountKids(TPDFDictionary& node, TPDFArray& kids, int64_t pagesWanted) {
    std::vector<int64_t>& counts = FRunningCounts[&kids];
    int64_t total = counts.empty() ? 0 : counts.back();
    for (int index = static_cast<int>(counts.size()); index < kids.Count() && total < pagesWanted; ++index) {
        total += PagesOfKid(node, kids, index);
        counts.push_back(total);
    }
    return counts;
}

void PageIndex::Recount() {
    auto* kids = pdf::Find<TPDFArray>(FRoot, "Kids");
    if (kids == nullptr) return;
    const std::vector<int64_t>& counts = CountKids(*FRoot, *kids, INT64_MAX);
    const int64_t total = counts.empty() ? 0 : counts.back();
    if (FRoot->IntValue("Count", -1) != total) FRoot->AddNumber("Count", static_cast<double>(total));
}

void PageIndex::MendCount(int maxPages) {
    if (FRoot == nullptr) return;
    const std::optional<double> count = pdf::NumberOf(FRoot->GetRaw("Count"));
    if (count >= 0 && count <= maxPages) return;
    FRoot->AddNumber("Count", static_cast<double>(AllPageSlots(FRoot).size()));
}

PageSlot PageIndex::Find(int pageNumber) {
    if (pageNumber < 1 || pageNumber > PageCount()) return {};
    if (const PageSlot slot = FindInFlatTree(pageNumber); slot.Page != nullptr) return slot;

    VisitedSet<> visited;
    int64_t wanted = pageNumber;
    for (TPDFDictionary* node = FRoot; node != nullptr;) {
        auto* kids = node->Get<TPDFArray>("Kids");
        if (kids == nullptr || !visited.Enter(kids)) break;
        const std::vector<int64_t>& counts = CountKids(*node, *kids, wanted);
        const auto index = static_cast<int>(std::lower_bound(counts.begin(), counts.end(), wanted) - counts.begin());
        auto* kid = kids->Get<TPDFDictionary>(index);
        if (kid != nullptr && !IsNode(*kid)) return {kid, node, kids, index};
        if (index > 0) wanted -= counts[index - 1];
        node = kid;
    }
    return {};
}

int PageIndex::NumberOf(TPDFObjectId id) {
    // Nodes that share their kids can claim more pages than a file has room for objects.
    const int lastPage = std::min(PageCount(), kMaxObjectNumber);
    while (!FNumbers.contains(id.ObjNum) && FNumberedPages < lastPage) {
        const PageSlot slot = Find(FNumberedPages + 1);
        if (slot.Page == nullptr) break;
        ++FNumberedPages;
        if (const TPDFIndRef* reference = slot.Reference()) FNumbers.try_emplace(reference->ObjNum, FNumberedPages);
    }
    const auto found = FNumbers.find(id.ObjNum);
    if (found == FNumbers.end()) return 0;
    const TPDFIndRef* reference = Find(found->second).Reference();
    return reference != nullptr && reference->Target() == id ? found->second : 0;
}

void SetPageBoxes(TPDFDictionary& page, double width, double height) {
    for (const std::string_view key : {"MediaBox", "CropBox"}) {
        page.DeleteEntryByKeyName(key);
        page.AddNumbers(key, {0, 0, width, height});
    }
}

TPDFDictionary* NewPageObject(TPDFDictionary& parent, double width, double height) {
    TPDFDictionary* page = parent.Owner()->NewDictionary("Page");
    if (TPDFIndRef* reference = ReferenceTo(&parent)) page->Add("Parent", reference);
    SetPageBoxes(*page, width, height);
    page->AddNumber("Rotate", 0);
    page->AddDictionary("Resources");
    parent.Owner()->MakeIndirect(page);
    return page;
}

void AdjustPageCounts(TPDFDictionary* node, int delta) {
    for (VisitedSet<> visited; node != nullptr && visited.Enter(node); node = node->Get<TPDFDictionary>("Parent")) {
        if (const auto count = NumberOf(node->GetRaw("Count"))) node->AddNumber("Count", std::max(*count + delta, 0.0));
    }
}

TPDFIndRef* ReferenceTo(const TPDFObject* object) {
    if (object == nullptr || !object->IsIndirect()) return nullptr;
    return object->Owner()->NewIndirectRef(object->IndObjNum(), object->IndGenNum());
}

TPDFIndRef* EnsureIndirect(TPDFObject& object) {
    return object.IsIndirect() ? ReferenceTo(&object) : object.Owner()->MakeIndirect(&object);
}

}  // namespace quorio::pdf
