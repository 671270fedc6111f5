// The security state of a document that is open for direct access: whether it is encrypted at all, the password that
// was accepted, and the standard security handler that does the work. The password checks, SecurityInfo, which makes
// some of them, and SetupEncryption pass on what the handler throws (security_handler.h).

#pragma once

#include <string>
#include <string_view>

#include "pdf/objects/security/security_handler.h"

namespace quorio::pdf {

/// The questions that `SecurityInfo` answers.
enum class SecurityItem {
    Method,
    UserPassword,
    OwnerPassword,
    Printing,
    Changing,
    Copying,
    AddingNotes,
    FillingFields,
    CopyingForAccess,
    Assembling,
    Strength,
    OpenedAsUser,
    OpenedAsOwner,
    VariableKeyLength,
};

/// The answers of `SecurityInfo`; hosts see the numbers.
enum SecurityAnswer {
    kSecurityNone = 0,
    kSecurityStandard = 1,
    kSecurityNo = 2,
    kSecurityYes = 3,
    kSecurityFullyAllowed = 4,
    kSecurityNotAllowed = 5,
    kSecurityAllowed = 6,
    kSecurityRC4With40Bits = 7,
    kSecurityRC4With128Bits = 8,
    kSecurityUnknown = 9,
    kSecurityLowResolution = 10,
    kSecurityBlank = 11,
    kSecurityAES128 = 12,
    kSecurityAES256 = 13,
    kSecurityVariableRC4 = 14,
    kSecurityAES256Revision6 = 15,
};

class TDirectPDFCrypt {
public:
    TDirectPDFCrypt(TPDFEncryption encryption, TPDFEncrypted encrypted, std::string fileID);

    TPDFEncrypted Encrypted() const { return FEncrypted; }
    const StandardSecurityHandler& Handler() const { return FHandler; }

    const std::string& FileID() const { return FFileID; }
    /// The identifier that a later SetupEncryption works with.
    void SetFileID(std::string fileID) { FFileID = std::move(fileID); }

    /// Only the empty password is right for a document that is not encrypted.
    bool IsUserPassword(std::u16string_view password) const;
    bool IsOwnerPassword(std::u16string_view password) const;
    /// Unlocks the handler when the password is the user's or the owner's, and tells whether it is. A wrong one
    /// leaves the handler as it was, but forgets the password that was accepted before.
    bool SetPassword(std::u16string_view password);

    /// A SecurityAnswer, or for VariableKeyLength the number of bits.
    int SecurityInfo(SecurityItem item) const;

    /// Replaces the handler by that of a new encryption.
    void SetupEncryption(const EncryptionRequest& request);

private:
    int EncryptedInfo(SecurityItem item) const;

    TPDFEncrypted FEncrypted;
    std::string FFileID;
    StandardSecurityHandler FHandler;
    std::u16string FPassword;  ///< the accepted one
};

}  // namespace quorio::pdf
