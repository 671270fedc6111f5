// Changes to the order and number of a document's pages, which count from 1.
//
// A page may inherit its resources, its boxes and its rotation from the nodes above it, so one that comes to hang
// under another node first gets them as its own. Only ClonePages and BalancePageTree select a page; after the others
// the caller does. Those two throw as a selection does (page_tree.h); nothing else here throws. Whatever changes the
// tree drops what the page tree knows of page numbers.

#pragma once

#include <array>
#include <string_view>

namespace quorio::pdf {

class TPDFDictionary;
class TPDFObject;
class TPDFPageTree;

inline constexpr std::array<std::string_view, 4> kInheritablePageKeys{"Resources", "MediaBox", "CropBox", "Rotate"};

/// Appends `repeatCount` copies of a run of pages, each with a new layer, and selects the first. A copy shares the
/// objects that its page refers to; of a direct array of content streams it gets only the first.
void ClonePages(TPDFPageTree& pages, int startPage, int endPage, int repeatCount);

/// Takes pages out of the tree. Their objects stay in the file, so the streams that neither the catalogue nor another
/// page reaches are blanked: a layer is emptied, and a resource keeps only the filler "123".
void DeletePages(TPDFPageTree& pages, int startPage, int pageCount);
/// Blanks, as DeletePages does, the streams among the resources of those pages that the rest of the document does not
/// use.
void RemoveUnsharedResources(TPDFPageTree& pages, int startPage, int pageCount);
/// Takes the selected page out of the tree and leaves it as it is.
void HidePage(TPDFPageTree& pages);

/// A new position beyond either end means that end.
void MovePage(TPDFPageTree& pages, int oldPosition, int newPosition);

/// Gives the selected page its own copy of what it inherits, or the default. `allBoxes` includes the bleed, trim and
/// art boxes.
void CloneResources(TPDFPageTree& pages, bool allBoxes);
/// The value on the page or its nearest ancestor, or null.
TPDFObject* GetPageInheritedValue(TPDFDictionary* start, std::string_view key);

/// Hangs all pages into a new tree whose nodes have at most ten kids, so that a viewer finds any page quickly.
void BalancePageTree(TPDFPageTree& pages);

}  // namespace quorio::pdf
