#include "pdf/document/features/outline_targets.h"

#include <limits>

#include "base/walk_guard.h"

namespace quorio::pdf {
namespace {

/// The item's dictionary, with its destination taken out.
TPDFDictionary* WithoutDestination(TPDFIndRef* item) {
    auto* node = ResolveAs<TPDFDictionary>(item);
    if (node != nullptr) node->DeleteEntryByKeyName("Dest");
    return node;
}

/// Makes the item's action, which is made if there is none, one of that kind on that file.
TPDFDictionary* SetFileAction(TPDFIndRef* item, std::string_view kind, std::string_view fileName) {
    TPDFDictionary* node = WithoutDestination(item);
    if (node == nullptr) return nullptr;
    TPDFStructure& store = *node->Owner();
    if (!GetOutlineAction(item)) node->Add("A", store.MakeIndirect(store.NewDictionary()));
    TPDFDictionary* action = GetOutlineAction(item);
    action->AddName("Type", "Action");
    action->AddName("S", kind);
    action->AddString("F", ToPDFFileName(fileName));
    return action;
}

/// The first text that `read` finds along the /Next links of the item's action.
std::string SearchActions(TPDFIndRef* item, std::string_view (*read)(TPDFDictionary& action)) {
    VisitedSet visited;
    for (auto* action = GetOutlineAction(item); action && visited.Enter(action);
         action = action->Get<TPDFDictionary>("Next")) {
        if (const std::string_view text = read(*action); !text.empty()) return std::string(text);
    }
    return {};
}

std::string_view FileOfAction(TPDFDictionary& action) {
    if (ActionKind(&action) != "Launch" && ActionKind(&action) != "GoToR") return {};
    TPDFObject* file = action.Get("F");
    if (!Is<TPDFDictionary>(file)) return StringOf(file);
    return StringOf(Find<TPDFString>(file, "F") ? Find(file, "F") : Find(file, "DOS"));
}

std::string_view AddressOfAction(TPDFDictionary& action) {
    return ActionKind(&action) == "URI" ? StringOf(action.Get("URI")) : std::string_view();
}

/// The item's own destination, or without one that of its action.
TPDFArray* EffectiveDestination(TPDFIndRef* item) {
    TPDFObject* own = GetOutlineDest(item);
    return own != nullptr ? As<TPDFArray>(own) : GoToDestination(GetOutlineAction(item));
}

TPDFIndRef* NewShallowCopy(const TPDFDictionary& source) {
    TPDFDictionary* copy = source.Owner()->NewDictionary();
    copy->Assign(&source);
    return source.Owner()->MakeIndirect(copy);
}

}  // namespace

void SetOutlineDest(TPDFDocument& document, TPDFIndRef* item, int destPage, double destPosition, int zoom) {
    SetOutlineDestFull(document, item, destPage, ViewForZoom(zoom, 0, destPosition));
}

void SetOutlineDestFull(TPDFDocument& document, TPDFIndRef* item, int destPage, const DestinationView& view) {
    TPDFDictionary* node = WithoutDestination(item);
    if (node == nullptr) return;
    TPDFObject* page = ReferenceTo(document.PageTree().GetPage(destPage));
    if (page == nullptr) page = document.Structure().NewNumeric(destPage - 1.0);
    node->Add("Dest", CreateDestination(document.Structure(), page, view));
    node->DeleteEntryByKeyName("A");
}

void SetOutlineNamedDest(TPDFIndRef* item, std::string_view destName) {
    if (TPDFDictionary* node = WithoutDestination(item)) node->AddString("Dest", destName);
}

TPDFObject* GetOutlineDest(TPDFIndRef* item) {
    return Find(item, "Dest");
}

int GetOutlinePage(TPDFDocument& document, TPDFIndRef* item) {
    TPDFArray* destination = EffectiveDestination(item);
    if (destination == nullptr) return 0;
    if (auto* pageRef = As<TPDFIndRef>(destination->GetItem(0))) return document.PageTree().FindPage(pageRef);

    const std::optional<int> index = IntegerOf(destination->GetItem(0));
    if (!index || *index == std::numeric_limits<int>::max() || !GetOutlineDest(item)) return 0;
    if (TPDFIndRef* pageRef = ReferenceTo(document.PageTree().GetPage(*index + 1))) destination->Replace(0, pageRef);
    return *index + 1;
}

int GetPageFromRef(TPDFDocument& document, const TPDFIndRef* pageRef) {
    const int number = document.PageTree().FindPage(pageRef);
    return number > 0 ? number - 1 : 0;
}

void SetOutlineRemoteDestination(TPDFIndRef* item, std::string_view fileName, int openPage, const DestinationView& view,
                                 bool newWindow) {
    TPDFDictionary* action = SetFileAction(item, "GoToR", fileName);
    if (action == nullptr) return;
    TPDFStructure& store = *action->Owner();
    action->Add("D", CreateDestination(store, store.NewNumeric(openPage), view));
    action->AddBoolean("NewWindow", newWindow);
}

void SetOutlineOpenFile(TPDFIndRef* item, std::string_view fileName) {
    SetFileAction(item, "Launch", fileName);
}

std::string GetOutlineOpenFile(TPDFIndRef* item) {
    return SearchActions(item, FileOfAction);
}

void SetOutlineWebLink(TPDFIndRef* item, std::string_view link) {
    TPDFDictionary* node = WithoutDestination(item);
    if (node == nullptr) return;
    TPDFDictionary* action = NewAction(*node->Owner(), "URI");
    action->AddString("URI", link);
    node->DeleteEntryByKeyName("A");
    node->Add("A", action);
}

std::string GetOutlineWebLink(TPDFIndRef* item) {
    return SearchActions(item, AddressOfAction);
}

void SetOutlineJS(TPDFDocument& document, TPDFIndRef* item, std::u16string_view javaScript) {
    TPDFDictionary* node = WithoutDestination(item);
    if (node == nullptr) return;
    if (TPDFDictionary* action = GetOutlineAction(item)) {
        SetActionScript(document, *action, javaScript);
    } else {
        node->Add("A", document.NewObjRef(NewJavaScriptAction(document, javaScript)));
    }
}

std::u16string GetOutlineJS(TPDFIndRef* item) {
    return ActionScript(GetOutlineAction(item));
}

TPDFDictionary* GetOutlineAction(TPDFIndRef* item) {
    return Find<TPDFDictionary>(item, "A");
}

void CloneOutlineAction(TPDFIndRef* item) {
    const TPDFDictionary* shared = GetOutlineAction(item);
    if (shared == nullptr) return;
    DictionaryOf(item)->Add("A", NewShallowCopy(*shared));
    TPDFDictionary* copy = GetOutlineAction(item);
    for (const TPDFEntry& entry : shared->Entries()) {
        if (const auto* target = ResolveAs<TPDFDictionary>(As<TPDFIndRef>(entry.Value))) {
            copy->Add(entry.Key->Name(), NewShallowCopy(*target));
        } else if (const auto* text = As<TPDFString>(entry.Value)) {
            // A script is changed in place, so a shared one would change for both items.
            copy->AddString(entry.Key->Name(), text->AsString(), text->StringMode);
        }
    }
}

void UnlinkOutlineFromPageList(TPDFIndRef* item, const std::vector<TPDFIndRef*>& deletedPageRefs) {
    const TPDFArray* destination = EffectiveDestination(item);
    const auto* pageRef = destination != nullptr ? As<TPDFIndRef>(destination->GetItem(0)) : nullptr;
    if (pageRef == nullptr) return;
    for (const TPDFIndRef* deleted : deletedPageRefs) {
        if (deleted == nullptr || deleted->Target() != pageRef->Target()) continue;
        DictionaryOf(item)->DeleteEntryByKeyName(GetOutlineDest(item) ? "Dest" : "A");
        return;
    }
}

}  // namespace quorio::pdf
