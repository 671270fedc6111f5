// The encryption of a document: which one it has, which password opened it, and putting one on or taking it off.
//
// Objects are always plain in memory. They are deciphered when they are first used and enciphered again on their way
// into a file, so Encrypt and Decrypt only decide what the next full save writes. A document whose handler is not the
// standard one opens without a password, and its strings and streams stay as they are in the file.
//
// The object keeps a reference to its document, whose member it is. Only Encrypt throws, as document.h says of random
// names: it draws the identifier, salts and keys that it lacks.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pdf/objects/security/security_handler.h"

namespace quorio::pdf {

class TPDFDictionary;
class TPDFDocument;

class DocumentSecurity {
public:
    explicit DocumentSecurity(TPDFDocument& document) : FDocument(document) {}

    TPDFEncrypted Encrypted() const { return FState.Encrypted; }
    /// The handler with its values and its file key; null unless the document is peEncrypted.
    const StandardSecurityHandler* Handler() const { return FState.Handler ? &*FState.Handler : nullptr; }
    /// The length of the key in bits; 0 without one.
    int EncryptionStrength() const;
    /// 0 for none, 1 for RC4, 2 for AES-128, 3 for AES-256.
    int EncryptionAlgorithm() const;
    /// Whether it is AES-256 of revision 6.
    bool EncryptionAcroX() const;

    /// Without a supported encryption only the empty password is right.
    bool CheckUserPassword(std::u16string_view password) const;
    bool CheckOwnerPassword(std::u16string_view password) const;

    /// The password that opened the document, and which of the two it is.
    const std::u16string& Password() const { return FState.Password; }
    bool IsUserPassword() const { return FState.IsUserPassword; }
    bool IsOwnerPassword() const { return FState.IsOwnerPassword; }
    /// Whether the document opens without a password.
    bool UserPasswordBlank() const { return FState.UserPasswordBlank; }
    /// Whether the owner has no password beyond the user's.
    bool OwnerPasswordBlank() const { return FState.OwnerPasswordBlank; }

    /// False, and nothing changes, when the document is encrypted already. An /ID that is an indirect object is made
    /// direct, and one whose first entry is no string is replaced by a new one, since the key is made from it.
    bool Encrypt(const EncryptionRequest& request);
    /// The same with the values and the file key of a handler that was made for this document's /ID.
    /// `dictionary` becomes /Encrypt; without one it is made from the handler.
    bool EncryptWith(StandardSecurityHandler handler, TPDFDictionary* dictionary = nullptr);
    /// Takes the encryption off. False unless the document is peEncrypted. Decodes every object of the file first,
    /// while the key is still there, and takes the encryption dictionary out of the table.
    bool Decrypt();
    /// Whether the encryption is another than the loaded file's, which no incremental update can express.
    bool HasChanged() const { return FState.HasChanged; }

    /// The handler for the strings and streams of that object; null when they are stored in the clear. Like Handler,
    /// it lives until the encryption changes or the document is loaded again.
    const StandardSecurityHandler* HandlerFor(int objNum) const;

private:
    friend class DocumentLoader;
    friend class TPDFDocument;

    struct State {
        TPDFEncrypted Encrypted = TPDFEncrypted::peDecrypted;
        std::optional<StandardSecurityHandler> Handler;
        int DictionaryObjNum = 0;
        std::u16string Password;
        bool IsUserPassword = false;
        bool IsOwnerPassword = false;
        bool UserPasswordBlank = false;
        bool OwnerPasswordBlank = false;
        bool HasChanged = false;
    };

    void Reset() { FState = {}; }
    /// Reads the trailer's /Encrypt; false when the password does not open it.
    bool Open(std::u16string_view password);
    bool CheckPassword(std::u16string_view password);
    std::string PinFileID();

    TPDFDocument& FDocument;
    State FState;
};

/// Declares in the catalogue which extension level of PDF 1.7 the document uses; AES-256 needs one.
void SetExtensionLevel(TPDFDocument& document, std::string_view extensionLevel);

}  // namespace quorio::pdf
