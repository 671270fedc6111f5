// Bringing pages of another document into this one.
//
// Objects are known by number, so each one that crosses over gets a new number, and every reference to it is
// rewritten. Merge takes all objects and shifts their numbers by one offset. CopyPagesFromDoc takes only what the
// chosen pages lead to. Either way the copies are plain, whatever the source's encryption, they do not depend on the
// source afterwards, and the fields of its interactive form join the target's.
//
// Both change the source as well: its features bring its objects up to date first (TPDFDocument::PrepareForSave),
// and they pass on what that throws. They select pages, and throw as a selection does (pages/page_tree.h); nothing
// else throws.

#pragma once

#include <string_view>

namespace quorio::pdf {

class TPDFDocument;

/// Appends all pages of `next`, on which FixPageResources is run first. Its outlines and other catalogue entries do
/// not become the target's. False, and nothing changes, when either document has no page tree. False as well when the
/// catalogue of `next` names no page tree, although its pages are open, as after the catalogue was replaced; the
/// target then holds copies of all its objects, which no page shows, and its form's fields join the target's.
bool Merge(TPDFDocument& target, TPDFDocument& next);

struct PageCopyOptions {
    bool SortList = false;
    bool AllowDuplicates = false;
};

/// Puts copies of the pages that a text such as "1,3-5" names IN PLACE OF THE TARGET'S LAST PAGE, so add a blank one
/// first. Selects the first copy. A reference to a page that is left behind becomes null. False, and nothing changes,
/// when the text names no page.
bool CopyPagesFromDoc(TPDFDocument& target, TPDFDocument& source, std::string_view pageRanges,
                      const PageCopyOptions& options = {});

/// Selects every page in turn and gives it its own copy of what it inherits.
void FixPageResources(TPDFDocument& document);

}  // namespace quorio::pdf
