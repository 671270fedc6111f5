// How the selected page is shown. Without a selected page the setters give false. Nothing here throws.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFPageTree;

/// The clockwise turn in degrees, the page's own or inherited, as it stands in the file.
int PageRotation(TPDFPageTree& pages);
/// False unless `rotation` is a multiple of 90.
bool RotatePage(TPDFPageTree& pages, int rotation);

/// Opening the page runs a command of the viewer. The page's other actions end.
bool SetPageActionMenu(TPDFPageTree& pages, std::string_view menuItem);

/// The order in which the tab key visits annotations: "R" by rows, "C" by columns, "S" by structure; empty when unset.
std::string GetTabOrderMode(TPDFPageTree& pages);
/// False too when the page's entry is something other than a name.
bool SetTabOrderMode(TPDFPageTree& pages, std::string_view mode);

}  // namespace quorio::pdf
