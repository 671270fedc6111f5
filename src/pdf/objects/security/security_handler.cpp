#include "pdf/objects/security/security_handler.h"

#include <utility>

#include "base/unicode.h"
#include "pdf/objects/security/aes256_keys.h"
#include "pdf/objects/security/md5_keys.h"

namespace quorio::pdf {

StandardSecurityHandler::StandardSecurityHandler(TPDFEncryption encryption, std::string fileID, std::string fileKey)
    : FEncryption(std::move(encryption)), FFileID(std::move(fileID)), FFileKey(std::move(fileKey)) {}

StandardSecurityHandler StandardSecurityHandler::ForNewEncryption(const EncryptionRequest& request,
                                                                  std::string fileID) {
    StandardSecurityHandler handler(TPDFEncryption::ForStrength(request.Strength), std::move(fileID));
    TPDFEncryption& encryption = handler.FEncryption;
    encryption.P = ComputePermissionKey(request.Permissions, request.Strength);

    const std::string user = handler.PasswordBytes(request.UserPassword);
    // An empty owner password would open the document to anyone, whatever the user password.
    const std::string owner = request.OwnerPassword.empty() ? user : handler.PasswordBytes(request.OwnerPassword);
    handler.FFileKey = handler.IsAES256() ? aes256_keys::SetPasswords(encryption, owner, user)
                                          : md5_keys::SetPasswords(encryption, handler.FFileID, owner, user);
    return handler;
}

bool StandardSecurityHandler::IsUserPassword(std::u16string_view password) const {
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
    return IsAES256() ? FFileKey : md5_keys::ObjectKey(FEncryption.Algorithm, FFileKey, objNum, genNum);
}

std::string StandardSecurityHandler::PasswordBytes(std::u16string_view password) const {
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
    if (!fileKey) return false;
    FFileKey = std::move(*fileKey);
    FEncryption.Length = static_cast<int>(8 * FFileKey.size());
    FEncryption.LengthIsAssumed = false;
    if (IsAES256()) FEncryption.P = aes256_keys::SealedPermissions(FEncryption, FFileKey).value_or(FEncryption.P);
    return true;
}

}  // namespace quorio::pdf
