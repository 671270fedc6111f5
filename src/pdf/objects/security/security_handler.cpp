/*
 * Connects passwords, file keys and ciphers to the objects of a document. A password is turned
 * into bytes and passed to aes256_keys or md5_keys, depending on the algorithm, and Unlock stores
 * the file key that comes back. Decrypting and encrypting do nothing until IsUnlocked() holds;
 * then they derive a key for the object's number and generation and walk its tree with the
 * matching cipher. ForNewEncryption gets its file key from setting the passwords instead.
 */
#include "pdf/objects/security/security_handler.h"

#include <utility>
#include <vector>

#include "base/unicode.h"
#include "base/walk_guard.h"
#include "pdf/objects/security/aes256_keys.h"
#include "pdf/objects/security/ciphers.h"
#include "pdf/objects/security/md5_keys.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

using Cipher = std::string (*)(std::string_view key, std::string_view data);

bool IsStoredInTheClear(const TPDFStream& stream, const TPDFEncryption& encryption) {
    const std::string_view type = stream.Dictionary()->DictType();
    // A cross-reference stream must be readable before any key is known, since it leads to the
    // objects and to /Encrypt.
    return type == "XRef" || (type == "Metadata" && !encryption.EncryptMetadata);
}

/// Passes every string and stream below `root` through the cipher: once, even if several containers hold it.
void CryptObjectTree(TPDFObject* root, const TPDFEncryption& encryption, Cipher cipher, std::string_view key) {
    // A second visit would do harm: RC4 with the same key would restore the earlier bytes, and AES
    // would be applied twice. The set also ends the walk when containers form a cycle.
    VisitedSet<> visited;
    std::vector<TPDFObject*> pending{root};
    while (!pending.empty()) {
        // An explicit stack keeps deeply nested objects from using up the call stack.
        TPDFObject* object = pending.back();
        pending.pop_back();
        if (auto* array = As<TPDFArray>(object); array && visited.Enter(array)) {
            pending.insert(pending.end(), array->Items().begin(), array->Items().end());
        } else if (auto* dictionary = As<TPDFDictionary>(object); dictionary && visited.Enter(dictionary)) {
            for (const TPDFEntry& entry : dictionary->Entries()) pending.push_back(entry.Value);
        } else if (auto* text = As<TPDFString>(object); text && visited.Enter(text)) {
            const bool hadChanged = text->HasChanged();
            text->SetTo(cipher(key, text->AsString()));
            // Puts the flag back as it was, so that ciphering alone does not make the object count
            // as changed or unchanged.
            text->SetChanged(hadChanged);
        } else if (auto* stream = As<TPDFStream>(object); stream && visited.Enter(stream)) {
            // Skips the stream's dictionary as well, so the strings in it also stay as they are.
            if (IsStoredInTheClear(*stream, encryption)) continue;
            const bool hadChanged = stream->HasChanged();
            stream->SetStream(cipher(key, stream->Stream()));
            stream->SetChanged(hadChanged);
            // The dictionary holds strings of its own, which need the same key as the stream's
            // data.
            pending.push_back(stream->Dictionary());
        }
    }
}

}  // namespace

StandardSecurityHandler::StandardSecurityHandler(TPDFEncryption encryption, std::string fileID, std::string fileKey)
    : FEncryption(std::move(encryption)), FFileID(std::move(fileID)), FFileKey(std::move(fileKey)) {}

StandardSecurityHandler StandardSecurityHandler::ForNewEncryption(const EncryptionRequest& request,
                                                                  std::string fileID) {
    StandardSecurityHandler handler(TPDFEncryption::ForStrength(request.Strength), std::move(fileID));
    // A reference into the handler, so that P, O and U set through it below end up in the result.
    TPDFEncryption& encryption = handler.FEncryption;
    // P must be set before the passwords, because the MD5-based file key includes it.
    encryption.P = ComputePermissionKey(request.Permissions, request.Strength);

    const std::string user = handler.PasswordBytes(request.UserPassword);
    // An empty owner password would open the document to anyone, whatever the user password.
    const std::string owner = request.OwnerPassword.empty() ? user : handler.PasswordBytes(request.OwnerPassword);
    handler.FFileKey = handler.IsAES256() ? aes256_keys::SetPasswords(encryption, owner, user)
                                          : md5_keys::SetPasswords(encryption, handler.FFileID, owner, user);
    return handler;
}

