/*
 * Makes and opens the password entries that guard a random file key, and seals the permissions
 * under that key. Credentials::Hash serves both directions: Seal hashes a password with two new
 * salts, and Open repeats this with the salts stored in the entry, first to test the password and
 * then to unwrap the key. The owner's hashes depend on U, so U has to be complete before an owner
 * entry is made or opened. Revision 6 hashes go through further rounds, while other revisions keep
 * the plain SHA-256.
 */
#include "pdf/objects/security/aes256_keys.h"

#include <array>

#include "base/byte_reader.h"
#include "pdf/objects/security/ciphers.h"
#include "pdf/objects/security/sha2.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/secure_random.h"

namespace quorio::pdf::aes256_keys {
namespace {

using platform::kAESBlockSize;
using platform::SecureRandomBytes;

constexpr size_t kMaxPasswordSize = 127;
constexpr size_t kKeySize = 32;
constexpr size_t kHashSize = 32;
constexpr size_t kSaltSize = 8;
constexpr size_t kEntrySize = kHashSize + 2 * kSaltSize;
constexpr std::string_view kZeroIV{"\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", kAESBlockSize};
constexpr std::string_view kPermsMarker = "adb";
constexpr size_t kPermsMarkerOffset = 9;

/// 256 leaves 1 when divided by 3, so a big-endian number leaves what the sum of its bytes leaves.
size_t RemainderOf3(std::string_view number) {
    size_t sum = 0;
    for (const unsigned char byte : number) sum += byte;
    return sum % 3;
}

/// Algorithm 2.B, which makes guessing slow: the data itself chooses each round's digest and when the rounds end.
std::string CalculateVer6Hash(std::string hash, std::string_view password, std::string_view userEntry) {
    constexpr int kMinimumRounds = 64;
    constexpr int kRepetitions = 64;
    constexpr int kEndingBias = 32;
    constexpr std::array kDigests{SHA256OfBytes, SHA384OfBytes, SHA512OfBytes};

    std::string repeated;
    for (int round = 1;; ++round) {
        repeated.clear();
        // The 64 copies make the length a multiple of 64 whatever the password's size, so the data
        // is always whole AES blocks and needs no padding.
        for (int i = 0; i < kRepetitions; ++i) repeated.append(password).append(hash).append(userEntry);
        const std::string mixed =
            AESEncryptCBCWithIV(hash.substr(0, kAESBlockSize), hash.substr(kAESBlockSize, kAESBlockSize), repeated);
        hash = kDigests[RemainderOf3(mixed.substr(0, kAESBlockSize))](mixed);
        // In round 64 the last byte must be at most 32, in round 65 at most 33, and so on. A byte
        // is at most 255, so round 287 ends the loop at the latest.
        if (round >= kMinimumRounds && static_cast<uint8_t>(mixed.back()) <= round - kEndingBias) {
            // The last digest may have 32, 48 or 64 bytes, of which the first 32 count.
            return hash.substr(0, kHashSize);
        }
    }
}

/// A password and what else goes into its hashes.
struct Credentials {
    int revision;
    std::string_view password;
    std::string_view userEntry;  ///< U for the owner, empty for the user

    std::string Hash(std::string_view salt) const {
        // The cut counts bytes and may split a UTF-8 character. Seal and Open both pass through
        // here, so they cut alike.
        const std::string_view counted = password.substr(0, kMaxPasswordSize);
        const std::string hash = SHA256OfBytes(std::string(counted).append(salt).append(userEntry));
        return revision == 6 ? CalculateVer6Hash(hash, counted, userEntry) : hash;
    }
};

std::optional<std::string> Open(const Credentials& credentials, std::string_view entry, std::string_view wrappedKey) {
    // An entry is 32 bytes of hash, the validation salt at 32 and the key salt at 40. Bytes after
    // the first 48 are ignored.
    if (entry.size() < kEntrySize || wrappedKey.size() < kKeySize) return std::nullopt;
    if (!entry.starts_with(credentials.Hash(entry.substr(kHashSize, kSaltSize)))) return std::nullopt;
    const std::string wrappingKey = credentials.Hash(entry.substr(kHashSize + kSaltSize, kSaltSize));
    return AESDecryptCBCRaw(wrappingKey, kZeroIV, wrappedKey.substr(0, kKeySize));
}

void Seal(const Credentials& credentials, std::string_view fileKey, std::string& entry, std::string& wrappedKey) {
    const std::string validationSalt = SecureRandomBytes(kSaltSize);
    const std::string keySalt = SecureRandomBytes(kSaltSize);
    entry = credentials.Hash(validationSalt) + validationSalt + keySalt;
    wrappedKey = AESEncryptCBCRaw(credentials.Hash(keySalt), kZeroIV, fileKey);
}

std::string SealPermissions(const TPDFEncryption& encryption, std::string_view fileKey) {
    std::string block;
    AppendU32LE(block, encryption.P);
    // After the 4 bytes of P come 4 filler bytes, the metadata flag at offset 8 and the marker at
    // 9. That makes 12 bytes, and 4 random ones complete the block.
    block.append("\xFF\xFF\xFF\xFF").append(encryption.EncryptMetadata ? "T" : "F").append(kPermsMarker);
    block += SecureRandomBytes(static_cast<int>(kAESBlockSize - block.size()));
    return AESEncryptCBCRaw(fileKey, kZeroIV, block);
}

}  // namespace

std::optional<std::string> OpenAsUser(const TPDFEncryption& encryption, std::string_view password) {
    return Open({encryption.R, password, {}}, encryption.U, encryption.UE);
}

std::optional<std::string> OpenAsOwner(const TPDFEncryption& encryption, std::string_view password) {
    if (encryption.U.size() < kEntrySize) return std::nullopt;
    // The owner's hash takes exactly 48 bytes of U, so a longer U gives the same result as its
    // first 48 bytes. The temporary string lives until Open returns, which keeps the view in
    // Credentials valid.
    return Open({encryption.R, password, encryption.U.substr(0, kEntrySize)}, encryption.O, encryption.OE);
}

std::optional<uint32_t> SealedPermissions(const TPDFEncryption& encryption, std::string_view fileKey) {
    const std::string block = AESDecryptCBCRaw(fileKey, kZeroIV, encryption.Perms.substr(0, kAESBlockSize));
    // The test for an empty block must come first, since substr at offset 9 would throw on it.
    if (block.empty() || !block.substr(kPermsMarkerOffset).starts_with(kPermsMarker)) return std::nullopt;
    return ByteReader(block).U32LE();
}

std::string SetPasswords(TPDFEncryption& encryption, std::string_view ownerPassword, std::string_view userPassword) {
    std::string fileKey = SecureRandomBytes(kKeySize);
    // The user entry goes first because the owner's hashes take in the new U. R, P and
    // EncryptMetadata are read here, so they must be set before the call.
    Seal({encryption.R, userPassword, {}}, fileKey, encryption.U, encryption.UE);
    Seal({encryption.R, ownerPassword, encryption.U}, fileKey, encryption.O, encryption.OE);
    encryption.Perms = SealPermissions(encryption, fileKey);
    return fileKey;
}

}  // namespace quorio::pdf::aes256_keys
