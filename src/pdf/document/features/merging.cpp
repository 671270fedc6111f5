/*
 * Copies pages and what they lead to from one document into another, through an ObjectImporter
 * that knows the new number of each copied object. Merge brings over the objects and hangs the
 * source's page tree into the target's as one more branch; CopyPagesFromDoc fills new blank pages
 * from the chosen ones. In both, the form comes last, because a field joins the target's list only
 * if the importer has a number for it.
 */
#include "pdf/document/features/merging.h"

#include <algorithm>

#include "pdf/document/features/form.h"
#include "pdf/document/features/object_importer.h"
#include "pdf/document/pages/page_editing.h"
#include "pdf/document/pages/page_walk.h"
#include "pdf/objects/page_ranges.h"

namespace quorio::pdf {
namespace {

/// Lists those of the fields that have been imported. Both arrays may be one, when a document is added to itself.
void AppendFields(TPDFArray* list, const TPDFArray* fields, const ObjectImporter& importer) {
    if (list == nullptr || fields == nullptr) return;
    // Loops over a copy, since adding to the same array while walking it could invalidate the
    // iteration.
    for (TPDFObject* field : std::vector(fields->Items())) {
        const auto* reference = As<TPDFIndRef>(field);
        const int number = reference != nullptr ? importer.NewNumber(reference->ObjNum) : 0;
        if (number != 0) list->AddReference(number);
    }
}

void ImportForm(TPDFDocument& target, TPDFDocument& source, ObjectImporter& importer) {
    const std::optional<TPDFForm> theirs = AcroForm(source);
    if (!theirs) return;
    // Asked before NewAcroForm, which would add the missing form. A form that was there already
    // keeps its own NeedAppearances.
    const bool isNew = !HasFormData(target);
    TPDFForm ours = NewAcroForm(target);
    if (isNew) ours.SetNeedAppearances(theirs->NeedAppearances());
    AppendFields(ours.Fields(), theirs->Fields(), importer);
    AppendFields(ours.CalculationOrder(), theirs->CalculationOrder(), importer);

    if (const TPDFDictionary* fonts = theirs->GetFormFontDict()) {
        for (const TPDFEntry& font : fonts->Entries()) {
            ours.EnsureFormFontDict().Add(font.Key->Name(), importer.Import(font.Value));
        }
    }
    importer.Finish();
}

/// Whether the object only serves to store the others in their file.
bool IsFileStructure(TPDFDocument& document, TPDFObject* object) {
    const std::string_view type = Is<TPDFStream>(object) ? NameOf(Find(object, "Type")) : "";
    // The copies are plain and the target keeps its own cross-references, so none of these has a
    // use there.
    return type == "ObjStm" || type == "XRef" || object == document.Trailer()->Get("Encrypt");
}

/// Numbers that are free in the source stay free, so that all others are shifted alike.
void ImportAllObjects(TPDFDocument& target, TPDFDocument& source, ObjectImporter& importer) {
    const int offset = target.Objects().MaxObjNum();
    // Read before anything is added, so that a document merged with itself does not go on to copy
    // its copies.
    const int lastNumber = source.Objects().MaxObjNum();
    for (int number = 1; number <= lastNumber; ++number) {
        TPDFObject* object = source.Objects().Obj(number);
        if (object == nullptr || IsFileStructure(source, object)) continue;
        // When the target's highest number is 40, object 7 becomes 47; if 6 is free in the source,
        // 46 stays free.
        target.Objects().SkipNumbersBelow(offset + number);
        importer.Schedule(number);
    }
    importer.Finish();
}

/// `copy` is a new page of the default size, and keeps its place in the tree.
void ImportPage(TPDFDictionary& copy, TPDFDictionary& page, ObjectImporter& importer) {
    for (const TPDFEntry& entry : page.Entries()) {
        const std::string& key = entry.Key->Name();
        const bool isInheritable = std::count(kInheritablePageKeys.begin(), kInheritablePageKeys.end(), key) > 0;
        // The copy has a parent in its own tree. Inheritable keys wait for the loop below, which
        // also looks in the page's ancestors.
        if (key != "Parent" && !isInheritable) copy.Add(key, importer.Import(entry.Value));
    }
    for (const std::string_view key : kInheritablePageKeys) {
        const TPDFObject* value = FindInherited(&page, key);
        // A page without a CropBox shows its whole MediaBox, so the copy gets that as its CropBox.
        if (value == nullptr && key == "CropBox") value = FindInherited(&page, "MediaBox");
        if (value != nullptr) copy.Add(key, importer.Import(value));
    }
}

std::vector<TPDFDictionary*> ChoosePages(TPDFDocument& source, std::string_view ranges,
                                         const PageCopyOptions& options) {
    const PageRangeOptions parsing{.AllowDuplicates = options.AllowDuplicates, .SortList = options.SortList};
    std::vector<TPDFDictionary*> chosen;
    for (const int number : ParsePageRangeList(ranges, 1, source.PageCount(), parsing)) {
        if (TPDFDictionary* page = source.PageTree().GetPage(number)) chosen.push_back(page);
    }
    return chosen;
}

int CountPagesBeneath(TPDFDictionary* node) {
    return static_cast<int>(AllPageSlots(node).size());
}

}  // namespace

bool Merge(TPDFDocument& target, TPDFDocument& next) {
    TPDFPageTree& pages = target.PageTree();
    TPDFIndRef* parent = ReferenceTo(pages.PagesDict());
    if (parent == nullptr || pages.KidsArray() == nullptr || next.PageTree().KidsArray() == nullptr) return false;
    // Both steps can change the source's objects, so they come before the copying.
    next.PrepareForSave();
    FixPageResources(next);

    ObjectImporter importer(target, next);
    ImportAllObjects(target, next, importer);
    ImportForm(target, next, importer);

    TPDFObject* branch = importer.Import(next.RootDict()->GetRaw("Pages"));
    // A kid has to be a reference, so a page tree that stood directly in the catalogue gets a
    // number first.
    if (!Is<TPDFIndRef>(branch)) branch = target.NewObjRef(branch);
    TPDFDictionary* node = DictionaryOf(branch);
    if (node == nullptr) return false;
    // Counted anew, since a wrong /Count on either side would hide pages of the other.
    node->AddNumber("Count", CountPagesBeneath(node));
    node->Add("Parent", parent);
    pages.KidsArray()->Add(branch);
    pages.SetPageCount(CountPagesBeneath(pages.PagesDict()));
    pages.ForgetPages();
    return true;
}

bool CopyPagesFromDoc(TPDFDocument& target, TPDFDocument& source, std::string_view pageRanges,
                      const PageCopyOptions& options) {
    TPDFPageTree& pages = target.PageTree();
    // Chosen before anything is prepared, so that a text that names no page leaves both documents
    // as they were.
    const std::vector<TPDFDictionary*> chosen = ChoosePages(source, pageRanges, options);
    if (chosen.empty() || pages.KidsArray() == nullptr) return false;
    source.PrepareForSave();

    const int count = static_cast<int>(chosen.size());
    pages.NewPages(pages.PageCount() + 1, count, kDefaultPageWidth, kDefaultPageHeight);
    // A target of 4 pages that takes 2 grows to 6, so the copies start at 6 - 2 + 1 = 5. Once page
    // 4 is deleted below, they are pages 4 and 5.
    const int firstCopy = pages.PageCount() - count + 1;
    ObjectImporter importer(target, source);
    std::vector<TPDFDictionary*> copies;
    for (int i = 0; i < count; ++i) {
        copies.push_back(pages.GetPage(firstCopy + i));
        if (copies.back() == nullptr) return false;
        // All pairs are made known before the first page is imported, so a link from the first
        // chosen page to the third finds its copy.
        importer.Substitute(chosen[i]->IndObjNum(), copies.back()->IndObjNum());
    }
    // Otherwise a link to a page that was not chosen would bring that page over with what it leads
    // to.
    for (const PageSlot& slot : AllPageSlots(source.PagesDict())) importer.Exclude(slot.Page->IndObjNum());

    for (int i = 0; i < count; ++i) ImportPage(*copies[i], *chosen[i], importer);
    importer.Finish();
    ImportForm(target, source, importer);

    DeletePages(pages, firstCopy - 1, 1);
    pages.SetPage(std::max(firstCopy - 1, 1));
    return true;
}

void FixPageResources(TPDFDocument& document) {
    TPDFPageTree& pages = document.PageTree();
    // A damaged tree may claim far more pages than the file has objects.
    const int lastPage = std::min(pages.PageCount(), document.Objects().ObjCount());
    for (int number = 1; number <= lastPage && pages.GetPage(number) != nullptr; ++number) {
        pages.SetPage(number);
        CloneResources(pages, false);
    }
}

}  // namespace quorio::pdf
