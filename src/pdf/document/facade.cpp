// The facade's operations on whole documents. What concerns pages is in facade_pages.cpp.

#include "pdf/document/facade.h"

#include <algorithm>
#include <array>

#include "base/unicode.h"
#include "pdf/document/document_info.h"
#include "pdf/document/document_writer.h"
#include "pdf/document/features/document_fonts.h"
#include "pdf/document/features/document_images.h"
#include "pdf/document/features/metadata.h"
#include "pdf/objects/dates.h"
#include "pdf/objects/direct/link.h"
#include "pdf/objects/unicode_converters.h"

namespace quorio::pdf {
namespace {

constexpr std::u16string_view kEngineName = u"Quorvale PDF Library 17.11";
// Combined by exclusive or with the permission byte to form the check byte that Encrypt tests.
constexpr int kPermissionCheck = 0xA5;

/// In the order of InfoKey.
constexpr std::array<std::string_view, 11> kInfoNames{"",         "Author",     "Title",        "Subject",
                                                      "Keywords", "Creator",    "Producer",     "CreationDate",
                                                      "ModDate",  "dc:subject", "xmpMM:subject"};

// The versions that SetInformation accepts; the comparison is exact, so "1.70" is not among them.
constexpr std::array<std::u16string_view, 9> kVersions{u"1.0", u"1.1", u"1.2", u"1.3", u"1.4",
                                                       u"1.5", u"1.6", u"1.7", u"2.0"};

// The key indexes the table directly, so callers check its range first. The entry for Version is
// empty, as the version is no information entry.
std::string_view InfoName(InfoKey key) {
    return kInfoNames[static_cast<size_t>(key)];
}

/// Empty for a text that is too short or too long to be a date.
std::u16string CompleteDate(std::u16string date) {
    // Supplies whatever the date lacks, position by position. "2024" first becomes "D:2024" and
    // then "D:20240101000000-00'00'". Fewer than 6 characters, counting the prefix, would leave
    // the year incomplete, and more than 23 exceed the pattern.
    constexpr std::u16string_view kDefaults = u"D:00000101000000-00'00'";
    constexpr size_t kEndOfYear = 6;
    if (!date.starts_with(u"D:")) date.insert(0, u"D:");
    if (date.size() < kEndOfYear || date.size() > kDefaults.size()) return {};
    return date.append(kDefaults.substr(date.size()));
}

// Bit 0 stands for the first entry of the list, bit 7 for the last, and higher bits are ignored,
// among them the check byte. A word of 5 has bits 0 and 2 set and gives ppCanPrint and
// ppCanChange.
TPDFPermissions DecodePermissions(int word) {
    using enum TPDFPermission;
    constexpr std::array kInBitOrder{ppCanPrint,      ppCanCopy,       ppCanChange,   ppCanAddNotes,
                                     ppCanFillFields, ppCanCopyAccess, ppCanAssemble, ppCanPrintFull};
    TPDFPermissions permissions;
    for (size_t bit = 0; bit < kInBitOrder.size(); ++bit) {
        if (word >> bit & 1) permissions.Include(kInBitOrder[bit]);
    }
    return permissions;
}

}  // namespace

// Puts a check byte into bits 16 to 23, above the permissions in bits 0 to 7. For 0x0F the check
// byte is 0x0F ^ 0xA5 = 0xAA, and the result is 0xAA000F.
int EncodePermissions(int permissionBits) {
    const int bits = permissionBits & 0xFF;
    return (bits ^ kPermissionCheck) << 16 | bits;
}

TVavezUZO::TVavezUZO() {
    NewDocument();
}

// Leaves no document selected, so whoever uses it has to load or create one before calling
// anything that works on FSelDoc.
TVavezUZO::TVavezUZO(WithoutDocument /*unused*/) {}

TVavezUZO::~TVavezUZO() = default;

int TVavezUZO::NewDocument() {
    FLastErrorCode = kNoError;
    auto document = std::make_unique<TPDFDocument>();
    document->CreateBlank();
    const std::u16string now = Utf8ToUtf16(NowAsPDFDate());
    const InfoEntry entries[] = {
        {"Producer", kEngineName}, {"Creator", kEngineName}, {"CreationDate", now}, {"ModDate", now}};
    SetInfos(*document, entries);
    return AddDocument(std::move(document));
}

// Takes ownership in FDocs and selects the document at once. NewDocument and LoadFromStream both
// end here.
int TVavezUZO::AddDocument(std::unique_ptr<TPDFDocument> document) {
    const int id = IDForObject(FDocs.emplace_back(std::move(document)).get());
    SelectDocument(id);
    return id;
}

bool TVavezUZO::LoadFromStream(Stream& inStream, std::u16string_view password) {
    FLastErrorCode = kNoError;
    FLastLoadError.clear();
    // The new document stays local until it has loaded, so a failure discards it and leaves the
    // selected one as it was.
    auto document = std::make_unique<TPDFDocument>();
    const TEngineLoadResult result = document->LoadFromStream(inStream, password);
    if (result == TEngineLoadResult::lrWrongPassword) return Fail(kInvalidPassword);
    if (result == TEngineLoadResult::lrKeyLost) {
        FLastLoadError = "The file is encrypted, and its key cannot be made from what the damage left of it";
        return Fail(kInvalidStructure);
    }
    if (result != TEngineLoadResult::lrOkay) {
        FLastLoadError = document->LastLoadProblem;
        return Fail(kCouldNotOpenInput);
    }
    AddDocument(std::move(document));
    return true;
}

std::unique_ptr<TVavezUZO> TVavezUZO::Reading(Stream& inStream, bool& loaded, std::u16string_view password) {
    std::unique_ptr<TVavezUZO> pdf(new TVavezUZO(WithoutDocument{}));
    loaded = pdf->LoadFromStream(inStream, password);
    if (!loaded) {
        // NewDocument clears the error code, so the reason of the failed load is kept here and put
        // back afterwards.
        const int failure = pdf->FLastErrorCode;
        pdf->NewDocument();  // a facade always has a document selected
        pdf->FLastErrorCode = failure;
    }
    return pdf;
}

bool TVavezUZO::LoadFromFile(const std::string& fileName, std::u16string_view password) {
    try {
        FileStream file(fileName);
        // Returns without a new code, so that a wrong password keeps the one that LoadFromStream
        // has set. The handler below covers a file that cannot be opened or read.
        if (!LoadFromStream(file, password)) return false;
    } catch (const Exception&) {
        return Fail(kCouldNotOpenInput);
    }
    // AddDocument has selected the loaded document by now, so the name goes to that one.
    FSelDoc->Settings.SourceFileName = Utf8ToUtf16(fileName);
    return true;
}

// An unknown ID changes nothing. Otherwise image and font are chosen anew, since the former ones
// belong to the document that was selected before.
bool TVavezUZO::SelectDocument(int documentID) {
    auto* document = ObjectForID<TPDFDocument>(documentID);
    if (document == nullptr) return false;
    FSelDoc = document;
    FSelImage = Image(*document, 0);
    FSelFont = GetFont(*document, 0);
    return true;
}

// Runs before each save of the facade. The modification date becomes the present time unless
// SetInformation has given one, which UserModDate records.
void TVavezUZO::PrepareSave() {
    FLastErrorCode = kNoError;
    FSelFont = nullptr;
    if (!FSelDoc->Settings.UserModDate) SetInfo(*FSelDoc, "ModDate", Utf8ToUtf16(NowAsPDFDate()));
}

bool TVavezUZO::SaveToFile(const std::string& fileName) {
    PrepareSave();
    // Needs the qualifier, because the member of the same name hides the function of the
    // namespace.
    return pdf::SaveToFile(*FSelDoc, fileName);
}

bool TVavezUZO::SaveToFile(const SaveLock& lock) {
    PrepareSave();
    return pdf::SaveToFile(*FSelDoc, lock);
}

std::string TVavezUZO::SaveToString() {
    PrepareSave();
    std::string bytes = pdf::SaveToString(*FSelDoc);
    // A file that was written has at least its header, so an empty text can only mean failure.
    if (bytes.empty()) FLastErrorCode = kUnexpectedError;
    return bytes;
}

// Builds the whole file in memory first, so a save that fails puts nothing into the stream instead
// of a part of a file.
bool TVavezUZO::SaveToStream(Stream& outStream) {
    const std::string bytes = SaveToString();
    outStream.Write(bytes);
    return !bytes.empty();
}

bool TVavezUZO::SetInformation(InfoKey key, std::u16string_view newValue) {
    FLastErrorCode = kNoError;
    if (key < InfoKey::Version || key > InfoKey::XMPMMSubject) return Fail(kKeyOutOfRange);
    if (key != InfoKey::Version) {
        SetInfo(*FSelDoc, InfoName(key), newValue);
    } else if (std::find(kVersions.begin(), kVersions.end(), newValue) != kVersions.end()) {
        // A version outside the list is not set. The comparison at the end then gives false,
        // unless the document has that very version already.
        FSelDoc->SetVersion(Utf16ToUtf8(newValue));
    }
    if (key == InfoKey::ModDate) FSelDoc->Settings.UserModDate = true;
    // Success is judged by reading the value back. The two keys after ModDate cannot be read by
    // GetInformation and count as set.
    return key > InfoKey::ModDate || GetInformation(key) == newValue;
}

void TVavezUZO::RemoveInformation(InfoKey key) {
    FLastErrorCode = kNoError;
    // Version is refused here, unlike in SetInformation, since a document cannot be without one.
    if (key <= InfoKey::Version || key > InfoKey::XMPMMSubject) return static_cast<void>(Fail(kKeyOutOfRange));
    RemoveInfo(*FSelDoc, InfoName(key));
}

std::u16string TVavezUZO::GetInformation(InfoKey key) {
    FLastErrorCode = kNoError;
    if (key < InfoKey::Version || key > InfoKey::ModDate) return {};
    if (key == InfoKey::Version) return Utf8ToUtf16(FSelDoc->Version());
    std::u16string value = GetInfo(*FSelDoc, InfoName(key));
    if (key < InfoKey::CreationDate) return value;
    // Only the two dates get this far. A missing one is completed to nothing as well and so
    // reports kUnexpectedError.
    value = CompleteDate(std::move(value));
    if (value.empty()) FLastErrorCode = kUnexpectedError;
    return value;
}

void TVavezUZO::SetDocumentMetadata(std::u16string_view xmp) {
    SetMetadata(*FSelDoc, WideToUTF8(xmp), /*custom=*/true);
}

std::u16string TVavezUZO::GetDocumentMetadata() {
    return XMPPacketToWide(GetMetadata(*FSelDoc));
}

bool TVavezUZO::SetPDFAMode(int newMode) {
    if (!pdf::SetPDFAMode(*FSelDoc, newMode)) return false;
    // The mode kPDFA3bLoaded is the one for which no output intent is added.
    if (newMode != kPDFA3bLoaded) AddOutputIntent(*FSelDoc);
    return true;
}

bool TVavezUZO::Encrypt(std::u16string_view owner, std::u16string_view user, CipherStrength strength, int permissions) {
    using enum TPDFEncryptionStrength;
    // Indexed by CipherStrength, so its order has to match that enumeration; the comparisons below
    // rely on the same order.
    constexpr std::array kStrengths{esStd, es128Bit, esAES128Bit, esAES256Bit, esAES256BitAcroX};
    constexpr int kCheckByte = 0xFF0000;

    FLastErrorCode = kNoError;
    if (!PDFAModeFeature(*FSelDoc, TEnginePDFAFeature::pfEncryption)) return Fail(kForbiddenByPDFA);
    if (EncryptionStatus() != TPDFEncrypted::peDecrypted) return Fail(kAlreadyEncrypted);
    if (static_cast<size_t>(strength) >= kStrengths.size()) return Fail(kInvalidStrength);
    // Recomputes the check byte from the low eight bits and compares only bits 16 to 23. 0xAA000F
    // passes, whereas a plain 0x0F has 0 where 0xAA is due and is refused. All these tests stand
    // before the first change to the document.
    if ((permissions ^ EncodePermissions(permissions)) & kCheckByte) return Fail(kInvalidPermissions);

    if (strength >= CipherStrength::AES128) FSelDoc->SetMinimumVersion("1.6");
    if (strength >= CipherStrength::AES256) FSelDoc->SetMinimumVersion("1.7");
    if (strength == CipherStrength::AES256Revision6) SetExtensionLevel(*FSelDoc, "8");
    const EncryptionRequest request{std::u16string(owner), std::u16string(user),
                                    kStrengths[static_cast<size_t>(strength)], DecodePermissions(permissions)};
    return FSelDoc->Security().Encrypt(request) || Fail(kEncryptionFailed);
}

bool TVavezUZO::IsReadable() const {
    if (EncryptionStatus() != TPDFEncrypted::peUnknownEncryption) return true;
    TPDFObject* encryption = Find(FSelDoc->Trailer(), "Encrypt");
    const auto isClear = [&](std::string_view key) {
        return Find(encryption, key) == nullptr || NameOf(Find(encryption, key)) == "Identity";
    };
    // Only versions 4 and 5 have crypt filters, and a filter that is absent means Identity.
    // Version 4 with /StmF /Identity and no /StrF is thus readable, while version 1 is not, though
    // it names neither.
    const int version = IntegerOf(Find(encryption, "V")).value_or(0);
    const bool hasCryptFilters = version == 4 || version == 5;
    return hasCryptFilters && isClear("StmF") && isClear("StrF");
}

void TVavezUZO::SetOrigin(PageCorner origin) {
    // A corner outside the enumeration falls back to the bottom left.
    const bool isKnown = origin >= PageCorner::BottomLeft && origin <= PageCorner::BottomRight;
    FSelDoc->Settings.Origin = static_cast<int>(isKnown ? origin : PageCorner::BottomLeft);
}

void TVavezUZO::SetJPEGQuality(int quality) {
    Settings.Rendering.JPEGQuality = std::clamp(quality, 1, 100);
}

int TVavezUZO::DAOpenFromStream(Stream& inStream, std::u16string_view password) {
    auto link = std::make_unique<TDirectPDFLink>(inStream, password);
    // FOpenFiles keeps the link, and the ID is the handle for later calls. A link that failed is
    // dropped and gives 0; its error code is taken over only if it has one.
    if (link->Okay()) return IDForObject(FOpenFiles.emplace_back(std::move(link)).get());
    if (link->OpenErrorCode() != kNoError) FLastErrorCode = link->OpenErrorCode();
    return 0;
}

int TVavezUZO::DAGetPageCount(int fileHandle) const {
    // An unknown handle gives 0 pages and sets no error code.
    const auto* link = ObjectForID<TDirectPDFLink>(fileHandle);
    return link != nullptr ? link->Doc()->PageCount() : 0;
}

}  // namespace quorio::pdf
