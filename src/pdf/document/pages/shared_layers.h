// Several pages may show one and the same content stream, as when a letterhead is stamped on each. Whoever edits such
// a layer on one page changes them all, unless RemoveSharedLayers has been called first. The counts are keyed by
// streams of the document's store.

#pragma once

#include <unordered_map>

namespace quorio::pdf {

class TPDFDocument;
class TPDFStream;

/// How often the pages name each of their content streams.
using LayerUses = std::unordered_map<const TPDFStream*, int>;
LayerUses CountLayerUses(TPDFDocument& document);

/// Gives every use of a shared content stream a compressed copy of its own, and selects the current page again.
/// False, and nothing changes, when none is shared. Throws `ELimitError` "A stream is too large when it is decoded"
/// for a layer that would decode to more than a stream may hold, and as a selection does (page_tree.h).
bool RemoveSharedLayers(TPDFDocument& document);

}  // namespace quorio::pdf
