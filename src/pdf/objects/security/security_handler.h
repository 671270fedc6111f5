// The standard security handler of PDF, revisions 2 to 6.
//
// Every string and stream of an encrypted document is enciphered with a key made from one *file key* and the number
// of the indirect object that it belongs to. The user password and the owner password each lead to that file key;
// md5_keys.h and aes256_keys.h tell how. The handler knows no document: it is given the values of the encryption
// dictionary (encryption_dictionary.h), and then one object at a time.
//
//     StandardSecurityHandler handler(ReadEncryptionDictionary(dictionary), ReadFileID(id));
//     if (handler.UnlockAsUser(password) || handler.UnlockAsOwner(password)) handler.DecryptObject(object, 12, 0);
//
// The encryption dictionary itself, the trailer and the objects inside object streams are not enciphered on their
// own; the caller leaves them out.
//
// What runs AES, or draws random bytes for keys and initialisation vectors, passes on their failures (ciphers.h): the
// password checks of AES-256, ForNewEncryption, and DecryptObject and EncryptObject of AES data.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pdf/objects/security/encryption.h"

namespace quorio::pdf {

class TPDFObject;

/// What a document is to be encrypted with.
struct EncryptionRequest {
    std::u16string OwnerPassword;  ///< when empty, the user password serves
    std::u16string UserPassword;
    TPDFEncryptionStrength Strength = TPDFEncryptionStrength::esAES256BitAcroX;
    TPDFPermissions Permissions = TPDFPermissions::All();
};

class StandardSecurityHandler {
public:
    /// The handler of an existing encryption; locked unless its file key is known already.
    /// `fileID` is the first string of the trailer's /ID, empty when there is none.
    StandardSecurityHandler(TPDFEncryption encryption, std::string fileID, std::string fileKey = {});

    /// The unlocked handler of a new encryption.
    static StandardSecurityHandler ForNewEncryption(const EncryptionRequest& request, std::string fileID);

    const TPDFEncryption& Encryption() const { return FEncryption; }
    /// Empty while locked.
    const std::string& FileKey() const { return FFileKey; }
    bool IsUnlocked() const { return !FFileKey.empty(); }

    /// No password is right for an encryption that is not supported.
    bool IsUserPassword(std::u16string_view password) const;
    bool IsOwnerPassword(std::u16string_view password) const;

    /// The same checks. A right password also yields the file key, and with it the true P and Length of
    /// `Encryption()`; a wrong one changes nothing.
    bool UnlockAsUser(std::u16string_view password);
    bool UnlockAsOwner(std::u16string_view password);

    std::string ObjectKey(int objNum, int genNum) const;

    /// Decipher or encipher, in place, the strings and streams of the indirect object `objNum genNum`; nothing while
    /// locked. References are not followed, and the change flags of strings and streams stay, though a stream's
    /// /Length is set anew. Cross-reference streams, and metadata streams unless `EncryptMetadata`, are stored in the
    /// clear and left alone. AES data with damaged padding becomes empty.
    void DecryptObject(TPDFObject* object, int objNum, int genNum) const;
    void EncryptObject(TPDFObject* object, int objNum, int genNum) const;

private:
    bool IsRC4() const { return FEncryption.Algorithm == TPDFEncryptionAlgorithm::eaRC4; }
    bool IsAES256() const { return FEncryption.Algorithm == TPDFEncryptionAlgorithm::eaAES256; }
    std::string PasswordBytes(std::u16string_view password) const;
    std::optional<std::string> OpenAsUser(std::u16string_view password) const;
    std::optional<std::string> OpenAsOwner(std::u16string_view password) const;
    bool Unlock(std::optional<std::string> fileKey);

    TPDFEncryption FEncryption;
    std::string FFileID;
    std::string FFileKey;
};

}  // namespace quorio::pdf
