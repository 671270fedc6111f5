// What the selected page says of itself beside its content (ISO 32000, 7.7.3.3): its boxes, its unit of length, its
// viewports, thumbnail, transparency group and map projections.
//
// The boxes are "MediaBox", "CropBox", "BleedBox", "TrimBox" and "ArtBox". Indexes count from 0. Without a selected
// page the readers answer as for a page that has no entries, and the writers do nothing. What is given belongs to the
// document's store. Nothing here throws but the reading back of an object that was recoded into the data store, which
// passes on its file's failure (object_table.h).

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/pages/page_tree.h"
#include "pdf/document/painter/painter.h"
#include "pdf/objects/rectangle.h"

namespace quorio::pdf {

/// The numbers are those that callers get.
enum class BoxPresence { None, Own, Inherited };

/// `Own` for an array in the page's own entry, directly or by reference. `Inherited` only for an array that a node
/// above the page refers to: one written out in that node answers `None`, although the readers below still take it
/// as the page's box. Any other value of the entry is no box, and hides what the nodes above hold.
BoxPresence HasPageBox(TPDFPageTree& pages, std::string_view boxName);
/// A missing box gives way to the crop box, and that to the media box; 0 for one that is no rectangle.
double PageBoxProperties(TPDFPageTree& pages, std::string_view boxName, TPDFDimension dimension);
/// Gives the page a box of its own, so that others which shared the old one keep it.
void SetPageBoxProperties(TPDFPageTree& pages, std::string_view boxName, const PageBox& box);
inline void SetCropBox(TPDFPageTree& pages, const PageBox& box) {
    SetPageBoxProperties(pages, "CropBox", box);
}
/// False when the page has no such box of its own.
bool RemovePageBox(TPDFPageTree& pages, std::string_view boxName);

/// The length of one unit of the page in points.
double UserUnit(TPDFPageTree& pages);
void SetUserUnit(TPDFPageTree& pages, double userUnit);

int GetViewPortCount(TPDFPageTree& pages);
TPDFDictionary* GetViewPort(TPDFPageTree& pages, int index);

void SetThumb(TPDFPageTree& pages, TPDFIndRef* image);

struct PageGroup {
    std::string_view ColorSpace = "DeviceRGB";
    bool Isolated = false;
    bool Knockout = false;
};

void SetPageTransparencyGroup(TPDFPageTree& pages, const PageGroup& group);

/// The geospatial dictionaries, in PDF syntax. Adding is refused for a text that spells no dictionary.
bool AddLGIDict(TPDFPageTree& pages, std::string_view dictContent);
bool DeleteLGIDict(TPDFPageTree& pages, int index);
std::string GetLGIDictContent(TPDFPageTree& pages, int index);
int GetLGIDictCount(TPDFPageTree& pages);

}  // namespace quorio::pdf
