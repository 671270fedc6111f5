/*
 * Derives and checks the keys for RC4 and AES-128 documents. A KeyMaker fixes one key size and
 * runs the algorithms on two primitives, DeriveKey for MD5 and Encipher for RC4. The opening
 * functions try one or two makers and return the first key that reproduces U; an owner password is
 * first turned into a user password by deciphering O. SetPasswords runs the same steps forward to
 * fill in O and U.
 */
#include "pdf/objects/security/md5_keys.h"

#include <vector>

#include "base/bytes.h"
#include "pdf/objects/security/ciphers.h"
#include "pdf/objects/security/md5.h"

namespace quorio::pdf::md5_keys {
namespace {

constexpr size_t kPasswordSize = 32;
// The size is given explicitly because the text contains zero bytes, at the first of which a plain
// literal would end.
constexpr std::string_view kPadding{
    "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
    "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
    kPasswordSize};
constexpr size_t kDigestSize = sizeof(MD5Digest);
constexpr size_t kShortestKeySize = TPDFEncryption::kShortestKeyBits / 8;
constexpr int kExtraDigestRounds = 50;
constexpr int kStrengthenedPasses = 20;

std::string Padded(std::string_view password) {
    // "abc" is followed by the first 29 bytes of the padding, an empty password gives the whole
    // padding, and anything past 32 bytes is cut off. Text that is already 32 bytes long passes
    // unchanged, so a password recovered from O can be padded again.
    return std::string(password).append(kPadding).substr(0, kPasswordSize);
}

/// The algorithms for one document at one key size.
class KeyMaker {
public:
    // Keeps a reference and a view, so the encryption and the file identifier must outlive the
    // maker. A key size other than 5 bytes turns on the extra rounds even at revision 2.
    KeyMaker(const TPDFEncryption& encryption, std::string_view fileID, size_t keySize)
        : FEncryption(encryption),
          FFileID(fileID),
          FKeySize(keySize),
          FIsStrengthened(encryption.R >= 3 || keySize != kShortestKeySize) {}

    size_t KeySize() const { return FKeySize; }

    /// Algorithm 2.
    std::string FileKey(std::string_view userPassword) const {
        // O, P and the identifier must follow in this order, since the digest depends on it. P
        // goes in low byte first: 0xFFFFFFFC adds FC FF FF FF.
        std::string seed = Padded(userPassword) + FEncryption.O;
        AppendU32LE(seed, FEncryption.P);
        seed += FFileID;
        if (!FEncryption.EncryptMetadata) seed += "\xFF\xFF\xFF\xFF";
        return DeriveKey(seed, FKeySize);
    }

    /// Algorithms 4 and 5: the part of U that has a meaning.
    std::string UserEntry(std::string_view fileKey) const {
        // Gives 16 bytes when strengthened and 32 otherwise.
        return Encipher(fileKey, FIsStrengthened ? MD5OfBytes(std::string(kPadding).append(FFileID)) : Padded(""));
    }

    /// Algorithm 3, which turns the padded user password into O, and O back into the password.
    std::string CryptOwnerEntry(std::string_view ownerPassword, size_t rehashedSize, std::string data) const {
        return Encipher(DeriveKey(Padded(ownerPassword), rehashedSize), std::move(data));
    }

    /// Algorithm 6.
    std::optional<std::string> OpenAsUser(std::string_view password) const {
        std::string key = FileKey(password);
        // Compares a prefix, because in the strengthened form the bytes of U after the first 16
        // carry no meaning.
        if (FEncryption.O.size() < kPasswordSize || !FEncryption.U.starts_with(UserEntry(key))) return std::nullopt;
        return key;
    }

private:
    std::string DeriveKey(std::string_view seed, size_t rehashedSize) const {
        MD5Digest digest = MD5OfString(seed);
        for (int round = 0; FIsStrengthened && round < kExtraDigestRounds; ++round) {
            // Both `rehashedSize` and FKeySize must stay within the 16 bytes of the digest, as
            // they are read straight from it.
            digest = MD5OfString({digest.data(), rehashedSize});
        }
        return {digest.data(), FKeySize};
    }

