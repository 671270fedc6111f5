// Passwords and keys of revisions 2 to 4 (ISO 32000-1, algorithms 1 to 7).
//
// The file key is a digest of the user password, O, P and the file identifier. U is a known text enciphered with
// that key, so a user password is right when it reproduces U. O is the user password enciphered with a digest of
// the owner password, so an owner password is right when it uncovers a right user password.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pdf/objects/security/encryption.h"

namespace quorio::pdf::md5_keys {

/// The file key, when `password` is the user password.
std::optional<std::string> OpenAsUser(const TPDFEncryption& encryption, std::string_view fileID,
                                      std::string_view password);
/// The file key, when `password` is the owner password.
std::optional<std::string> OpenAsOwner(const TPDFEncryption& encryption, std::string_view fileID,
                                       std::string_view password);

/// Whether `fileKey` is the key that these passwords lead to: whether it reproduces U.
bool KeyFits(const TPDFEncryption& encryption, std::string_view fileID, std::string_view fileKey);

/// Fills in O and U, and returns the file key.
std::string SetPasswords(TPDFEncryption& encryption, std::string_view fileID, std::string_view ownerPassword,
                         std::string_view userPassword);

/// The key of one indirect object.
std::string ObjectKey(TPDFEncryptionAlgorithm algorithm, std::string_view fileKey, int objNum, int genNum);

}  // namespace quorio::pdf::md5_keys
