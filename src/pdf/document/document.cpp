#include "pdf/document/document.h"

#include "base/text.h"
#include "pdf/objects/security/encryption_dictionary.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kBlankVersion = "1.4";

/// 16 for "1.6"; 0 for a text of any other form.
int VersionNumber(std::string_view version) {
    const bool isWellFormed = version.size() == 3 && IsDigit(version[0]) && version[1] == '.' && IsDigit(version[2]);
    return isWellFormed ? 10 * (version[0] - '0') + (version[2] - '0') : 0;
}

TPDFDictionary* LastPagesNode(const ObjectTable& objects) {
    const std::vector<TPDFIndObj*> entries = objects.Entries();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        auto* node = As<TPDFDictionary>((*entry)->Obj());
        if (node != nullptr && node->NameValue("Type") == "Pages") return node;
    }
    return nullptr;
}

}  // namespace

TPDFDocument::TPDFDocument() {
    FStructure.OnIndObjLookup = [this](int objNum, int /*genNum*/) { return FObjects.Obj(objNum); };
    FStructure.OnNewIndObj = [this](TPDFObject& object) {
        const int objNum = FObjects.RegisterIndObj(&object).ObjNum();
        FTrailer->AddNumber("Size", objNum + 1);
        return TPDFObjectId{objNum, 0};
    };
    ResetDocument();
}

TPDFDocument::~TPDFDocument() {
    DropFeatures();
}

void TPDFDocument::ResetDocument() {
    DropObjects();
    FSource = {};
    FHeaderComments.clear();
}

void TPDFDocument::DropObjects() {
    DropFeatures();
    FPageTree.Open(nullptr);
    FSecurity.Reset();
    FObjects.Clear();
    FStructure.Clear();
    FTrailer = FStructure.NewDictionary();
    FLayout = {};
}

void TPDFDocument::CreateBlank() {
    ResetDocument();
    FVersion = kBlankVersion;

    TPDFDictionary* pages = FStructure.NewDictionary("Pages");
    TPDFDictionary* page = FStructure.NewDictionary("Page");
    page->Add("Parent", NewObjRef(pages));
    SetPageBoxes(*page, kDefaultPageWidth, kDefaultPageHeight);
    AddProcSet(*page);
    pages->AddNumber("Count", 1);
    pages->AddArray("Kids")->Add(NewObjRef(page));

    RootDict()->AddName("Type", "Catalog");
    RootDict()->Add("Pages", ReferenceTo(pages));
    InfoDict();
    GetID();
    FPageTree.Open(pages);
}

TPDFDictionary* TPDFDocument::EnsureTrailerDictionary(std::string_view key) {
    if (auto* present = FTrailer->Get<TPDFDictionary>(key)) return present;
    TPDFDictionary* dictionary = FStructure.NewDictionary();
    FTrailer->Add(key, NewObjRef(dictionary));
    return dictionary;
}

TPDFDictionary* TPDFDocument::RootDict() {
    return EnsureTrailerDictionary("Root");
}

TPDFDictionary* TPDFDocument::InfoDict() {
    return EnsureTrailerDictionary("Info");
}

TPDFArray* TPDFDocument::GetID() {
    if (auto* present = FTrailer->Get<TPDFArray>("ID")) return present;
    // Only AES-256 makes its key without the identifier. Any other encryption of a file that had none rests on an empty
    // one, and a fresh identifier would leave every enciphered string and stream unreadable.
    const StandardSecurityHandler* handler = FSecurity.Handler();
    const bool isAES256 = handler && handler->Encryption().Algorithm == TPDFEncryptionAlgorithm::eaAES256;
    const bool keyRestsOnIt = FSecurity.Encrypted() != TPDFEncrypted::peDecrypted && !isAES256;
    TPDFString* identifier = FStructure.NewString(keyRestsOnIt ? "" : NewFileID(), TPDFStringMode::smHex);
    TPDFArray* id = FStructure.NewArray({identifier, identifier});
    FTrailer->Add("ID", id);
    return id;
}

TPDFDictionary* TPDFDocument::PagesDict() {
    auto* root = RootDict()->Get<TPDFDictionary>("Pages");
    if (root == nullptr) return nullptr;
    const std::string_view type = root->NameValue("Type");
    if (type.empty() || type == "Pages") return root;
    TPDFDictionary* substitute = LastPagesNode(FObjects);
    return substitute != nullptr ? substitute : root;
}

void TPDFDocument::SetMinimumVersion(std::string_view version) {
    if (VersionNumber(FVersion) < VersionNumber(version)) FVersion = version;
}

DocumentFeature* TPDFDocument::FeatureOfType(std::type_index type) const {
    for (const FeatureSlot& slot : FFeatures) {
        if (slot.Type == type) return slot.Instance.get();
    }
    return nullptr;
}

DocumentFeature& TPDFDocument::AddFeature(std::type_index type, std::unique_ptr<DocumentFeature> feature) {
    FFeatures.push_back({type, std::move(feature)});
    return *FFeatures.back().Instance;
}

/// The newest first, since a feature may rest on those that its constructor asked for.
void TPDFDocument::DropFeatures() {
    while (!FFeatures.empty()) {
        const std::unique_ptr<DocumentFeature> newest = std::move(FFeatures.back().Instance);
        FFeatures.pop_back();
    }
}

void TPDFDocument::PrepareForSave() {
    // By index, because one feature may ask for a new one.
    size_t next = 0;
    while (next < FFeatures.size()) FFeatures[next++].Instance->BeforeSave();
}

bool TPDFDocument::Compact() {
    for (const FeatureSlot& slot : FFeatures) {
        if (slot.Instance->HoldsObjects()) return false;
    }
    const int selectedPage = FPageTree.Page();
    FPageTree.Open(nullptr);
    for (TPDFIndObj* entry : FObjects.Entries()) entry->Recode();
    if (selectedPage > 0) FPageTree.Open(PagesDict(), selectedPage);
    return true;
}

}  // namespace quorio::pdf
