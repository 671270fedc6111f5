// Turns a document into a file. A full save writes every object anew under its old number, with a classic
// cross-reference table and no object streams. An incremental update (ISO 32000-1, 7.5.6) goes behind the file that
// was loaded and holds only what has changed; it is refused when that file was repaired or its encryption has changed.
//
// Nothing here throws: a failure gives false or an empty text, and its reason is the document's LastSaveError. A save
// first lets the features bring the objects up to date (TPDFDocument::PrepareForSave), and afterwards sets the
// document's SourceFileSize and selects its selected page again.

#pragma once

#include <string>
#include <string_view>

namespace quorio {
class SaveLock;
class Stream;
}  // namespace quorio

namespace quorio::pdf {

class TPDFDocument;

enum class SaveMode { Full, Append };

/// Writes at the stream's position. What was written before a failure stays in the stream.
bool SaveToStream(TPDFDocument& document, Stream& output, SaveMode mode = SaveMode::Full);
std::string SaveToString(TPDFDocument& document);

/// A failure of either leaves an existing file as it was.
bool SaveToFile(TPDFDocument& document, std::u16string_view fileName);
bool SaveToFile(TPDFDocument& document, const std::string& fileName);
/// For a save that holds the lock already, as one that has read the file that it replaces does.
bool SaveToFile(TPDFDocument& document, const SaveLock& lock);
bool AppendToFile(TPDFDocument& document, std::u16string_view fileName);

enum class AppendMode {
    SourceAndUpdate,
    UpdateAlone,
    InputAndUpdate,  ///< for a caller that keeps the loaded bytes itself
};

std::string AppendToString(TPDFDocument& document, AppendMode mode, std::string_view input = {});

}  // namespace quorio::pdf
