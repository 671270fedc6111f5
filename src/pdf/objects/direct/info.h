// What a direct-access reader can tell about a document without touching a page: its encryption, the information
// dictionary, the metadata and the signature fields. Values of an encrypted document are deciphered in a copy, so the
// reader's objects stay as they are in the file.
//
// Everything that reads the document throws what the reader throws (reader.h), and what deciphering throws
// (security_handler.h); GetInfoValue and GetMetadata also throw `ELimitError` for a stream that would decode too large
// (filters.h). The copies are made in a store of the call's own, and none outlives it.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/objects/direct/crypt.h"
#include "pdf/objects/direct/reader.h"

namespace quorio::pdf {

class TDirectPDFInfo {
public:
    /// Reads the encryption and tries the password. For as long as it lives it handles the events of the reader,
    /// which must outlive it.
    TDirectPDFInfo(TDirectPDFReader& reader, std::u16string_view initialPassword);
    ~TDirectPDFInfo();
    TDirectPDFInfo(const TDirectPDFInfo&) = delete;
    TDirectPDFInfo& operator=(const TDirectPDFInfo&) = delete;

    const TDirectPDFCrypt& Crypt() const { return FCrypt; }
    TPDFEncrypted Encrypted() const { return FCrypt.Encrypted(); }

    /// Whether the password is the user's or the owner's.
    bool CheckPassword(std::u16string_view password) const;
    /// Unlocks the document when the password is right, and reads the catalogue. The password is kept even when it
    /// is wrong.
    void SetPassword(std::u16string_view password);
    /// Whether the password given last is the owner's.
    bool IsOwnerPassword() const { return FCrypt.IsOwnerPassword(FPassword); }
    /// TDirectPDFCrypt::SecurityInfo in decimal.
    std::string SecurityInfo(SecurityItem item) const { return std::to_string(FCrypt.SecurityInfo(item)); }

    /// Reads the catalogue and the form, which the two counts come from.
    void GetBasic();
    int PageCount() const { return FPageCount; }
    int FieldCount() const { return FFieldCount; }

    /// An entry of the information dictionary, such as "Title".
    std::u16string GetInfoValue(std::string_view key);
    /// The XMP packet of the catalogue.
    std::string GetMetadata();
    bool ContainsUsageRights();
    std::u16string GetUsageRightsName();
    /// The number of unsigned top-level signature fields in decimal, then the full name of each in UTF-8.
    std::vector<std::string> GetBlankSignatureNames();

    /// Decipher or encipher the indirect object `objNum genNum` in place.
    void DecryptObject(TPDFObject* object, int objNum, int genNum) const;
    void CryptObject(TPDFObject* object, int objNum, int genNum) const;
    /// Makes CryptObject use a new encryption and the trailer refer to it as object `newObjNum`, and raises the
    /// trailer's /Size by one. The caller writes the dictionary that is returned, which is made in the reader's store,
    /// under that number. Throws as `StandardSecurityHandler::ForNewEncryption` does.
    TPDFDictionary* Encrypt(const EncryptionRequest& request, int newObjNum);

private:
    void ReadCatalog();
    TPDFObject* Plain(TPDFObject* value, TPDFStructure& scratch);
    TPDFObject* PlainEntry(TPDFObject* holder, std::string_view key, TPDFStructure& scratch);
    TPDFObject* PlainTrailerEntry(std::string_view key, TPDFStructure& scratch);
    TPDFArray* Fields(TPDFStructure& scratch);
    TPDFDictionary* UsageRights(TPDFStructure& scratch);
    std::u16string GetFieldFullName(TPDFIndRef* field, TPDFStructure& scratch);

    TDirectPDFReader& FReader;
    TDirectPDFCrypt FCrypt;
    std::u16string FPassword;
    int FPageCount = 0;
    int FFieldCount = 0;
};

}  // namespace quorio::pdf
