#include "pdf/document/features/fingerprint.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "base/text.h"
#include "pdf/document/document.h"
#include "pdf/objects/security/aes256_keys.h"
#include "pdf/objects/security/ciphers.h"
#include "pdf/objects/security/encryption_dictionary.h"
#include "pdf/objects/security/md5_keys.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kTag = "QuorioFingerprint01";
constexpr int kNumberDigits = 8;
/// Ends the text when the metadata is left in the clear, which changes the key that a password leads to.
constexpr std::string_view kClearMetadata = "M";

struct Fingerprint {
    TPDFEncryption Encryption;
    std::string IDText;
    std::string FileKey;
};

/// The one place that says in which order the fields stand.
template <class Visitor>
void VisitFields(Fingerprint& fingerprint, Visitor& visitor) {
    TPDFEncryption& encryption = fingerprint.Encryption;
    visitor.Bytes(encryption.O);
    visitor.Bytes(encryption.U);
    visitor.Number(encryption.Length);
    visitor.Number(encryption.P);
    visitor.Number(encryption.V);
    visitor.Number(encryption.R);
    visitor.Bytes(fingerprint.IDText);
    visitor.Bytes(fingerprint.FileKey);
    visitor.Number(encryption.Algorithm);
    visitor.Bytes(encryption.UE);
    visitor.Bytes(encryption.OE);
    visitor.Bytes(encryption.Perms);
}

struct FieldWriter {
    template <class T>
    void Number(T value) {
        Text += IntToHex(static_cast<uint32_t>(value), kNumberDigits);
    }
    void Bytes(std::string_view bytes) {
        Number(bytes.size());
        Text += bytes;
    }

    std::string Text{kTag};
};

struct FieldReader {
    std::string_view Take(size_t size) {
        const std::string_view field = Rest.substr(0, size);
        if (field.size() < size) IsSound = false;
        Rest.remove_prefix(field.size());
        return field;
    }
    template <class T>
    void Number(T& value) {
        const std::optional<int64_t> number = ParseInt64(Take(kNumberDigits), 16);
        if (!number) IsSound = false;
        value = static_cast<T>(number.value_or(0));
    }
    void Bytes(std::string& bytes) {
        uint32_t size = 0;
        Number(size);
        bytes = Take(size);
    }

    std::string_view Rest;
    bool IsSound = true;
};

std::optional<Fingerprint> ReadFingerprint(std::string_view text, std::string_view key) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](char digit) { return HexDigitValue(digit) >= 0; });
    digits.resize(digits.size() / 2 * 2);
    const std::string plain = RC4Crypt(key, DecodeHexDigits(digits));

    FieldReader reader{plain};
    if (reader.Take(kTag.size()) != kTag) return std::nullopt;
    Fingerprint fingerprint;
    VisitFields(fingerprint, reader);
    fingerprint.Encryption.EncryptMetadata = reader.Rest != kClearMetadata;
    const bool keyFits =
        !fingerprint.FileKey.empty() && std::ssize(fingerprint.FileKey) == fingerprint.Encryption.Length / 8;
    return reader.IsSound && keyFits ? std::optional(fingerprint) : std::nullopt;
}

/// Null when a reader would not take the dictionary for the encryption that it was made from.
TPDFDictionary* NewCheckedDictionary(TPDFStructure& store, const TPDFEncryption& encryption) {
    TPDFDictionary* dictionary = NewEncryptionDictionary(store, encryption);
    dictionary->AddNumber("Length", encryption.Length);
    if (encryption.Strength() != TPDFEncryptionStrength::esStd) AddCryptFilter(*dictionary, encryption);
    const TPDFEncryption read = ReadEncryptionDictionary(*dictionary);
    const bool agrees =
        read.IsSupported() && read.Algorithm == encryption.Algorithm && read.Length == encryption.Length;
    return agrees ? dictionary : nullptr;
}

/// Whether the file key is the one that the passwords of the fingerprint lead to.
bool KeyFitsPasswords(const Fingerprint& fingerprint, std::string_view fileID) {
    const TPDFEncryption& encryption = fingerprint.Encryption;
    if (encryption.Algorithm == TPDFEncryptionAlgorithm::eaAES256) {
        return aes256_keys::SealedPermissions(encryption, fingerprint.FileKey) == encryption.P;
    }
    return md5_keys::KeyFits(encryption, fileID, fingerprint.FileKey);
}

}  // namespace

std::string EncryptionFingerprint(TPDFDocument& document) {
    const StandardSecurityHandler* handler = document.Security().Handler();
    if (handler == nullptr || document.Settings.FingerprintKey.empty()) return {};
    Fingerprint fingerprint{handler->Encryption(), document.GetID()->Output(), handler->FileKey()};
    FieldWriter writer;
    VisitFields(fingerprint, writer);
    if (!fingerprint.Encryption.EncryptMetadata) writer.Text += kClearMetadata;

    std::string digits;
    for (const unsigned char byte : RC4Crypt(document.Settings.FingerprintKey, writer.Text))
        digits += IntToHex(byte, 2);
    return digits;
}

bool EncryptWithFingerprint(TPDFDocument& document, std::string_view fingerprint) {
    DocumentSecurity& security = document.Security();
    // Only whoever could lift the present encryption may put another in its place.
    const bool isEncrypted = security.Encrypted() == TPDFEncrypted::peEncrypted;
    if (security.Encrypted() == TPDFEncrypted::peUnknownEncryption || (isEncrypted && !security.IsOwnerPassword()))
        return false;
    const std::optional<Fingerprint> fields = ReadFingerprint(fingerprint, document.Settings.FingerprintKey);
    if (!fields) return false;
    TPDFStructure& store = document.Structure();
    auto* id = As<TPDFArray>(store.Decode(fields->IDText));
    TPDFDictionary* dictionary = NewCheckedDictionary(store, fields->Encryption);
    if (id == nullptr || dictionary == nullptr || !KeyFitsPasswords(*fields, ReadFileID(id))) return false;
    // Every object still enciphered under the old key is read with it before the new key takes over.
    if (isEncrypted) security.Decrypt();

    // The first part of the identifier is in the key; the second tells this file from the other.
    if (id->Count() == 2) id->Replace(1, store.NewString(NewFileID(), TPDFStringMode::smHex));
    document.Trailer()->Add("ID", id);
    return document.Security().EncryptWith({fields->Encryption, ReadFileID(id), fields->FileKey}, dictionary);
}

}  // namespace quorio::pdf
