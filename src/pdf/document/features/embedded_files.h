// Files that travel inside a document (ISO 32000, 7.11.4). Each is a stream, a file specification that names and
// describes it, and a title under which the catalogue lists that specification. They are counted from 1 in the order
// of their titles. Whatever is missing gives an empty result or false. What is given belongs to the document's store.
// Only embedding a file and reading its content throw, as they say.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFDocument;
class TPDFIndRef;
class TPDFStream;

struct EmbeddingOptions {
    std::string MIMEType;
    /// How the file relates to the document, such as "Alternative"; may be empty.
    std::string AFRelationship;
    /// The file is an electronic invoice, and gets the name that is prescribed for one.
    bool IsZugferd = false;
};

/// Embeds a file under its name without the folders, and gives its specification. Null when it cannot be opened; a
/// file that fails while it is read throws `EOSError`.
TPDFIndRef* MakeEmbeddedFileSpec(TPDFDocument& document, std::u16string_view fileName, const EmbeddingOptions& options);
/// `title` is the bytes of a text string. False when it is taken.
bool AttachFile(TPDFDocument& document, std::string_view title, TPDFIndRef* embeddedFile);
/// Wipes the file's data too.
bool RemoveEmbeddedFile(TPDFDocument& document, int index);

int EmbeddedFileCount(TPDFDocument& document);
/// The file specification.
TPDFIndRef* GetEmbeddedFile(TPDFDocument& document, int index);
TPDFStream* GetEmbeddedFileStream(TPDFDocument& document, int index);
/// Throws `ELimitError` "A stream is too large when it is decoded" for data that would decode to more than a stream
/// may hold.
std::string GetEmbeddedFileContentToString(TPDFDocument& document, int index);

/// The numbers are those that callers pass.
enum class EmbeddedFileTag { FileName = 1, MIMEType, CreationDate, ModDate, Title, Size, Description };

std::u16string GetEmbeddedFileStrProperty(TPDFDocument& document, int index, EmbeddedFileTag tag);
/// The size in bytes, for the tags Size and Title; else 0.
int GetEmbeddedFileIntProperty(TPDFDocument& document, int index, EmbeddedFileTag tag);
/// Of the entries that the file lacks, only the description is added. False too when name, title or description is
/// what it was.
bool SetEmbeddedFileStrProperty(TPDFDocument& document, int index, EmbeddedFileTag tag, std::u16string_view newValue);

void SetEmbeddedFileName(TPDFDocument& document, int index, std::u16string_view newFileName);
/// The file's index may change. False when any file has that title already.
bool SetEmbeddedTitle(TPDFDocument& document, int index, std::u16string_view newTitle);
void SetEmbeddedDescription(TPDFDocument& document, int index, std::u16string_view newDescription);

}  // namespace quorio::pdf
