// What an encrypted document says about its encryption: the values of the encryption dictionary of the standard
// security handler (ISO 32000-1, 7.6.3; ISO 32000-2, 7.6.4), and the permissions packed into its /P word.

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace quorio::pdf {

enum class TPDFEncryptionAlgorithm { eaRC4, eaAES128, eaAES256 };

enum class TPDFEncryptionStrength {
    esStd,            ///< 40-bit RC4
    es128Bit,         ///< 128-bit RC4
    esAES128Bit,      ///< revision 4
    esAES256Bit,      ///< revision 5
    es48Bit,          ///< never found in a file; a new encryption takes it as es128Bit
    esVariable,       ///< RC4 between 40 and 128 bits; a new encryption takes it as es128Bit
    esAES256BitAcroX  ///< revision 6
};

enum class TPDFEncrypted { peDecrypted, peEncrypted, peUnknownEncryption };

/// The values are the bits of /P. The last four do not exist at 40 bits.
enum class TPDFPermission : uint32_t {
    ppCanPrint = 4,
    ppCanChange = 8,
    ppCanCopy = 16,
    ppCanAddNotes = 32,
    ppCanFillFields = 256,
    ppCanCopyAccess = 512,
    ppCanAssemble = 1024,
    ppCanPrintFull = 2048
};

/// A set of permissions. They are read and written; enforcing them is up to the host.
class TPDFPermissions {
public:
    TPDFPermissions() = default;
    TPDFPermissions(std::initializer_list<TPDFPermission> permissions);
    static TPDFPermissions All();
    static TPDFPermissions FromP(uint32_t word);

    bool Contains(TPDFPermission permission) const;
    void Include(TPDFPermission permission);
    bool operator==(const TPDFPermissions&) const = default;

private:
    uint32_t FBits = 0;
};

/// The /P word that grants `permissions`.
uint32_t ComputePermissionKey(TPDFPermissions permissions, TPDFEncryptionStrength strength);

struct TPDFEncryption {
    static constexpr int kShortestKeyBits = 40;
    static constexpr int kLongestRC4KeyBits = 128;
    static constexpr int kAES128KeyBits = 128;
    static constexpr int kAES256KeyBits = 256;

    int V = 0;       ///< version of the algorithm; 0 when the encryption is none that we support
    int R = 0;       ///< revision of the handler
    int Length = 0;  ///< of the file key, in bits
    /// The dictionary gave no length. The default is 40 bits, but some writers mean 128: both are tried.
    bool LengthIsAssumed = false;
    TPDFEncryptionAlgorithm Algorithm = TPDFEncryptionAlgorithm::eaRC4;
    std::string O, U;    ///< what the owner and the user password are checked against
    std::string OE, UE;  ///< AES-256: the file key under each password
    std::string Perms;   ///< AES-256: P under the file key
    uint32_t P = 0;
    bool EncryptMetadata = true;

    /// The version, revision, length and algorithm of a new encryption, without its keys.
    static TPDFEncryption ForStrength(TPDFEncryptionStrength strength);

    bool IsSupported() const { return V != 0; }
    TPDFEncryptionStrength Strength() const;
    TPDFPermissions Permissions() const { return TPDFPermissions::FromP(P); }
};

}  // namespace quorio::pdf
