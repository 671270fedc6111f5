// Opens a PDF for direct access, and keeps the reader, the information and the document together.
//
//     TDirectPDFLink link(stream, u"");
//     const int pages = link.Okay() ? link.Doc()->PageCount() : 0;

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/files.h"
#include "pdf/objects/direct/document.h"

namespace quorio::pdf {

/// The texts of `TDirectPDFLink::OpenProblem`.
inline constexpr std::string_view kBadStructure = "BadStructure";
inline constexpr std::string_view kBadPassword = "BadPassword";
inline constexpr std::string_view kFileNotFound = "FileNotFound";
inline constexpr std::string_view kCouldNotOpen = "CouldNotOpen";

class TDirectPDFLink {
public:
    /// The stream must outlive the link. What reading throws is passed on (reader.h and info.h), and so is the
    /// failure of the secure random generator when an encrypted file without an identifier is given one
    /// (document.h).
    TDirectPDFLink(Stream& input, std::u16string_view password);
    /// Opens the file itself, for reading only if `mode` cannot be had. A failure only leaves the link not okay.
    TDirectPDFLink(const std::string& fileName, std::u16string_view password, FileMode mode);

    bool Okay() const { return FOkay; }
    /// Why the link is not okay. Empty for an encryption without a version, and when the file failed to read.
    std::string_view OpenProblem() const { return FOpenProblem; }
    /// The number under which the engine reports that problem; 0 without one.
    int OpenErrorCode() const;
    /// The file was wanted for updating, but can only be read.
    bool ReadOnlyAccess() const { return FReadOnlyAccess; }

    /// Null unless the link is okay; they live as long as the link.
    TDirectPDFReader* Reader() const { return FOkay ? FReader.get() : nullptr; }
    TDirectPDFInfo* Info() const { return FOkay ? FInfo.get() : nullptr; }
    TDirectPDFDocument* Doc() const { return FOkay ? FDoc.get() : nullptr; }

private:
    void Open(Stream& input, std::u16string_view password);

    bool FOkay = false;
    bool FReadOnlyAccess = false;
    std::string_view FOpenProblem;
    std::unique_ptr<FileStream> FInputStream;
    std::unique_ptr<TDirectPDFReader> FReader;
    std::unique_ptr<TDirectPDFInfo> FInfo;
    std::unique_ptr<TDirectPDFDocument> FDoc;
};

}  // namespace quorio::pdf
