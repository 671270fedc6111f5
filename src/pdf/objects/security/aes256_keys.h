// Passwords and keys of revisions 5 and 6 (ISO 32000-2, algorithms 2.A, 2.B and 8 to 13).
//
// The file key is random. Each password has an entry (U, O) of a hash and two salts: hashed with the first salt a
// right password gives that hash, and with the second it gives the key under which the file key is kept (UE, OE).
// The owner's hashes also take in U. Passwords are UTF-8, of which 127 bytes count.
//
// Every function here passes on the failures of the AES cipher (ciphers.h), and SetPasswords those of the secure random
// generator, whose salts and file key it draws.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/objects/security/encryption.h"

namespace quorio::pdf::aes256_keys {

/// The file key, when `password` is the user password.
std::optional<std::string> OpenAsUser(const TPDFEncryption& encryption, std::string_view password);
/// The file key, when `password` is the owner password.
std::optional<std::string> OpenAsOwner(const TPDFEncryption& encryption, std::string_view password);

/// The permission word sealed in Perms, which unlike P cannot be edited without the key. Nothing when it is damaged.
std::optional<uint32_t> SealedPermissions(const TPDFEncryption& encryption, std::string_view fileKey);

/// Fills in O, U, OE, UE and Perms, and returns the new file key.
std::string SetPasswords(TPDFEncryption& encryption, std::string_view ownerPassword, std::string_view userPassword);

}  // namespace quorio::pdf::aes256_keys
