// How the selected page is shown. Without a selected page the setters give false.

#pragma once

#include <string_view>

namespace quorio::pdf {

class TPDFPageTree;

/// The clockwise turn in degrees, the page's own or inherited, as it stands in the file.
int PageRotation(TPDFPageTree& pages);
/// False unless `rotation` is a multiple of 90.
bool RotatePage(TPDFPageTree& pages, int rotation);

/// Opening the page runs a command of the viewer. The page's other actions end.
bool SetPageActionMenu(TPDFPageTree& pages, std::string_view menuItem);

}  // namespace quorio::pdf