    /// Each pass only lays a key stream over the data, so their order is free and this deciphers too.
    std::string Encipher(std::string_view key, std::string data) const {
        for (int pass = 0; pass < (FIsStrengthened ? kStrengthenedPasses : 1); ++pass) {
            std::string passKey(key);
            // Pass 0 leaves the key as it is, so the unstrengthened form is a single RC4 run with
            // the key itself.
            for (char& byte : passKey) byte = static_cast<char>(byte ^ pass);
            data = RC4Crypt(passKey, data);
        }
        return data;
    }

    const TPDFEncryption& FEncryption;
    std::string_view FFileID;
    size_t FKeySize;
    bool FIsStrengthened;
};

size_t KeySize(const TPDFEncryption& encryption) {
    using enum TPDFEncryptionStrength;
    const TPDFEncryptionStrength strength = encryption.Strength();
    // 40 bits give 5 bytes and 64 give 8; the remaining strengths use the full 16.
    return strength == esStd || strength == esVariable ? static_cast<size_t>(encryption.Length / 8) : kDigestSize;
}

std::vector<KeyMaker> MakersToTry(const TPDFEncryption& encryption, std::string_view fileID) {
    // An assumed length is 40 bits, so the 5-byte key is tried first and the 16-byte one second.
    std::vector<KeyMaker> makers{{encryption, fileID, KeySize(encryption)}};
    if (encryption.LengthIsAssumed) makers.emplace_back(encryption, fileID, kDigestSize);
    return makers;
}

}  // namespace

std::optional<std::string> OpenAsUser(const TPDFEncryption& encryption, std::string_view fileID,
                                      std::string_view password) {
    for (const KeyMaker& maker : MakersToTry(encryption, fileID)) {
        if (auto key = maker.OpenAsUser(password)) return key;
    }
    return std::nullopt;
}

std::optional<std::string> OpenAsOwner(const TPDFEncryption& encryption, std::string_view fileID,
                                       std::string_view password) {
    for (const KeyMaker& maker : MakersToTry(encryption, fileID)) {
        // Below 128 bits, writers disagree on whether the whole digest or only the key's bytes are hashed again.
        for (const size_t rehashedSize : {kDigestSize, maker.KeySize()}) {
            // Deciphering with a wrong owner password still gives bytes, not an error; the check
            // against U is what tells them from the real user password.
            if (auto key = maker.OpenAsUser(maker.CryptOwnerEntry(password, rehashedSize, encryption.O))) return key;
        }
    }
    return std::nullopt;
}

bool KeyFits(const TPDFEncryption& encryption, std::string_view fileID, std::string_view fileKey) {
    if (fileKey.empty() || encryption.O.size() < kPasswordSize) return false;
    // The key size comes from the key itself, so an assumed length needs no second try.
    return encryption.U.starts_with(KeyMaker(encryption, fileID, fileKey.size()).UserEntry(fileKey));
}

std::string SetPasswords(TPDFEncryption& encryption, std::string_view fileID, std::string_view ownerPassword,
                         std::string_view userPassword) {
    const KeyMaker maker(encryption, fileID, KeySize(encryption));
    // O has to come first: the maker refers to `encryption`, so FileKey below digests the O just
    // stored. P, R and Length must be set before the call for the same reason.
    encryption.O = maker.CryptOwnerEntry(ownerPassword, maker.KeySize(), Padded(userPassword));
    std::string fileKey = maker.FileKey(userPassword);
    encryption.U = maker.UserEntry(fileKey);
    // Fills the 16 meaningful bytes of the strengthened form with zeros up to 32; the other form
    // already has 32.
    encryption.U.resize(kPasswordSize);
    return fileKey;
}

std::string ObjectKey(TPDFEncryptionAlgorithm algorithm, std::string_view fileKey, int objNum, int genNum) {
    std::string seed(fileKey);
    AppendLE(seed, objNum, 3);
    AppendLE(seed, genNum, 2);
    // Measured before the salt is added, so the salt does not lengthen the key. A 5-byte file key
    // gives 5 + 3 + 2 = 10 bytes; a 16-byte one gives 21, which the digest caps at 16.
    const size_t keySize = seed.size();
    if (algorithm == TPDFEncryptionAlgorithm::eaAES128) seed += "sAlT";
    return MD5OfBytes(seed).substr(0, keySize);
}

}  // namespace quorio::pdf::md5_keys
