// Files: streams on them, and replacing one without ever putting its old content at risk.
//
// A user's file may be the only copy of a document. So a whole file is never written in place: `ReplaceFile` writes
// it beside its target, syncs it, and only then renames it over the target and syncs the folder. A full disk, an
// exception or a killed process leaves the old file as it was. Names are UTF-8; failures throw `EOSError`.

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/stream.h"

namespace quorio {

enum class FileMode {
    Read,    ///< an existing file, for reading
    Update,  ///< an existing file, for reading and for writing in place
};

/// In seconds since 1970, UTC.
struct FileTimes {
    int64_t Created = 0;  ///< the same as Modified on a file system that does not keep it
    int64_t Modified = 0;
};

/// A stream on a file. It has no buffer: read and write in large pieces.
class FileStream final : public Stream {
public:
    explicit FileStream(const std::string& fileName, FileMode mode = FileMode::Read);
    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&& other) noexcept;
    ~FileStream() override;

    /// An empty file in the temporary folder that has no name and vanishes with the stream.
    static FileStream Scratch();

    int64_t Size() const override;
    void SetSize(int64_t size) override;
    FileTimes Times() const;

    /// Returns once what was written is on the disk.
    void Sync();

    /// Keeps out other writers that ask the same, for as long as the stream lives. Throws when one came first.
    void DenyOtherWriters();

private:
    friend void ReplaceFile(const std::string& fileName, const std::function<void(Stream&)>& write);
    friend void ReplacePrivateFile(const std::string& fileName, std::string_view content);

    FileStream(int descriptor, std::string fileName);

    size_t ReadAt(int64_t position, MutableByteSpan buffer) override;
    void WriteAt(int64_t position, ByteSpan data) override;

    int FDescriptor;
    std::string FFileName;
};

/// Creates or replaces a file with what `write` puts into the stream, or throws and changes nothing.
/// An existing file keeps its permissions; a symbolic link stays, and the file it names is replaced.
void ReplaceFile(const std::string& fileName, const std::function<void(Stream&)>& write);
void ReplaceFile(const std::string& fileName, std::string_view content);

/// For a well-known name in a folder that other users share: whatever has the name, a link included, gives way to a
/// new file that only its owner can read.
void ReplacePrivateFile(const std::string& fileName, std::string_view content);

std::string ReadFile(const std::string& fileName);

/// Whether the name is that of a regular file, or of a link to one.
bool FileExists(const std::string& fileName);

/// The folder for temporary files, with a closing "/".
std::string TemporaryFolder();

}  // namespace quorio
