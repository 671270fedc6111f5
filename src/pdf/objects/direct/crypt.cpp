#include "pdf/objects/direct/crypt.h"

#include <utility>

namespace quorio::pdf {

using enum TPDFEncrypted;
using enum TPDFEncryptionStrength;
using enum TPDFPermission;

namespace {

SecurityAnswer YesIf(bool condition) {
    return condition ? kSecurityYes : kSecurityNo;
}

SecurityAnswer AllowedIf(bool condition) {
    return condition ? kSecurityAllowed : kSecurityNotAllowed;
}

SecurityAnswer UnencryptedInfo(SecurityItem item) {
    if (item == SecurityItem::Method) return kSecurityNone;
    if (item == SecurityItem::UserPassword || item == SecurityItem::OwnerPassword) return kSecurityNo;
    if (item == SecurityItem::Printing) return kSecurityFullyAllowed;
    return item >= SecurityItem::Changing && item <= SecurityItem::Assembling ? kSecurityAllowed : kSecurityBlank;
}

SecurityAnswer PrintingInfo(TPDFPermissions permissions, TPDFEncryptionStrength strength) {
    if (!permissions.Contains(ppCanPrint)) return kSecurityNotAllowed;
    return strength == esStd || permissions.Contains(ppCanPrintFull) ? kSecurityFullyAllowed : kSecurityLowResolution;
}

SecurityAnswer StrengthInfo(TPDFEncryptionStrength strength) {
    switch (strength) {
        case esStd: return kSecurityRC4With40Bits;
        case es128Bit: return kSecurityRC4With128Bits;
        case esAES128Bit: return kSecurityAES128;
        case esAES256Bit: return kSecurityAES256;
        case esAES256BitAcroX: return kSecurityAES256Revision6;
        default: return kSecurityVariableRC4;
    }
}

}  // namespace

TDirectPDFCrypt::TDirectPDFCrypt(TPDFEncryption encryption, TPDFEncrypted encrypted, std::string fileID)
    : FEncrypted(encrypted), FFileID(std::move(fileID)), FHandler(std::move(encryption), FFileID) {}

bool TDirectPDFCrypt::IsUserPassword(std::u16string_view password) const {
    return FEncrypted == peDecrypted ? password.empty() : FHandler.IsUserPassword(password);
}

bool TDirectPDFCrypt::IsOwnerPassword(std::u16string_view password) const {
    return FEncrypted == peDecrypted ? password.empty() : FHandler.IsOwnerPassword(password);
}

bool TDirectPDFCrypt::SetPassword(std::u16string_view password) {
    const bool isAccepted = FEncrypted == peDecrypted
                                ? password.empty()
                                : FHandler.UnlockAsUser(password) || FHandler.UnlockAsOwner(password);
    FPassword = isAccepted ? password : u"";
    return isAccepted;
}

int TDirectPDFCrypt::SecurityInfo(SecurityItem item) const {
    if (FEncrypted == peUnknownEncryption) return kSecurityUnknown;
    return FEncrypted == peDecrypted ? UnencryptedInfo(item) : EncryptedInfo(item);
}

int TDirectPDFCrypt::EncryptedInfo(SecurityItem item) const {
    const TPDFEncryption& encryption = FHandler.Encryption();
    const TPDFPermissions permissions = encryption.Permissions();
    const TPDFEncryptionStrength strength = encryption.Strength();
    const bool has128Bits = strength == es128Bit || strength == esAES128Bit;
    switch (item) {
        case SecurityItem::Method: return kSecurityStandard;
        case SecurityItem::UserPassword: return YesIf(!IsUserPassword(u""));
        case SecurityItem::OwnerPassword: return YesIf(!IsOwnerPassword(u"") && !IsOwnerPassword(FPassword));
        case SecurityItem::Printing: return PrintingInfo(permissions, strength);
        case SecurityItem::Changing: return AllowedIf(permissions.Contains(ppCanChange));
        case SecurityItem::Copying: return AllowedIf(permissions.Contains(ppCanCopy));
        case SecurityItem::AddingNotes: return AllowedIf(permissions.Contains(ppCanAddNotes));
        case SecurityItem::FillingFields: return AllowedIf(has128Bits && permissions.Contains(ppCanFillFields));
        case SecurityItem::CopyingForAccess: return AllowedIf(has128Bits && permissions.Contains(ppCanCopyAccess));
        case SecurityItem::Assembling: return AllowedIf(has128Bits && permissions.Contains(ppCanAssemble));
        case SecurityItem::Strength: return StrengthInfo(strength);
        case SecurityItem::OpenedAsUser: return YesIf(IsUserPassword(FPassword));
        case SecurityItem::OpenedAsOwner: return YesIf(IsOwnerPassword(FPassword));
        case SecurityItem::VariableKeyLength: return strength == esVariable ? encryption.Length : 0;
    }
    return kSecurityBlank;
}

void TDirectPDFCrypt::SetupEncryption(const EncryptionRequest& request) {
    FHandler = StandardSecurityHandler::ForNewEncryption(request, FFileID);
}

}  // namespace quorio::pdf