bool StandardSecurityHandler::IsUserPassword(std::u16string_view password) const {
    // Runs the full derivation and drops the key, so asking does not unlock the handler.
    return OpenAsUser(password).has_value();
}

bool StandardSecurityHandler::IsOwnerPassword(std::u16string_view password) const {
    return OpenAsOwner(password).has_value();
}

bool StandardSecurityHandler::UnlockAsUser(std::u16string_view password) {
    return Unlock(OpenAsUser(password));
}

bool StandardSecurityHandler::UnlockAsOwner(std::u16string_view password) {
    return Unlock(OpenAsOwner(password));
}

std::string StandardSecurityHandler::ObjectKey(int objNum, int genNum) const {
    // AES-256 uses the file key for all objects and ignores the numbers; the older ciphers mix
    // them in, so those must be the numbers of the indirect object that holds the data.
    return IsAES256() ? FFileKey : md5_keys::ObjectKey(FEncryption.Algorithm, FFileKey, objNum, genNum);
}

void StandardSecurityHandler::DecryptObject(TPDFObject* object, int objNum, int genNum) const {
    if (IsUnlocked())
        CryptObjectTree(object, FEncryption, IsRC4() ? RC4Crypt : AESDecryptCBC, ObjectKey(objNum, genNum));
}

void StandardSecurityHandler::EncryptObject(TPDFObject* object, int objNum, int genNum) const {
    if (IsUnlocked())
        CryptObjectTree(object, FEncryption, IsRC4() ? RC4Crypt : AESEncryptCBC, ObjectKey(objNum, genNum));
}

std::string StandardSecurityHandler::PasswordBytes(std::u16string_view password) const {
    // The encoding depends on the algorithm, so FEncryption must be filled in before a password is
    // converted.
    return IsAES256() ? Utf16ToUtf8(password) : EncodeCodePage(password);
}

std::optional<std::string> StandardSecurityHandler::OpenAsUser(std::u16string_view password) const {
    if (!FEncryption.IsSupported()) return std::nullopt;
    const std::string bytes = PasswordBytes(password);
    return IsAES256() ? aes256_keys::OpenAsUser(FEncryption, bytes) : md5_keys::OpenAsUser(FEncryption, FFileID, bytes);
}

std::optional<std::string> StandardSecurityHandler::OpenAsOwner(std::u16string_view password) const {
    if (!FEncryption.IsSupported()) return std::nullopt;
    const std::string bytes = PasswordBytes(password);
    return IsAES256() ? aes256_keys::OpenAsOwner(FEncryption, bytes)
                      : md5_keys::OpenAsOwner(FEncryption, FFileID, bytes);
}

bool StandardSecurityHandler::Unlock(std::optional<std::string> fileKey) {
    // A failed attempt leaves a key from an earlier success in place.
    if (!fileKey) return false;
    FFileKey = std::move(*fileKey);
    // Settles an assumed length by the key that worked: 5 bytes make it 40 bits, 16 make it 128.
    FEncryption.Length = static_cast<int>(8 * FFileKey.size());
    FEncryption.LengthIsAssumed = false;
    // Needs the file key stored above. The copy of P sealed under that key replaces the plain /P,
    // which stays when no sealed value comes back.
    if (IsAES256()) FEncryption.P = aes256_keys::SealedPermissions(FEncryption, FFileKey).value_or(FEncryption.P);
    return true;
}

}  // namespace quorio::pdf
