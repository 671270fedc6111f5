#include "pdf/objects/direct/info.h"

#include "base/unicode.h"
#include "pdf/objects/security/encryption_dictionary.h"

namespace quorio::pdf {

using enum TPDFEncrypted;

namespace {

std::string GetFileID(TDirectPDFReader& reader) {
    const TPDFDictionary* trailer = reader.TrailerDict();
    return trailer ? ReadFileID(reader.Follow(trailer->GetRaw("ID"))) : "";
}

/// A document of another handler counts as encrypted too; no password opens it.
TDirectPDFCrypt ReadEncryption(TDirectPDFReader& reader) {
    const TPDFDictionary* dictionary = reader.FindDict("Encrypt");
    if (!dictionary) return {{}, peDecrypted, GetFileID(reader)};
    const TPDFEncrypted state = dictionary->IntValue("V") != 0 ? peEncrypted : peUnknownEncryption;
    return {ReadEncryptionDictionary(*dictionary), state, GetFileID(reader)};
}

bool IsBlankSignatureField(const TPDFDictionary* field) {
    const auto admits = [field](std::string_view key, std::string_view name) {
        const auto* value = As<TPDFName>(field->GetRaw(key));
        return !value || value->Name() == name;
    };
    return field && admits("Type", "Annot") && admits("Subtype", "Widget") && admits("FT", "Sig") &&
           !Is<TPDFIndRef>(field->GetRaw("V")) && !Is<TPDFDictionary>(field->GetRaw("V"));
}

}  // namespace

TDirectPDFInfo::TDirectPDFInfo(TDirectPDFReader& reader, std::u16string_view initialPassword)
    : FReader(reader), FCrypt(ReadEncryption(reader)), FPassword(initialPassword) {
    FCrypt.SetPassword(initialPassword);
    FReader.OnIDChange = [this] { FCrypt.SetFileID(GetFileID(FReader)); };
    FReader.OnObjStreamDecrypt = [this](int objNum, TPDFStream& stream) {
        if (Encrypted() == peEncrypted) DecryptObject(&stream, objNum, 0);
    };
}

TDirectPDFInfo::~TDirectPDFInfo() {
    FReader.OnIDChange = nullptr;
    FReader.OnObjStreamDecrypt = nullptr;
}

bool TDirectPDFInfo::CheckPassword(std::u16string_view password) const {
    return FCrypt.IsUserPassword(password) || FCrypt.IsOwnerPassword(password);
}

void TDirectPDFInfo::SetPassword(std::u16string_view password) {
    FPassword = password;
    FCrypt.SetPassword(password);
    ReadCatalog();
}

void TDirectPDFInfo::ReadCatalog() {
    const TPDFDictionary* root = FReader.FindDict("Root");
    const auto* pages = root ? As<TPDFDictionary>(FReader.Follow(root->GetRaw("Pages"))) : nullptr;
    if (pages && (pages->DictType() == "Pages" || pages->Has("Kids"))) {
        FPageCount = IntegerOf(FReader.Follow(pages->GetRaw("Count"))).value_or(0);
    }
}

void TDirectPDFInfo::GetBasic() {
    ReadCatalog();
    TPDFStructure scratch;
    const TPDFArray* fields = Fields(scratch);
    FFieldCount = fields ? fields->Count() : 0;
}

std::u16string TDirectPDFInfo::GetInfoValue(std::string_view key) {
    TPDFStructure scratch;
    TPDFObject* value = PlainEntry(PlainTrailerEntry("Info", scratch), key, scratch);
    const auto* stream = As<TPDFStream>(value);
    return stream ? stream->GetDecodedTextStream() : TextOf(As<TPDFString>(value));
}

std::string TDirectPDFInfo::GetMetadata() {
    TPDFStructure scratch;
    const auto* stream = As<TPDFStream>(PlainEntry(PlainTrailerEntry("Root", scratch), "Metadata", scratch));
    if (!stream || stream->Dictionary()->DictType() != "Metadata") return {};
    const auto saysXML = [&](std::string_view key) {
        return NameOf(PlainEntry(stream->Dictionary(), key, scratch)) == "XML";
    };
    return saysXML("Subtype") || saysXML("SubType") ? stream->GetDecodedStream() : "";
}

bool TDirectPDFInfo::ContainsUsageRights() {
    TPDFStructure scratch;
    return UsageRights(scratch) != nullptr;
}

std::u16string TDirectPDFInfo::GetUsageRightsName() {
    TPDFStructure scratch;
    return TextOf(As<TPDFString>(PlainEntry(UsageRights(scratch), "Name", scratch)));
}

std::vector<std::string> TDirectPDFInfo::GetBlankSignatureNames() {
    TPDFStructure scratch;
    std::vector<std::string> lines(1);
    const TPDFArray* fields = Fields(scratch);
    for (int i = 0; fields && i < fields->Count(); ++i) {
        auto* field = As<TPDFIndRef>(fields->GetItem(i));
        if (IsBlankSignatureField(As<TPDFDictionary>(FReader.Follow(field)))) {
            lines.push_back(Utf16ToUtf8(GetFieldFullName(field, scratch)));
        }
    }
    lines.front() = std::to_string(lines.size() - 1);
    return lines;
}

std::u16string TDirectPDFInfo::GetFieldFullName(TPDFIndRef* field, TPDFStructure& scratch) {
    std::u16string fullName;
    std::u16string_view separator;
    for (VisitedSet<int> visited; field && visited.Enter(field->ObjNum); separator = u".") {
        auto* dictionary = As<TPDFDictionary>(Plain(field, scratch));
        if (!dictionary) break;
        fullName.insert(0, TextOf(PlainEntry(dictionary, "T", scratch)).append(separator));
        field = As<TPDFIndRef>(dictionary->GetRaw("Parent"));
    }
    return fullName;
}

void TDirectPDFInfo::DecryptObject(TPDFObject* object, int objNum, int genNum) const {
    FCrypt.Handler().DecryptObject(object, objNum, genNum);
}

void TDirectPDFInfo::CryptObject(TPDFObject* object, int objNum, int genNum) const {
    FCrypt.Handler().EncryptObject(object, objNum, genNum);
}

TPDFDictionary* TDirectPDFInfo::Encrypt(const EncryptionRequest& request, int newObjNum) {
    FCrypt.SetupEncryption(request);
    if (TPDFDictionary* trailer = FReader.TrailerDict()) {
        trailer->AddReference("Encrypt", newObjNum);
        if (auto* size = As<TPDFNumeric>(trailer->GetRaw("Size"))) size->SetTo(size->AsDouble() + 1);
    }
    return NewEncryptionDictionary(FReader.Structure(), FCrypt.Handler().Encryption());
}

/// What a value inside a deciphered object is or refers to, deciphered.
TPDFObject* TDirectPDFInfo::Plain(TPDFObject* value, TPDFStructure& scratch) {
    const auto* reference = As<TPDFIndRef>(value);
    if (!reference || Encrypted() != peEncrypted || FReader.IsCompact(reference->ObjNum)) return FReader.Follow(value);
    TPDFObject* copy = FReader.GetRawObject(reference->ObjNum, &scratch);
    DecryptObject(copy, reference->ObjNum, reference->GenNum);
    return copy;
}

TPDFObject* TDirectPDFInfo::PlainEntry(TPDFObject* holder, std::string_view key, TPDFStructure& scratch) {
    const auto* dictionary = As<TPDFDictionary>(holder);
    return dictionary ? Plain(dictionary->GetRaw(key), scratch) : nullptr;
}

/// A dictionary that stands in the trailer itself is not enciphered.
TPDFObject* TDirectPDFInfo::PlainTrailerEntry(std::string_view key, TPDFStructure& scratch) {
    TPDFIndRef* reference = FReader.FindDictRef(key);
    return reference ? Plain(reference, scratch) : FReader.FindDict(key);
}

TPDFArray* TDirectPDFInfo::Fields(TPDFStructure& scratch) {
    TPDFObject* form = PlainEntry(PlainTrailerEntry("Root", scratch), "AcroForm", scratch);
    return As<TPDFArray>(PlainEntry(form, "Fields", scratch));
}

TPDFDictionary* TDirectPDFInfo::UsageRights(TPDFStructure& scratch) {
    TPDFObject* permissions = PlainEntry(PlainTrailerEntry("Root", scratch), "Perms", scratch);
    return As<TPDFDictionary>(PlainEntry(permissions, "UR3", scratch));
}

}  // namespace quorio::pdf
