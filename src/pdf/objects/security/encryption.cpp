/*
 * Translates both ways between what a caller asks for and what the encryption dictionary stores.
 * Permissions become a /P word in ComputePermissionKey and come back through FromP; a strength
 * becomes version, revision, length and algorithm in ForStrength, and Strength reads it back from
 * the last three. The round trip is not exact: es48Bit and esVariable come back as es128Bit.
 */
#include "pdf/objects/security/encryption.h"

namespace quorio::pdf {

using enum TPDFEncryptionAlgorithm;
using enum TPDFEncryptionStrength;
using enum TPDFPermission;

namespace {

constexpr std::initializer_list<TPDFPermission> kBasicPermissions{ppCanPrint, ppCanChange, ppCanCopy, ppCanAddNotes};
constexpr std::initializer_list<TPDFPermission> kExtraPermissions{ppCanFillFields, ppCanCopyAccess, ppCanAssemble,
                                                                  ppCanPrintFull};

/// The two lowest bits are reserved as clear, all others that mean nothing as set.
constexpr uint32_t kEverythingAllowed = 0xFFFFFFFC;

uint32_t Bit(TPDFPermission permission) {
    return static_cast<uint32_t>(permission);
}

}  // namespace

TPDFPermissions::TPDFPermissions(std::initializer_list<TPDFPermission> permissions) {
    for (const TPDFPermission permission : permissions) Include(permission);
}

TPDFPermissions TPDFPermissions::All() {
    TPDFPermissions all(kBasicPermissions);
    all.FBits |= TPDFPermissions(kExtraPermissions).FBits;
    return all;
}

TPDFPermissions TPDFPermissions::FromP(uint32_t word) {
    TPDFPermissions granted = All();
    // Masking with All() drops the reserved bits, so two sets compare equal whenever their named
    // permissions agree.
    granted.FBits &= word;
    return granted;
}

bool TPDFPermissions::Contains(TPDFPermission permission) const {
    return (FBits & Bit(permission)) != 0;
}

void TPDFPermissions::Include(TPDFPermission permission) {
    FBits |= Bit(permission);
}

uint32_t ComputePermissionKey(TPDFPermissions permissions, TPDFEncryptionStrength strength) {
    // Starts from everything granted and clears what is missing. With ppCanPrint alone, bits 8, 16
    // and 32 go, which leaves 0xFFFFFFC4 at esStd; other strengths also lose 0xF00, which leaves
    // 0xFFFFF0C4.
    uint32_t word = kEverythingAllowed;
    const auto clearMissing = [&](std::initializer_list<TPDFPermission> group) {
        for (const TPDFPermission permission : group) {
            if (!permissions.Contains(permission)) word &= ~Bit(permission);
        }
    };
    clearMissing(kBasicPermissions);
    // At 40 bits the extra bits stay set even if the caller left them out, so FromP later reports
    // them as granted.
    if (strength != esStd) clearMissing(kExtraPermissions);
    return word;
}

TPDFEncryption TPDFEncryption::ForStrength(TPDFEncryptionStrength strength) {
    const auto make = [](int version, int revision, int bits, TPDFEncryptionAlgorithm algorithm) {
        TPDFEncryption encryption;
        encryption.V = version;
        encryption.R = revision;
        encryption.Length = bits;
        encryption.Algorithm = algorithm;
        return encryption;
    };
    switch (strength) {
        case esStd: return make(1, 2, kShortestKeyBits, eaRC4);
        case esAES128Bit: return make(4, 4, kAES128KeyBits, eaAES128);
        case esAES256Bit: return make(5, 5, kAES256KeyBits, eaAES256);
        case esAES256BitAcroX: return make(5, 6, kAES256KeyBits, eaAES256);
        default: return make(2, 3, kLongestRC4KeyBits, eaRC4);
    }
}

TPDFEncryptionStrength TPDFEncryption::Strength() const {
    if (Algorithm == eaAES256) return R == 6 ? esAES256BitAcroX : esAES256Bit;
    if (Algorithm == eaAES128) return esAES128Bit;
    if (Length == kShortestKeyBits) return esStd;
    // RC4 at 64 bits is esVariable; a length below 40, or of 128 and more, counts as es128Bit.
    return Length > kShortestKeyBits && Length < kLongestRC4KeyBits ? esVariable : es128Bit;
}

}  // namespace quorio::pdf
