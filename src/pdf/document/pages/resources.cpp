/*
 * Enters objects by name into the selected page's resources, and lists or removes form fields
 * among a page's annotations. The functions for fonts, XObjects and graphics states find the
 * dictionary through Resources and leave the entry to UseResource, which settles clashes over a
 * name. Both release functions share RemoveWidgets and differ only in how the page is given.
 */
#include "pdf/document/pages/resources.h"

#include "pdf/document/pages/page_tree.h"

namespace quorio::pdf {
namespace {

void RemoveWidgets(TPDFObject* page, TPDFIndRef* field) {
    auto* annots = Find<TPDFArray>(page, "Annots");
    if (annots == nullptr || field == nullptr) return;
    annots->DeleteObj(field, true);
    const auto* kids = Find<TPDFArray>(field, "Kids");
    // A copy, since a damaged file may use one array for both.
    const std::vector<TPDFObject*> widgets = kids != nullptr ? kids->Items() : std::vector<TPDFObject*>();
    for (TPDFObject* widget : widgets) {
        // Only references are looked for; a kid that stands directly in /Kids is passed over.
        if (Is<TPDFIndRef>(widget)) annots->DeleteObj(widget, true);
    }
}

}  // namespace

TPDFDictionary* Resources(TPDFPageTree& pages) {
    TPDFDictionary* page = pages.ThisPage();
    if (page == nullptr) return nullptr;
    TPDFObject* resources = FindInherited(page, "Resources");
    // The page's /Parent may be missing or wrong; the node that lists the page is known all the same.
    if (resources == nullptr) resources = FindInherited(pages.FindPageSlot(pages.Page()).Parent, "Resources");
    return Is<TPDFDictionary>(resources) ? As<TPDFDictionary>(resources) : page->AddDictionary("Resources");
}

void UseResource(TPDFDictionary* resources, std::string_view category, std::string_view name, TPDFIndRef* object) {
    if (resources == nullptr || object == nullptr) return;
    TPDFDictionary* entries = resources->EnsureDictionary(category);
    if (const TPDFObject* present = entries->GetRaw(name)) {
        // A direct value gives null here and so stays. The targets are compared, so two separate
        // references to one object count as the same.
        const auto* reference = As<TPDFIndRef>(present);
        if (reference == nullptr || reference->Target() == object->Target()) return;
        entries->DeleteEntryByKeyName(name);
    }
    entries->AddReference(name, object->ObjNum, object->GenNum);
}

void UseFont(TPDFPageTree& pages, std::string_view name, TPDFIndRef* font) {
    UseResource(Resources(pages), "Font", name, font);
}

void UseXObject(TPDFPageTree& pages, std::string_view name, TPDFIndRef* xObject) {
    UseResource(Resources(pages), "XObject", name, xObject);
}

void UseGS(TPDFPageTree& pages, std::string_view name, TPDFIndRef* state, TPDFDictionary* resources) {
    // Resources(pages) may add a dictionary to the page, so it is called only when no resources
    // are given.
    UseResource(resources != nullptr ? resources : Resources(pages), "ExtGState", name, state);
}

void UseField(TPDFPageTree& pages, TPDFIndRef* field) {
    if (pages.ThisPage() == nullptr || field == nullptr) return;
    TPDFArray* annots = pages.ThisPage()->EnsureArray("Annots");
    // A negative index means that the field is not listed yet, so a repeated call adds nothing.
    if (annots->ItemIndexMatch(field) < 0) annots->AddReference(field->ObjNum, field->GenNum);
}

void ReleaseField(TPDFPageTree& pages, TPDFIndRef* field) {
    RemoveWidgets(pages.ThisPage(), field);
}

void ReleaseFieldFromPage(TPDFIndRef* field, TPDFIndRef* pageRef) {
    RemoveWidgets(pageRef, field);
}

}  // namespace quorio::pdf
