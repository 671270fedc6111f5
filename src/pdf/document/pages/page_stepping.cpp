#include "pdf/document/pages/page_stepping.h"

#include "base/walk_guard.h"
#include "pdf/document/document.h"

namespace quorio::pdf {
namespace {

/// Where the node's /Parent first lists it; no place at all when it does not.
PageSlot PlaceOf(TPDFDictionary* node) {
    auto* parent = Find<TPDFDictionary>(node, "Parent");
    auto* kids = Find<TPDFArray>(parent, "Kids");
    if (kids == nullptr || !node->IsIndirect()) return {};
    for (int i = 0; i < kids->Count(); ++i) {
        const auto* kid = As<TPDFIndRef>(kids->GetItem(i));
        if (kid != nullptr && kid->ObjNum == node->IndObjNum()) return {node, parent, kids, i};
    }
    return {};
}

/// Null for a kid that has its proper place elsewhere: it is listed twice, and going on from it might lead back.
TPDFDictionary* KidAt(TPDFDictionary* parent, int index) {
    const auto* kids = Find<TPDFArray>(parent, "Kids");
    if (kids == nullptr || !Is<TPDFIndRef>(kids->GetItem(index))) return nullptr;
    auto* kid = kids->Get<TPDFDictionary>(index);
    const PageSlot place = PlaceOf(kid);
    return place.Page == nullptr || (place.Parent == parent && place.Index == index) ? kid : nullptr;
}

/// The node itself if it is a page, else the first beneath it.
TPDFDictionary* Descend(TPDFDictionary* node, VisitedSet<> visited) {
    for (; node != nullptr && visited.Enter(node); node = KidAt(node, 0)) {
        if (node->NameValue("Type") == "Page") return node;
    }
    return nullptr;
}

}  // namespace

TPDFDictionary* FirstPage(TPDFDocument& document) {
    return FirstPageFrom(document.PagesDict());
}

TPDFDictionary* FirstPageFrom(TPDFDictionary* start) {
    return Descend(KidAt(start, 0), {});
}

TPDFDictionary* NextPage(TPDFDictionary* start) {
    VisitedSet ancestors;
    std::vector<PageSlot> path;
    for (TPDFDictionary* node = start; node != nullptr && ancestors.Enter(node); node = path.back().Parent) {
        path.push_back(PlaceOf(node));
    }
    for (const PageSlot& place : path) {
        if (place.Kids == nullptr || place.Index + 1 == place.Kids->Count()) continue;
        TPDFDictionary* next = KidAt(place.Parent, place.Index + 1);
        const std::string_view type = NameOf(Find(next, "Type"));
        return type == "Page" || type == "Pages" ? Descend(next, std::move(ancestors)) : nullptr;
    }
    return nullptr;
}

}  // namespace quorio::pdf
