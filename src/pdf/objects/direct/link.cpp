#include "pdf/objects/direct/link.h"

#include <utility>

namespace quorio::pdf {
namespace {

std::unique_ptr<FileStream> TryToOpen(const std::string& fileName, FileMode mode) {
    try {
        return std::make_unique<FileStream>(fileName, mode);
    } catch (const EOSError&) {
        return nullptr;
    }
}

}  // namespace

TDirectPDFLink::TDirectPDFLink(Stream& input, std::u16string_view password) {
    Open(input, password);
}

TDirectPDFLink::TDirectPDFLink(const std::string& fileName, std::u16string_view password, FileMode mode) {
    if (!FileExists(fileName)) {
        FOpenProblem = kFileNotFound;
        return;
    }
    FInputStream = TryToOpen(fileName, mode);
    if (!FInputStream && mode == FileMode::Update) {
        FInputStream = TryToOpen(fileName, FileMode::Read);
        FReadOnlyAccess = true;
    }
    if (!FInputStream) {
        FOpenProblem = kCouldNotOpen;
        return;
    }
    try {
        Open(*FInputStream, password);
    } catch (const Exception&) {
        FOkay = false;
    }
}

int TDirectPDFLink::OpenErrorCode() const {
    constexpr std::pair<std::string_view, int> kCodes[] = {
        {kCouldNotOpen, 401}, {kBadPassword, 404}, {kBadStructure, 409}, {kFileNotFound, 411}};
    for (const auto& [problem, code] : kCodes) {
        if (problem == FOpenProblem) return code;
    }
    return 0;
}

void TDirectPDFLink::Open(Stream& input, std::u16string_view password) {
    FReader = std::make_unique<TDirectPDFReader>(input);
    if (FReader->ErrorCode() != TDirectPDFErrorCode::ecNone) {
        FOpenProblem = kBadStructure;
        return;
    }
    FInfo = std::make_unique<TDirectPDFInfo>(*FReader, password);
    if (FInfo->Encrypted() == TPDFEncrypted::peUnknownEncryption) return;
    const bool isEncrypted = FInfo->Encrypted() == TPDFEncrypted::peEncrypted;
    if (isEncrypted && !FInfo->Crypt().Handler().IsUnlocked()) {
        FOpenProblem = kBadPassword;
        return;
    }
    FInfo->SetPassword(password);
    FDoc = std::make_unique<TDirectPDFDocument>(*FReader);

    // Every update needs an identifier, but the key was made without one: the encryption has to go first.
    if (isEncrypted && FInfo->Crypt().FileID().empty()) {
        FDoc->PartialDecrypt(*FInfo);
        FDoc->SetFileID();
        FInfo.reset();  // before its successor takes over the reader's events
        FInfo = std::make_unique<TDirectPDFInfo>(*FReader, password);
    }
    FOkay = true;
}

}  // namespace quorio::pdf
