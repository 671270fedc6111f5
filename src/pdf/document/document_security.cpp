/*
 * Keeps the whole encryption state of a document in one FState, from which the save code asks for
 * a handler per object. While loading, Open reads /Encrypt, builds the handler from the file
 * identifier and passes the password to CheckPassword. Later, Encrypt makes a new handler and
 * gives it to EncryptWith, which replaces FState as a whole, while Decrypt clears the handler
 * again. The identifier has to be settled before a handler is built, because the key depends on
 * it.
 */
#include "pdf/document/document_security.h"

#include "pdf/document/document.h"
#include "pdf/document/object_text.h"
#include "pdf/objects/security/encryption_dictionary.h"

namespace quorio::pdf {

using enum TPDFEncrypted;

int DocumentSecurity::EncryptionStrength() const {
    return FState.Handler ? FState.Handler->Encryption().Length : 0;
}

// The enumerators count from zero, so one is added to leave 0 free for a document without a
// handler.
int DocumentSecurity::EncryptionAlgorithm() const {
    return FState.Handler ? static_cast<int>(FState.Handler->Encryption().Algorithm) + 1 : 0;
}

bool DocumentSecurity::EncryptionAcroX() const {
    return FState.Handler && FState.Handler->Encryption().Strength() == TPDFEncryptionStrength::esAES256BitAcroX;
}

bool DocumentSecurity::CheckUserPassword(std::u16string_view password) const {
    return FState.Handler ? FState.Handler->IsUserPassword(password) : password.empty();
}

bool DocumentSecurity::CheckOwnerPassword(std::u16string_view password) const {
    return FState.Handler ? FState.Handler->IsOwnerPassword(password) : password.empty();
}

// The encryption dictionary is exempt because a reader needs it in the clear to make the key. A
// direct dictionary has no number of its own; DictionaryObjNum is then 0, which no object in use
// bears.
const StandardSecurityHandler* DocumentSecurity::HandlerFor(int objNum) const {
    return objNum != FState.DictionaryObjNum ? Handler() : nullptr;
}

/// The key is made from /ID, which has to stay in the clear; as an indirect object it would be enciphered.
std::string DocumentSecurity::PinFileID() {
    TPDFDictionary* trailer = FDocument.Trailer();
    const auto* id = trailer->Get<TPDFArray>("ID");
    if (id != nullptr && id->IsIndirect()) trailer->Add("ID", CopyObject(FDocument.Structure(), *id));
    return ReadFileID(trailer->GetRaw("ID"));
}

bool DocumentSecurity::Open(std::u16string_view password) {
    TPDFObject* entry = FDocument.Trailer()->GetRaw("Encrypt");
    if (entry == nullptr) return true;
    if (const auto* reference = As<TPDFIndRef>(entry)) FState.DictionaryObjNum = reference->ObjNum;

    const auto* dictionary = ResolveAs<TPDFDictionary>(entry);
    if (dictionary == nullptr) {
        // Encryption that names no dictionary, directly or by a reference, leaves the file as plain as other readers
        // take it, and a save writes it so.
        FState.DictionaryObjNum = 0;
        FDocument.Trailer()->DeleteEntryByKeyName("Encrypt");
        return true;
    }
    TPDFEncryption encryption = ReadEncryptionDictionary(*dictionary);
    if (encryption.IsSupported()) {
        FState.Handler.emplace(std::move(encryption), PinFileID());
    }
    // An encryption that is not supported leaves the handler empty. CheckPassword then accepts
    // nothing but the empty password.
    FState.Encrypted = FState.Handler ? peEncrypted : peUnknownEncryption;
    if (!CheckPassword(password)) return false;

    // The file keeps its protection; the identifier it gets leaves the key as it was.
    if (FState.Handler && !FDocument.Trailer()->Has("ID")) FDocument.GetID();
    return true;
}

bool DocumentSecurity::CheckPassword(std::u16string_view password) {
    if (FState.Handler) {
        StandardSecurityHandler& handler = *FState.Handler;
        const bool isAES256 = handler.Encryption().Algorithm == TPDFEncryptionAlgorithm::eaAES256;
        // Both roles are tried even when the first succeeds, since OwnerPasswordBlank needs both
        // answers. An empty password is not tried as the owner's under AES-256.
        FState.IsUserPassword = handler.UnlockAsUser(password);
        FState.IsOwnerPassword = !(isAES256 && password.empty()) && handler.UnlockAsOwner(password);
    } else {
        FState.IsUserPassword = FState.IsOwnerPassword = password.empty();
    }
    if (!FState.IsUserPassword && !FState.IsOwnerPassword) return false;

    FState.Password = password;
    FState.UserPasswordBlank = password.empty() ? FState.IsUserPassword : CheckUserPassword({});
    // One password that passes in both roles means that the owner has none of their own.
    FState.OwnerPasswordBlank = FState.IsUserPassword && FState.IsOwnerPassword;
    return true;
}

bool DocumentSecurity::Encrypt(const EncryptionRequest& request) {
    if (Encrypted() != peDecrypted) return false;
    // An identifier that is no string would give other readers another key.
    if (PinFileID().empty()) FDocument.Trailer()->DeleteEntryByKeyName("ID");
    EncryptWith(StandardSecurityHandler::ForNewEncryption(request, ReadFileID(FDocument.GetID())));
    // These two come after EncryptWith, which assigns a fresh FState and would reset them to
    // false.
    FState.UserPasswordBlank = request.UserPassword.empty();
    FState.OwnerPasswordBlank = request.OwnerPassword == request.UserPassword;
    return true;
}

bool DocumentSecurity::EncryptWith(StandardSecurityHandler handler, TPDFDictionary* dictionary) {
    if (Encrypted() != peDecrypted) return false;
    // What is in memory is plain already. The mark keeps a later first use from deciphering it
    // with the new handler.
    for (TPDFIndObj* entry : FDocument.Objects().Entries()) entry->MarkDecrypted();

    if (dictionary == nullptr) dictionary = NewEncryptionDictionary(FDocument.Structure(), handler.Encryption());
    TPDFIndRef* reference = FDocument.NewObjRef(dictionary);
    FDocument.Trailer()->Add("Encrypt", reference);
    // Whoever puts the encryption on counts as the owner. HasChanged makes RequireUpdatable refuse
    // an incremental update from here on.
    FState = {.Encrypted = peEncrypted,
              .Handler = std::move(handler),
              .DictionaryObjNum = reference->ObjNum,
              .IsOwnerPassword = true,
              .HasChanged = true};
    return true;
}

bool DocumentSecurity::Decrypt() {
    if (Encrypted() != peEncrypted) return false;
    // Has to come before the handler is reset, as objects not yet used still need its key.
    FDocument.Objects().CheckObjects();
    FDocument.Trailer()->DeleteEntryByKeyName("Encrypt");
    FDocument.Objects().Remove(std::exchange(FState.DictionaryObjNum, 0));
    FState.Handler.reset();
    FState.Encrypted = peDecrypted;
    FState.HasChanged = true;
    return true;
}

// The level goes into the text unchanged, so it has to be written as a number: "8" gives
// <</ADBE<</BaseVersion/1.7/ExtensionLevel 8>>>>.
void SetExtensionLevel(TPDFDocument& document, std::string_view extensionLevel) {
    const std::string text = "<</ADBE<</BaseVersion/1.7/ExtensionLevel " + std::string(extensionLevel) + ">>>>";
    document.RootDict()->Add("Extensions", document.Structure().Decode(text));
}

}  // namespace quorio::pdf
