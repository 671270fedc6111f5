/*
 * Reads the encryption dictionary into a TPDFEncryption and writes one back. Reading takes V and R
 * first, because ReadCipher picks the algorithm and key length from that pair, going through the
 * crypt filter for versions 4 and 5; the password entries are copied once the cipher is known. Any
 * mismatch on the way gives a default TPDFEncryption, whose V of 0 marks it as unsupported.
 * Writing follows the same split, with AddCryptFilter supplying the part that ReadCryptFilter
 * expects.
 */
#include "pdf/objects/security/encryption_dictionary.h"

#include "pdf/objects/structure.h"
#include "platform/crypto/secure_random.h"

namespace quorio::pdf {

using enum TPDFEncryptionAlgorithm;

namespace {

constexpr std::string_view kStandardFilter = "Standard";
constexpr std::string_view kCryptFilter = "StdCF";
constexpr int kFirstVersionWithCryptFilters = 4;

// Uses the raw entry, so a missing key or a value of another type ends as an empty optional, for
// which callers choose their own default.
std::optional<int> IntegerIn(const TPDFDictionary& dictionary, std::string_view key) {
    return IntegerOf(As<TPDFNumeric>(dictionary.GetRaw(key)));
}

std::string_view NameIn(const TPDFDictionary& dictionary, std::string_view key) {
    return NameOf(As<TPDFName>(dictionary.GetRaw(key)));
}

std::string_view StringIn(const TPDFDictionary& dictionary, std::string_view key) {
    return StringOf(As<TPDFString>(dictionary.GetRaw(key)));
}

std::string_view MethodName(TPDFEncryptionAlgorithm algorithm) {
    switch (algorithm) {
        case eaAES128: return "AESV2";
        case eaAES256: return "AESV3";
        default: return "V2";
    }
}

/// The crypt filter that serves both strings and streams, or null.
const TPDFDictionary* CommonCryptFilter(const TPDFDictionary& dictionary) {
    // Strings and streams share one cipher here, so a document that names another filter for
    // either of them is turned down as a whole.
    if (NameIn(dictionary, "StrF") != kCryptFilter || NameIn(dictionary, "StmF") != kCryptFilter) return nullptr;
    const auto* filters = ResolveAs<TPDFDictionary>(dictionary.GetRaw("CF"));
    return filters ? ResolveAs<TPDFDictionary>(filters->GetRaw(kCryptFilter)) : nullptr;
}

void SetRC4Length(TPDFEncryption& encryption, std::optional<int> bits) {
    encryption.Length = bits.value_or(TPDFEncryption::kShortestKeyBits);
    // The flag makes the password checks try a 16-byte key after the 5-byte one.
    encryption.LengthIsAssumed = !bits;
}

/// Sets the algorithm and the key length from the crypt filter; false when it is not one of ours.
bool ReadCryptFilter(const TPDFDictionary& dictionary, TPDFEncryption& encryption) {
    const TPDFDictionary* filter = CommonCryptFilter(dictionary);
    if (!filter) return false;
    // Read for versions 4 and 5 alone; earlier versions keep the default of true. The value also
    // enters the file key, so a wrong one makes a right password fail.
    encryption.EncryptMetadata = BooleanOf(As<TPDFBoolean>(dictionary.GetRaw("EncryptMetadata"))).value_or(true);

    const std::string_view method = NameIn(*filter, "CFM");
    // Version 5 fixes the cipher and length whatever /CFM and /Length say; the comparison at the
    // end still rejects a filter whose method is not AESV3.
    if (encryption.V > kFirstVersionWithCryptFilters) {
        encryption.Algorithm = eaAES256;
        encryption.Length = TPDFEncryption::kAES256KeyBits;
    } else if (method == MethodName(eaAES128)) {
        encryption.Algorithm = eaAES128;
        encryption.Length = TPDFEncryption::kAES128KeyBits;
    } else {
        // Some writers count a crypt filter's length in bytes, others in bits.
        std::optional<int> length = IntegerIn(*filter, "Length");
        // A value from 1 to 39 is taken as bytes: 16 becomes 128 bits and 5 becomes 40, while 40
        // or 128 stays. An empty optional compares as less than 0, so it is not dereferenced here.
        if (length > 0 && length < TPDFEncryption::kShortestKeyBits) *length *= 8;
        SetRC4Length(encryption, length);
    }
    // In the RC4 branch Algorithm still has its default, eaRC4, so a method other than V2 fails
    // here.
    return method == MethodName(encryption.Algorithm);
}

/// Sets the algorithm and the key length; false when the version and the revision are no pair that we know.
bool ReadCipher(const TPDFDictionary& dictionary, TPDFEncryption& encryption) {
    const int version = encryption.V;
    const int revision = encryption.R;
    if ((version == 1 || version == 2) && (revision == 2 || revision == 3)) {
        // Version 1 with revision 2 ignores /Length. Passing the constant counts as a given
        // length, so LengthIsAssumed stays false; the other three pairs depend on the entry.
        const bool isAlways40Bits = version == 1 && revision == 2;
        SetRC4Length(encryption, isAlways40Bits ? TPDFEncryption::kShortestKeyBits : IntegerIn(dictionary, "Length"));
        return true;
    }
    const bool hasCryptFilters = (version == 4 && revision == 4) || (version == 5 && (revision == 5 || revision == 6));
    return hasCryptFilters && ReadCryptFilter(dictionary, encryption);
}

}  // namespace

void AddCryptFilter(TPDFDictionary& dictionary, const TPDFEncryption& encryption) {
    dictionary.AddName("StrF", kCryptFilter);
    dictionary.AddName("StmF", kCryptFilter);
    TPDFDictionary* filter = dictionary.AddDictionary("CF")->AddDictionary(kCryptFilter);
    // Counted in bytes inside the crypt filter, 16 for a 128-bit key, whereas the /Length of the
    // encryption dictionary itself is in bits.
    const int keySize = encryption.Length / 8;
    filter->AddName("AuthEvent", "DocOpen");
    filter->AddNumber("Length", keySize);
    filter->AddName("CFM", MethodName(encryption.Algorithm));
    // Left out when true, since true is what a reader assumes for a missing entry.
    if (!encryption.EncryptMetadata) dictionary.AddBoolean("EncryptMetadata", false);
}

TPDFEncryption ReadEncryptionDictionary(const TPDFDictionary& dictionary) {
    TPDFEncryption encryption;
    encryption.V = IntegerIn(dictionary, "V").value_or(0);
    encryption.R = IntegerIn(dictionary, "R").value_or(0);
    // Returns a fresh value because `encryption` already holds the V that was read, and a nonzero
    // V would make IsSupported() true.
    if (NameIn(dictionary, "Filter") != kStandardFilter || !ReadCipher(dictionary, encryption)) return {};

    // /P is stored as a signed number: -4 becomes 0xFFFFFFFC.
    encryption.P = static_cast<uint32_t>(IntegerIn(dictionary, "P").value_or(0));
    encryption.O = StringIn(dictionary, "O");
    encryption.U = StringIn(dictionary, "U");
    if (encryption.Algorithm == eaAES256) {
        encryption.OE = StringIn(dictionary, "OE");
        encryption.UE = StringIn(dictionary, "UE");
        encryption.Perms = StringIn(dictionary, "Perms");
    }
    return encryption;
}

TPDFDictionary* NewEncryptionDictionary(TPDFStructure& structure, const TPDFEncryption& encryption) {
    using enum TPDFStringMode;
    TPDFDictionary* dictionary = structure.NewDictionary();
    dictionary->AddName("Filter", kStandardFilter);
    dictionary->AddNumber("V", encryption.V);
    dictionary->AddNumber("R", encryption.R);
    // Version 1 with revision 2 implies 40 bits, so that pair goes without a length.
    if (encryption.V > 1 || encryption.R > 2) dictionary->AddNumber("Length", encryption.Length);
    if (encryption.V >= kFirstVersionWithCryptFilters) AddCryptFilter(*dictionary, encryption);
    dictionary->AddString("O", encryption.O, smHex);
    dictionary->AddString("U", encryption.U, smHex);
    if (encryption.Algorithm == eaAES256) {
        dictionary->AddString("OE", encryption.OE, smHex);
        dictionary->AddString("UE", encryption.UE, smHex);
        dictionary->AddString("Perms", encryption.Perms, smHex);
    }
    // The cast back to signed writes 0xFFFFFFFC as -4, the form that ReadEncryptionDictionary
    // turns back.
    dictionary->AddNumber("P", static_cast<int32_t>(encryption.P));
    return dictionary;
}

std::string ReadFileID(const TPDFObject* id) {
    const auto* strings = As<TPDFArray>(id);
    // The bytes are copied, so the result does not depend on the array's lifetime.
    return std::string(strings ? StringOf(As<TPDFString>(strings->GetItem(0))) : "");
}

std::string NewFileID() {
    constexpr int kFileIDSize = 16;
    return platform::SecureRandomBytes(kFileIDSize);
}

}  // namespace quorio::pdf
