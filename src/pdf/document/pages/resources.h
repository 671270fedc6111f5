// Content names the fonts, images and graphics states that it uses, and the page's /Resources say which object each
// name stands for. These functions enter them for the selected page, and do nothing when none is selected.
//
// Resources that the page inherits are changed where they stand, for every page that shares them; CloneResources
// (page_editing.h) gives a page its own first. The dictionaries given belong to the document's store. Nothing here
// throws.

#pragma once

#include <string_view>

namespace quorio::pdf {

class TPDFDictionary;
class TPDFIndRef;
class TPDFPageTree;

/// The page's own resources, else those it inherits, else new ones of its own, which replace a /Resources that is no
/// dictionary. Null without a page.
TPDFDictionary* Resources(TPDFPageTree& pages);

/// Makes `name` stand for `object` in a category such as "Font". A reference to another object gives way; a value
/// that is no reference stays. Null for either pointer does nothing.
void UseResource(TPDFDictionary* resources, std::string_view category, std::string_view name, TPDFIndRef* object);

void UseFont(TPDFPageTree& pages, std::string_view name, TPDFIndRef* font);
/// For images and forms alike.
void UseXObject(TPDFPageTree& pages, std::string_view name, TPDFIndRef* xObject);
/// Enters the state into `resources` when they are given, else into the page's.
void UseGS(TPDFPageTree& pages, std::string_view name, TPDFIndRef* state, TPDFDictionary* resources = nullptr);

/// Lists a form field among the page's annotations, once.
void UseField(TPDFPageTree& pages, TPDFIndRef* field);
/// Takes a field and its /Kids out of the annotations of the selected page, or of the one referred to.
void ReleaseField(TPDFPageTree& pages, TPDFIndRef* field);
void ReleaseFieldFromPage(TPDFIndRef* field, TPDFIndRef* pageRef);

}  // namespace quorio::pdf
