// Files by their UTF-16 names, which is how the engine's callers give them. Paths are split at "/".
// To save a document use ReplaceFile of base/files.h: a stream that is opened with Create has lost the old content.

#pragma once

#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/files.h"

namespace quorio::pdf {

using TVavezUZOWideFileStream = FileStream;

enum class WideFileMode {
    Read,
    Update,  ///< an existing file, for reading and writing
    Create,  ///< a new or emptied file, for reading and writing
};

class EFCreateError : public Exception {
public:
    EFCreateError() : Exception("Error") {}
};

/// Throws `EFCreateError` "Error" when the file cannot be opened or created.
TVavezUZOWideFileStream OpenWideFileStream(std::u16string_view fileName, WideFileMode mode);
/// Whether OpenWideFileStream would succeed. No file is made or changed.
bool CanOpenFile(std::u16string_view fileName, WideFileMode mode);
/// False for a folder.
bool WideFileExists(std::u16string_view fileName);
bool WideDeleteFile(std::u16string_view fileName);
/// The folder for temporary files, with a closing "/".
std::u16string WideTempPath();

/// "a/b.tar.gz" has the path "a/", the name "b.tar.gz" and the extension ".gz". Each is a part of `fileName`.
std::u16string_view WideExtractFilePath(std::u16string_view fileName);
std::u16string_view WideExtractFileName(std::u16string_view fileName);
std::u16string_view WideExtractFileExt(std::u16string_view fileName);
std::u16string WideChangeFileExt(std::u16string_view fileName, std::u16string_view extension);

/// Inserts `data` at the offset `position` and moves the rest back. The stream stays at the byte that it was at.
/// Passes on the stream's failures, after which its content may be half moved.
void InsertIntoStream(Stream& stream, std::string_view data, int64_t position);

}  // namespace quorio::pdf
