/*
 * Copies, deletes, hides and moves pages, gives a page its own copies of inherited attributes, and
 * rebuilds the page tree in even levels. Page numbers are first turned into slots, each a page
 * with its node and its index there, and the edits work on those. A page that changes its node
 * goes through SetParent, which writes down what it inherited so that it looks the same. Deleted
 * pages stay as objects but lose the streams that nothing else uses. After a change to the tree
 * the cached pages must be dropped with ForgetPages, or the tree opened anew.
 */
#include "pdf/document/pages/page_editing.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>

#include "base/walk_guard.h"
#include "pdf/document/document.h"
#include "pdf/document/object_text.h"
#include "pdf/document/pages/page_walk.h"

namespace quorio::pdf {
namespace {

constexpr std::array<std::string_view, 3> kPrintBoxes{"BleedBox", "TrimBox", "ArtBox"};
constexpr std::array<std::string_view, 6> kResourceCategories{"Font",      "XObject", "Properties",
                                                              "ExtGState", "Shading", "ColorSpace"};
constexpr size_t kBalancedNodeSize = 10;

/// Writes what holds for a page that neither has nor inherits the attribute.
void SetDefault(TPDFDictionary& page, std::string_view key) {
    if (key == "Rotate") {
        page.AddNumber(key, 0);
    } else if (key == "MediaBox") {
        page.AddNumbers(key, {0, 0, kDefaultPageWidth, kDefaultPageHeight});
    } else if (key != "Resources") {
        // Guarantees a holder for the next line. A page without any MediaBox gets the default one
        // first, and the other box then takes the same value.
        if (!FindInherited(&page, "MediaBox")) SetDefault(page, "MediaBox");
        page.Add(key, FindInheritedHolder(&page, "MediaBox")->GetRaw("MediaBox"));
    }
}

/// Makes `parent` the page's /Parent without changing what the page looks like.
void SetParent(TPDFDictionary& page, TPDFDictionary& parent) {
    // All lookups go through the old /Parent, so it may be replaced only after this loop.
    for (const std::string_view key : kInheritablePageKeys) {
        const TPDFDictionary* holder = FindInheritedHolder(&page, key);
        if (holder == nullptr) {
            // The page had no value but would now pick one up: under a node with /Rotate 90 it
            // gets /Rotate 0 of its own.
            if (FindInherited(&parent, key)) SetDefault(page, key);
        } else if (holder != &page) {
            // The value came from an old ancestor that may be out of reach from now on. The raw
            // value is taken, so a reference stays a reference and the object remains shared.
            page.Add(key, holder->GetRaw(key));
        }
    }
    if (TPDFIndRef* parentRef = ReferenceTo(&parent)) page.Add("Parent", parentRef);
}

/// Takes a page out of its node. Nodes that this leaves empty go too, since many readers stumble over them.
void Unhook(const PageSlot& slot) {
    slot.Kids->Delete(slot.Index);
    AdjustPageCounts(slot.Parent, -1);
    TPDFDictionary* node = slot.Parent;
    // Climbs as long as the node at hand is empty. Removing such a node leaves the page counts
    // alone, since it held no pages. The root has no node above it, so the search for its index
    // fails and it stays, even when empty.
    for (TPDFArray* kids = slot.Kids; kids->Count() == 0;) {
        auto* above = node->Get<TPDFDictionary>("Parent");
        kids = Find<TPDFArray>(above, "Kids");
        const int index = kids != nullptr && node->IsIndirect() ? kids->ItemIndexMatch(ReferenceTo(node)) : -1;
        if (index < 0) return;
        kids->Delete(index);
        node = above;
    }
}

/// The pages of a run, as far as they exist.
std::vector<PageSlot> SlotsOfRun(TPDFPageTree& pages, int startPage, int64_t pageCount) {
    std::vector<PageSlot> slots;
    // Worked out in 64 bits, so a huge count cannot overflow. A start below 1 uses up part of the
    // count: from -1 with 4 pages the run ends at 2 and gives pages 1 and 2.
    const int64_t lastPage = std::min<int64_t>(startPage + pageCount - 1, pages.PageCount());
    for (int64_t number = std::max(startPage, 1); number <= lastPage; ++number) {
        const PageSlot slot = pages.FindPageSlot(static_cast<int>(number));
        if (slot.Page == nullptr) break;
        slots.push_back(slot);
    }
    return slots;
}

// The clone goes to the end of the root node, wherever its source hangs. It refers to the same
// content and resource objects as the source.
void AppendClone(TPDFPageTree& pages, const TPDFDictionary& source) {
    TPDFStructure& store = pages.Structure();
    auto* copy = As<TPDFDictionary>(CopyObject(store, source));
    if (copy == nullptr) return;
    if (auto* own = As<TPDFArray>(copy->GetRaw("Contents"))) {
        while (own->Count() > 1) own->Delete(own->Count() - 1);
    } else if (const auto* shared = copy->Get<TPDFArray>("Contents")) {
        // An indirect array would be common to both pages. With a new array over the same streams,
        // a layer added to the clone does not show up on the source.
        copy->Add("Contents", store.NewArray(shared->Items()));
    }
    // The copy still has its source's /Parent here, which is how SetParent finds the inherited
    // values.
    SetParent(*copy, *pages.PagesDict());
    pages.KidsArray()->Add(store.MakeIndirect(copy));
    AdjustPageCounts(pages.PagesDict(), 1);
}

/// Adds to `found` everything that the pending objects lead to, except by way of what it holds already.
void CollectReachable(std::vector<TPDFObject*> pending, VisitedSet<>& found) {
    // An explicit stack instead of recursion, so that deep nesting cannot exhaust the call stack.
    // An object is followed only on its first visit, which also ends cycles.
    while (!pending.empty()) {
        TPDFObject* object = Resolve(pending.back());
        pending.pop_back();
        if (const auto* array = As<TPDFArray>(object); array && found.Enter(object)) {
            pending.insert(pending.end(), array->Items().begin(), array->Items().end());
        } else if (const auto* dictionary = DictionaryOf(object); dictionary && found.Enter(object)) {
            for (const TPDFEntry& entry : dictionary->Entries()) pending.push_back(entry.Value);
        }
    }
}

/// What the catalogue and the other pages use. A link to a page is no use of that page's content.
VisitedSet<> ObjectsInUseWithout(TPDFPageTree& pages, const std::vector<PageSlot>& leaving) {
    VisitedSet inUse;
    // Entering the root beforehand keeps the walk from the catalogue out of the page tree, through
    // which it would reach the leaving pages too.
    inUse.Enter(pages.PagesDict());
    // Places are compared rather than pages, because one page object may hang in the tree twice.
    // If only one of its places goes, the other still counts as a user.
    std::set<std::pair<const TPDFArray*, int>> leavingPlaces;
    for (const PageSlot& slot : leaving) leavingPlaces.emplace(slot.Kids, slot.Index);

    std::vector<TPDFObject*> users{pages.Document().RootDict()};
    for (const PageSlot& slot : AllPageSlots(pages.PagesDict())) {
        // Done for leaving pages as well: a bookmark or link that points to one then stops at the
        // page and does not mark its content as used.
        inUse.Enter(slot.Page);
        if (leavingPlaces.contains({slot.Kids, slot.Index})) continue;
        // /Parent is skipped below, so resources that a staying page inherits have to be added
        // here.
        users.push_back(FindInherited(slot.Page, "Resources"));
        for (const TPDFEntry& entry : slot.Page->Entries()) {
            if (entry.Key->Name() != "Parent") users.push_back(entry.Value);
        }
    }
    CollectReachable(std::move(users), inUse);
    return inUse;
}

void BlankResources(TPDFDictionary& page, const VisitedSet<>& inUse) {
    for (const std::string_view categoryKey : kResourceCategories) {
        const auto* category = Find<TPDFDictionary>(FindInherited(&page, "Resources"), categoryKey);
        if (category == nullptr || inUse.Contains(category)) continue;
        for (const TPDFEntry& entry : category->Entries()) {
            auto* stream = ResolveAs<TPDFStream>(entry.Value);
            // Only entries that are streams themselves are overwritten; a font, being a
            // dictionary, stays. The object keeps its number, so references to it remain valid.
            if (stream != nullptr && !inUse.Contains(stream)) stream->SetTo("123", false);
        }
    }
}

void BlankContent(TPDFDictionary& page, const VisitedSet<>& inUse) {
    auto* layers = page.Get<TPDFArray>("Contents");
    // /Contents may be one stream or an array of them; a single one is handled as a list of one.
    for (TPDFObject* layer : layers != nullptr ? layers->Items() : std::vector{page.Get("Contents")}) {
        auto* stream = ResolveAs<TPDFStream>(layer);
        if (stream != nullptr && !inUse.Contains(stream)) stream->SetTo({}, false);
    }
}

/// A new node over some pages, or over some nodes of the level below.
TPDFDictionary* NewNode(TPDFStructure& store, std::span<TPDFDictionary* const> kids) {
    TPDFDictionary* node = store.NewDictionary("Pages");
    // Must come before SetParent, which sets /Parent only if the node can be referred to.
    store.MakeIndirect(node);
    TPDFArray* kidRefs = node->AddArray("Kids");
    int pageCount = 0;
    for (TPDFDictionary* kid : kids) {
        kidRefs->Add(EnsureIndirect(*kid));
        SetParent(*kid, *node);
        // A node of the level below counts with all its pages, a page as one.
        pageCount += kid->DictType() == "Pages" ? kid->IntValue("Count") : 1;
    }
    node->AddNumber("Count", pageCount);
    return node;
}

}  // namespace

void ClonePages(TPDFPageTree& pages, int startPage, int endPage, int repeatCount) {
    const std::vector<PageSlot> run = SlotsOfRun(pages, startPage, int64_t{endPage} - startPage + 1);
    if (run.empty() || repeatCount < 1) return;
    const int oldCount = pages.PageCount();
    for (int round = 0; round < repeatCount; ++round) {
        // Cloning pages 2 to 3 twice in a document of 5 gives 6 to 9, in the order 2, 3, 2, 3. The
        // slots stay valid meanwhile, since clones are only added at the end.
        for (const PageSlot& slot : run) AppendClone(pages, *slot.Page);
    }
    pages.ForgetPages();
    for (int number = oldCount; number < pages.PageCount();) {
        pages.SetPage(++number);
        // A clone still refers to its source's content streams, so it gets a layer of its own for
        // whatever is drawn on it later.
        pages.NewLayer();
    }
    if (pages.PageCount() > oldCount) pages.SetPage(oldCount + 1);
}

void DeletePages(TPDFPageTree& pages, int startPage, int pageCount) {
    const std::vector<PageSlot> leaving = SlotsOfRun(pages, startPage, pageCount);
    // Has to be found out while the tree is whole, before the loop takes pages out.
    const VisitedSet inUse = ObjectsInUseWithout(pages, leaving);
    // From the back, so that the indexes of the remaining slots stay true.
    for (auto slot = leaving.rbegin(); slot != leaving.rend(); ++slot) {
        BlankResources(*slot->Page, inUse);
        BlankContent(*slot->Page, inUse);
        Unhook(*slot);
    }
    pages.ForgetPages();
}

void RemoveUnsharedResources(TPDFPageTree& pages, int startPage, int pageCount) {
    const std::vector<PageSlot> leaving = SlotsOfRun(pages, startPage, pageCount);
    // The pages stay in the tree and are only treated as if they were leaving, so that what they
    // alone use counts as unused. Their content streams are not touched.
    const VisitedSet inUse = ObjectsInUseWithout(pages, leaving);
    for (const PageSlot& slot : leaving) BlankResources(*slot.Page, inUse);
}

void HidePage(TPDFPageTree& pages) {
    const PageSlot slot = pages.FindPageSlot(pages.Page());
    if (slot.Page == nullptr) return;
    // Unlike DeletePages, this leaves the page's content and resources as they are.
    Unhook(slot);
    pages.ForgetPages();
}

void MovePage(TPDFPageTree& pages, int oldPosition, int newPosition) {
    PageSlot from = pages.FindPageSlot(oldPosition);
    if (from.Reference() == nullptr) return;
    newPosition = std::clamp(newPosition, 1, pages.PageCount());
    const PageSlot to = pages.FindPageSlot(newPosition);
    if (newPosition == oldPosition || to.Page == nullptr) return;

    // The page gets its new place before it loses the old one, so that it is never out of the tree.
    const int index = newPosition > oldPosition ? to.Index + 1 : to.Index;
    // Moving towards the end inserts after the target, moving to the front before it. With A B C D
    // in one node, 1 to 3 gives A B C A D for a moment, and then B C A D.
    SetParent(*from.Page, *to.Parent);
    to.Kids->Insert(index, from.Reference());
    AdjustPageCounts(to.Parent, 1);
    // An insertion at or before the old place in the same array shifts that place by one; without
    // this, Unhook would remove a neighbour. Moving 3 to 1 makes C A B C D, and the old C is now
    // at 3 instead of 2.
    if (to.Kids == from.Kids && index <= from.Index) ++from.Index;
    Unhook(from);
    pages.ForgetPages();
}

void CloneResources(TPDFPageTree& pages, bool allBoxes) {
    TPDFDictionary* page = pages.ThisPage();
    if (page == nullptr) return;
    std::vector<std::string_view> keys(kInheritablePageKeys.begin(), kInheritablePageKeys.end());
    if (allBoxes) keys.insert(keys.end(), kPrintBoxes.begin(), kPrintBoxes.end());
    for (const std::string_view key : keys) {
        const TPDFDictionary* holder = FindInheritedHolder(page, key);
        if (holder == nullptr) {
            SetDefault(*page, key);
        } else if (holder != page) {
            // Copies the value itself, where SetParent would pass on a reference, so that later
            // changes to this page do not reach the others that inherit it.
            page->Add(key, CopyObject(pages.Structure(), *holder->Get(key)));
        }
    }
}

TPDFObject* GetPageInheritedValue(TPDFDictionary* start, std::string_view key) {
    return FindInherited(start, key);
}

void BalancePageTree(TPDFPageTree& pages) {
    std::vector<TPDFDictionary*> level;
    for (const PageSlot& slot : AllPageSlots(pages.PagesDict())) level.push_back(slot.Page);
    if (level.empty()) return;
    // Runs at least once, so that even a single page gets a node above it. With 123 pages the
    // levels have 13 nodes, then 2, then 1; the thirteenth node holds the last 3 pages.
    do {
        std::vector<TPDFDictionary*> above;
        for (std::span rest(level); !rest.empty();) {
            const size_t size = std::min(rest.size(), kBalancedNodeSize);
            above.push_back(NewNode(pages.Structure(), rest.first(size)));
            rest = rest.subspan(size);
        }
        level = std::move(above);
    } while (level.size() > 1);
    pages.Document().RootDict()->Add("Pages", ReferenceTo(level.front()));
    // The order of the pages has not changed, so the same number selects the same page in the new
    // tree.
    pages.Open(level.front(), pages.Page());
}

}  // namespace quorio::pdf
