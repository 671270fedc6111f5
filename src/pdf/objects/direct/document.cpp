#include "pdf/objects/direct/document.h"

#include "pdf/objects/security/encryption_dictionary.h"

namespace quorio::pdf {

TDirectPDFDocument::TDirectPDFDocument(TDirectPDFReader& reader)
    : FReader(reader), FRootDict(reader.FindDict("Root")) {}

TPDFDictionary* TDirectPDFDocument::AcroFormDict() {
    return FRootDict ? As<TPDFDictionary>(Follow(FRootDict->GetRaw("AcroForm"))) : nullptr;
}

int TDirectPDFDocument::PageCount() {
    constexpr int kAssumedCount = 1;
    if (!FRootDict) return kAssumedCount;
    const auto* pages = As<TPDFDictionary>(Follow(As<TPDFIndRef>(FRootDict->GetRaw("Pages"))));
    return pages ? IntegerOf(Follow(pages->GetRaw("Count"))).value_or(kAssumedCount) : kAssumedCount;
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
