// Separates the text of a page from its graphics, so that something can be drawn between the two.
//
// Both halves keep every operator that changes the graphics state or the clip, so each looks as it did in the whole.
// A form is not entered: it stays with the graphics, whatever it holds.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/pages/page_tree.h"

namespace quorio::pdf {

struct SplitContent {
    std::string Graphics;
    std::string Text;
};

SplitContent SplitContentText(std::string_view content);

/// Leaves the selected page with two compressed layers: the graphics, and on top of them the text; the layers that it
/// had are emptied, also where other pages share them (shared_layers.h). Throws as CombineLayers does (page_tree.h).
void SplitPageText(TPDFPageTree& pages);

/// Whether the current layer is one of our own.
inline bool VavezUZOLayer(const TPDFPageTree& pages) {
    return IsOwnLayer(pages.CurrentLayer());
}

}  // namespace quorio::pdf
