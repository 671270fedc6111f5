// Finds pages in the tree of /Pages nodes (ISO 32000-1, 7.7.3), by number and by object.
//
// Each node says how many pages lie beneath it, so a lookup descends along one path and parses only the kids before
// it; in a flat tree it parses just the page. What it has counted on the way is kept, which makes a pass over all
// pages linear. A kid that refers to nothing is replaced by a blank page, so that the pages after it keep their
// numbers.
//
// An index keeps its root and what it has counted of the /Kids arrays, all of the document's store; after a change to
// /Kids or /Count its owner starts a new one (TPDFPageTree::ForgetPages). Nothing here throws.

#pragma once

#include <unordered_map>
#include <vector>

#include "pdf/objects/structure.h"

namespace quorio::pdf {

/// Where a page hangs in the tree. All null for a page that was not found.
struct PageSlot {
    TPDFDictionary* Page = nullptr;
    /// The node that holds the page, its /Kids, and the page's index there, from 0.
    TPDFDictionary* Parent = nullptr;
    TPDFArray* Kids = nullptr;
    int Index = 0;

    /// The item of /Kids itself; null when that is no reference.
    TPDFIndRef* Reference() const { return Kids != nullptr ? As<TPDFIndRef>(Kids->GetItem(Index)) : nullptr; }
};

class PageIndex {
public:
    explicit PageIndex(TPDFDictionary* root = nullptr) : FRoot(root) {}

    TPDFDictionary* Root() const { return FRoot; }
    /// What the root claims; a damaged tree may hold fewer.
    int PageCount() const;
    /// Sets the root's /Count to what its kids hold.
    void Recount();
    /// Sets the root's /Count to the number of its pages when it is none, or claims more than `maxPages`: every page
    /// is an object, and the low bits of a damaged count would pass for a count.
    void MendCount(int maxPages);
    PageSlot Find(int pageNumber);
    /// The first page that is the object `id`, or 0.
    int NumberOf(TPDFObjectId id);

private:
    PageSlot FindInFlatTree(int pageNumber) const;
    const std::vector<int64_t>& CountKids(TPDFDictionary& node, TPDFArray& kids, int64_t pagesWanted);

    TPDFDictionary* FRoot;
    /// For the leading items of a /Kids array, the number of pages up to and including each.
    std::unordered_map<const TPDFArray*, std::vector<int64_t>> FRunningCounts;
    /// The first FNumberedPages pages by object number.
    std::unordered_map<int, int> FNumbers;
    int FNumberedPages = 0;
};

/// US Letter, the size of a page that has none.
inline constexpr double kDefaultPageWidth = 612;
inline constexpr double kDefaultPageHeight = 792;

/// Gives the page a /MediaBox and a /CropBox of that size, from the origin.
void SetPageBoxes(TPDFDictionary& page, double width, double height);

/// A page of that size, not rotated and with empty resources, as a new indirect object. The caller adds it to the
/// /Kids of `parent`.
TPDFDictionary* NewPageObject(TPDFDictionary& parent, double width, double height);

/// Adds `delta` to the /Count of the node and of all its ancestors that have one; no count falls below 0.
void AdjustPageCounts(TPDFDictionary* node, int delta);

/// A new reference to an indirect object; null for any other.
TPDFIndRef* ReferenceTo(const TPDFObject* object);
/// A reference to the object, which becomes an indirect one unless it is already.
TPDFIndRef* EnsureIndirect(TPDFObject& object);

}  // namespace quorio::pdf
