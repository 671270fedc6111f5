// The resources that colours, patterns, images and optional content need on the selected page, entered by the rule of
// UseResource (resources.h). Without a selected page nothing happens; a page without resources of its own has them
// entered into those that it inherits. Nothing here throws.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFImage;
class TPDFIndRef;
class TPDFPageTree;

void UseColorSpace(TPDFPageTree& pages, std::string_view name, TPDFIndRef* colorSpace);
void UsePattern(TPDFPageTree& pages, std::string_view name, TPDFIndRef* pattern);
void UseShading(TPDFPageTree& pages, std::string_view name, TPDFIndRef* shading);
void UseImage(TPDFPageTree& pages, const TPDFImage& image);
/// Gives the name under which the group is listed, the same on every page; empty without a page.
std::string UseOCG(TPDFPageTree& pages, TPDFIndRef* group);

/// Puts `newImage` in the place of the first use of `original` on the page or in its forms, and gives it that
/// resource name, which it keeps (`TPDFImage::SetName`). A form that is changed so changes for every page that shows
/// it. False when the page does not use the original.
bool ReplaceImage(TPDFPageTree& pages, const TPDFImage& original, TPDFImage& newImage);

}  // namespace quorio::pdf
