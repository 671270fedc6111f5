#include "pdf/objects/direct/document.h"

#include <vector>

#include "base/walk_guard.h"
#include "pdf/objects/security/encryption_dictionary.h"

namespace quorio::pdf {

TDirectPDFDocument::TDirectPDFDocument(TDirectPDFReader& reader)
    : FReader(reader), FRootDict(reader.FindDict("Root")) {}

std::optional<int> TDirectPDFDocument::KnownPageCount() {
    if (!FRootDict) return std::nullopt;
    auto* pages = As<TPDFDictionary>(Follow(As<TPDFIndRef>(FRootDict->GetRaw("Pages"))));
    const auto* count = pages ? As<TPDFNumeric>(Follow(pages->GetRaw("Count"))) : nullptr;
    if (!count) return std::nullopt;
    // Every page is an object of its own, so a count beyond them is damage, whose low bits would pass for a count.
    if (count->AsDouble() > FReader.HighestNumberInUse()) return CountPageLeaves(*pages);
    return count->AsInteger();
}

/// The pages that the /Kids arrays hold, each array entered once.
int TDirectPDFDocument::CountPageLeaves(TPDFDictionary& root) {
    int pages = 0;
    VisitedSet<const TPDFArray*> entered;
    for (std::vector<TPDFDictionary*> pending{&root}; !pending.empty();) {
        TPDFDictionary* node = pending.back();
        pending.pop_back();
        const auto* kids = As<TPDFArray>(Follow(node->GetRaw("Kids")));
        if (node->NameValue("Type") == "Page" || (!kids && node->Has("Contents"))) {
            ++pages;
        } else if (kids && entered.Enter(kids)) {
            for (int i = kids->Count() - 1; i >= 0; --i) {
                if (auto* kid = As<TPDFDictionary>(Follow(kids->GetItem(i)))) pending.push_back(kid);
            }
        }
    }
    return pages;
}

TPDFObject* TDirectPDFDocument::GetObject(int objNum, TPDFStructure* structure) {
    const auto replaced = FNewObjects.find(objNum);
    if (replaced == FNewObjects.end()) return FReader.GetObject(objNum, structure);
    TPDFObject* object = replaced->second;
    return structure && !Is<TPDFStream>(object) ? structure->Decode(object->Output()) : object;
}

TPDFObject* TDirectPDFDocument::Follow(TPDFObject* value) {
    const auto* reference = As<TPDFIndRef>(value);
    return reference ? DirectFindObject(*reference) : value;
}

void TDirectPDFDocument::PartialDecrypt(const TDirectPDFInfo& info) {
    for (int objNum = 1; objNum <= FReader.GetObjectCount(); ++objNum) {
        // Asking for a compact object has its object stream deciphered while the key is still at hand.
        TPDFObject* object = FReader.GetCachedObject(objNum);
        if (object && !FReader.IsCompact(objNum) && FNewObjects.emplace(objNum, object).second) {
            info.DecryptObject(object, objNum, FReader.GetGenNum(objNum));
        }
    }
    FReader.ForgetEncryption();
}

void TDirectPDFDocument::SetFileID() {
    if (!FReader.TrailerDict()) return;
    TPDFArray* id = FReader.TrailerDict()->AddArray("ID");
    id->AddString(NewFileID(), TPDFStringMode::smHex);
    id->AddString(NewFileID(), TPDFStringMode::smHex);
}

}  // namespace quorio::pdf
