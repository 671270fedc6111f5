/*
 * Edits the /Annots array of the selected page and builds the dictionaries and forms that go with
 * it. A maker of annotations starts with NewAnnotation, adds its own entries, may attach a look
 * through NewAppearanceForm and SetAppearance, and ends with InsertAnnotation. The objects start
 * out direct; SetAppearance and InsertAnnotation make them indirect when they refer to them.
 */
#include "pdf/document/pages/annotations.h"

#include "pdf/document/pages/resources.h"

namespace quorio::pdf {
namespace {

// A missing /Type is accepted, since the standard makes it optional; a wrong one is not. Entries
// that do not lead to a dictionary through a reference count as unbroken and stay.
bool IsBrokenAnnotation(TPDFObject* item) {
    const auto* annotation = ResolveAs<TPDFDictionary>(As<TPDFIndRef>(item));
    if (annotation == nullptr) return false;
    const std::string_view type = annotation->NameValue("Type");
    return (!type.empty() && type != "Annot") || annotation->Get<TPDFArray>("Rect") == nullptr;
}

}  // namespace

bool DeleteAnnotation(TPDFPageTree& pages, int index) {
    auto* annotations = Find<TPDFArray>(pages.ThisPage(), "Annots");
    if (annotations == nullptr || index < 0 || index >= annotations->Count()) return false;
    // The last annotation takes the whole key with it, so no empty array stays behind.
    if (annotations->Count() == 1) {
        pages.ThisPage()->DeleteEntryByKeyName("Annots");
    } else {
        annotations->Delete(index);
    }
    return true;
}

bool CheckPageAnnots(TPDFPageTree& pages) {
    if (auto* annotations = Find<TPDFArray>(pages.ThisPage(), "Annots")) {
        // Runs backwards, because a deletion shifts the later items down and a forward loop would
        // skip the next one.
        for (int i = annotations->Count() - 1; i >= 0; --i) {
            if (IsBrokenAnnotation(annotations->GetItem(i))) annotations->Delete(i);
        }
    }
    return false;
}

TPDFDictionary* NewAnnotation(TPDFStructure& store, std::string_view subtype, const PageBox& box, FirstCorner corner) {
    const bool upwards = corner == FirstCorner::LowerLeft;
    TPDFDictionary* annotation = store.NewDictionary("Annot", subtype);
    annotation->AddNumbers(
        "Rect", {box.Left, upwards ? box.Bottom() : box.Top, box.Left + box.Width, upwards ? box.Top : box.Bottom()});
    return annotation;
}

TPDFIndRef* InsertAnnotation(TPDFPageTree& pages, TPDFDictionary& annotation) {
    pages.ThisPage()->EnsureArray("Annots")->Add(EnsureIndirect(annotation));
    return ReferenceTo(&annotation);
}

TPDFStream* NewAppearanceForm(TPDFStructure& store, std::string content, double width, double height,
                              FormStorage storage) {
    // Empty content is stored plain even when compression is asked for.
    const bool compress = storage == FormStorage::Compressed && !content.empty();
    TPDFStream* form = store.NewStream(std::move(content), compress);
    form->Dictionary()->AddName("Type", "XObject");
    form->Dictionary()->AddName("Subtype", "Form");
    form->Dictionary()->AddNumbers("BBox", {0, 0, width, height});
    return form;
}

void SetAppearance(TPDFDictionary& annotation, TPDFStream& form) {
    annotation.AddDictionary("AP")->Add("N", EnsureIndirect(form));
}

void AddFormResource(TPDFStream& form, std::string_view category, std::string_view name, TPDFIndRef* object) {
    UseResource(form.Dictionary()->EnsureDictionary("Resources"), category, name, object);
}

}  // namespace quorio::pdf
