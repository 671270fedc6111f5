#include "pdf/document/pages/shared_layers.h"

#include "base/walk_guard.h"
#include "pdf/document/document.h"
#include "pdf/document/object_text.h"
#include "pdf/document/pages/page_walk.h"

namespace quorio::pdf {
namespace {

/// A page that the tree lists twice is still one page.
std::vector<TPDFDictionary*> DistinctPages(TPDFDocument& document) {
    std::vector<TPDFDictionary*> pages;
    VisitedSet seen;
    for (const PageSlot& slot : AllPageSlots(document.PagesDict())) {
        if (seen.Enter(slot.Page)) pages.push_back(slot.Page);
    }
    return pages;
}

/// As they stand, which as a rule is as references.
std::vector<TPDFObject*> ContentItems(const TPDFDictionary& page) {
    const auto* array = page.Get<TPDFArray>("Contents");
    return array != nullptr ? array->Items() : std::vector{page.GetRaw("Contents")};
}

/// Data that we cannot decode is copied with its filters.
TPDFObject* CopyOfLayer(TPDFStructure& store, const TPDFStream& layer) {
    return layer.DecodesFully() ? store.NewStream(layer.GetDecodedStream(), true) : CopyObject(store, layer);
}

}  // namespace

LayerUses CountLayerUses(TPDFDocument& document) {
    LayerUses uses;
    for (const TPDFDictionary* page : DistinctPages(document)) {
        for (TPDFObject* item : ContentItems(*page)) {
            if (const auto* layer = ResolveAs<TPDFStream>(item)) ++uses[layer];
        }
    }
    return uses;
}

bool RemoveSharedLayers(TPDFDocument& document) {
    TPDFStructure& store = document.Structure();
    const LayerUses uses = CountLayerUses(document);
    bool anyShared = false;
    for (TPDFDictionary* page : DistinctPages(document)) {
        std::vector<TPDFObject*> items = ContentItems(*page);
        bool sharesLayer = false;
        for (TPDFObject*& item : items) {
            const auto* layer = ResolveAs<TPDFStream>(item);
            if (layer == nullptr || uses.at(layer) == 1) continue;
            item = store.MakeIndirect(CopyOfLayer(store, *layer));
            sharesLayer = anyShared = true;
        }
        // A new array, since the old one may be shared as well.
        if (sharesLayer)
            page->Add("Contents", page->Get<TPDFArray>("Contents") ? store.NewArray(items) : items.front());
    }
    if (anyShared) document.PageTree().SetPage(document.PageTree().Page());
    return anyShared;
}

}  // namespace quorio::pdf
