// Questions about what pages use, answered as text whose lines end in CR LF, and the removal of private data. Nothing
// here throws.

#pragma once

#include <string>

namespace quorio::pdf {

class TPDFDocument;
class TPDFPageTree;

/// A line for each colour space among the selected page's resources, its images and its forms:
///
///     Resource,"CS2",Separation,"Spot",DeviceCMYK,0,1,0,0
///     XObject,"Im1",Image,,"DeviceGray",-1,-1,-1,-1
///
/// The last four fields are the colour of the full tint, or -1 where that is not known. A page without resources gets
/// an empty /Resources, as `Resources` (resources.h) gives it.
std::string FindColorSpaces(TPDFPageTree& pages);

/// The categories, such as "Font", in the pages' own resources; each once, whatever its case.
std::string GetResourceList(TPDFDocument& document);

/// Takes out what other programs have kept with the selected page for themselves, and empties its streams, also
/// those that other pages share. False unless the page holds a /PieceInfo dictionary directly.
bool RemovePieceInfo(TPDFPageTree& pages);

}  // namespace quorio::pdf
