// Files: streams on them, and replacing one without ever putting its old content at risk.
//
// A user's file may be the only copy of a document. So a whole file is never written in place: `ReplaceFile` writes
// it beside its target, syncs it, and only then renames it over the target and syncs the folder. A full disk, an
// exception or a killed process leaves the old file as it was. And a save never meets another save of the same file:
// each holds a `SaveLock` from before it reads the file until it is done, so that two callers that add a page each at
// once add two pages. Names are UTF-8; failures throw `EOSError`, whose text names the file and what was tried with it:
// "Cannot open file", "Cannot read file", "Cannot write file", "Cannot create file" or "Cannot lock file".

#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"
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

/// Tells one state of one file from any other: a write, a truncation or a rename over it changes one of these.
struct FileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;  ///< the status change, which no caller can set back

    bool operator==(const FileIdentity&) const = default;
};

class SaveLock;

/// A stream on a file. It has no buffer: read and write in large pieces. A file that cannot be opened, and each call
/// that the system refuses, throws `EOSError`.
class FileStream final : public Stream {
public:
    explicit FileStream(const std::string& fileName, FileMode mode = FileMode::Read);
    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&& other) noexcept;
    ~FileStream() override;

    /// An empty file in the temporary folder that has no name and vanishes with the stream. The stream's `FileName` is
    /// the name that the file had for a moment.
    static FileStream Scratch();

    int64_t Size() const override;
    void SetSize(int64_t size) override;
    FileTimes Times() const;
    FileIdentity Identity() const;
    const std::string& FileName() const { return FFileName; }

    /// Returns once what was written is on the disk.
    void Sync();

private:
    friend class SaveLock;
    friend void ReplaceFile(const SaveLock& lock, const std::function<void(Stream&)>& write);
    friend void ReplacePrivateFile(const std::string& fileName, std::string_view content);

    FileStream(int descriptor, std::string fileName);

    size_t ReadAt(int64_t position, MutableByteSpan buffer) override;
    void WriteAt(int64_t position, ByteSpan data) override;

    int FDescriptor;
    std::string FFileName;
};

/// How long a save waits for the saves of the same file that came before it: far longer than a save takes, but a
/// holder that never lets go becomes an error and not a host that hangs.
inline constexpr std::chrono::milliseconds kSavePatience{60'000};

/// While it lives, every other save of the same file waits, in this process or in another.
///
/// The lock is on the file and not on its name, and a save that writes a whole file renames a new file over the old
/// one. So a lock is kept only when the name still leads to the file that it locks; else it is taken again on the file
/// that the name leads to now. For a missing file, the folder that is to hold it is locked, so that nothing appears
/// under the name before a save has put a whole file there. A file system without locks is no reason to refuse a save.
///
/// The lock ends by calling the observers of saves (`ObserveSaves`), whether or not a file was written under it.
class SaveLock {
public:
    /// Waits up to `patience` for the saves that came first, then throws `EOSError` "Cannot lock file ...". `Update`
    /// opens the file for writing too. Throws `EOSError` too for a file that cannot be opened, for a missing file
    /// whose folder does not exist, and for a name whose symbolic links lead on for more than 40 steps.
    explicit SaveLock(const std::string& fileName, FileMode mode = FileMode::Read,
                      std::chrono::milliseconds patience = kSavePatience);
    ~SaveLock();

    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    const std::string& FileName() const { return FFileName; }

    /// The file that is locked, which the lock owns: null when the file is missing, or when the name is that of
    /// something other than a regular file, which is no place to save in.
    FileStream* File() { return FFile ? &*FFile : nullptr; }

    /// Whether the file was missing when the lock was taken.
    bool IsNew() const { return !FNewName.empty(); }

    /// Whether the lock is really held: not on a file system without locks.
    bool IsHeld() const { return FIsHeld; }

private:
    bool LockFolderFor(const std::string& fileName, std::chrono::steady_clock::time_point deadline);

    std::string FFileName;
    std::optional<FileStream> FFile;
    int FFolder = -1;      ///< the folder that is locked for a missing file
    std::string FNewName;  ///< the name at the end of the links, of a missing file
    bool FIsHeld = false;
};

/// How the name of every draft of a save onto `target` begins, so that a later save finds the drafts of saves that were
/// killed, and no other file.
std::string DraftPrefix(const std::filesystem::path& target);

/// Creates or replaces a file with what `write` puts into the stream, or throws and changes nothing.
/// An existing file keeps its permissions; a symbolic link stays, and the file it names is replaced. Takes a
/// `SaveLock` first, and throws as it does; throws `EOSError` too for a name that is not that of a regular file, or
/// of a file that may not be written, and passes on what `write` throws.
void ReplaceFile(const std::string& fileName, const std::function<void(Stream&)>& write);
void ReplaceFile(const std::string& fileName, std::string_view content);

/// The same, for a save that holds the lock already: one that has read the file it replaces.
void ReplaceFile(const SaveLock& lock, const std::function<void(Stream&)>& write);

/// Called with the file's name whenever a save of it ends, done or failed, so that a copy of its content that is kept
/// elsewhere can be dropped. Every observer is called, in the order in which it came, and each only once however often
/// it is given; it must not throw. Observers are kept for the whole process, and a null one is ignored. Throws
/// `ELimitError` for one more than `kMaxSaveObservers`.
using SaveObserver = void (*)(const std::string& fileName) noexcept;
inline constexpr int kMaxSaveObservers = 8;
void ObserveSaves(SaveObserver observer);

/// For a well-known name in a folder that other users share: whatever has the name, a link included, gives way to a
/// new file that only its owner can read.
void ReplacePrivateFile(const std::string& fileName, std::string_view content);

/// Throws `EOSError` for a file that cannot be opened or read.
std::string ReadFile(const std::string& fileName);

/// Whether the name is that of a regular file, or of a link to one.
bool FileExists(const std::string& fileName);

/// The identity of the regular file that the name leads to, as `FileStream::Identity` gives it, taken without opening
/// the file; none for a name that leads to no regular file.
std::optional<FileIdentity> IdentityOf(const std::string& fileName);

/// How a failure names a file by the part `role` that it plays in a call, as in `the words: "page.xml"`. With
/// `notesEmptiness` it says so too when the file is empty, because each reader refuses an empty file in words of its
/// own.
std::string FileSubject(std::string_view role, const std::string& fileName, bool notesEmptiness = true);

/// Runs `work` on a file that it reads, whose part in the call is `role`, such as "the TIFF to load", so that a failure
/// says so. That the file is empty is said only where its content was read: a file that the system would not open
/// or read failed for that reason alone.
template <class Work>
auto AboutFile(std::string_view role, const std::string& fileName, Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const EOSError& error) {
        ThrowAbout(error, FileSubject(role, fileName, /*notesEmptiness=*/false));
    } catch (const Exception& error) {
        ThrowAbout(error, FileSubject(role, fileName));
    }
}

/// The same for a file that `work` writes, such as "the PDF to append to". An empty one is written as a new one, so
/// that it is empty never explains a failure.
template <class Work>
auto AboutTarget(std::string_view role, const std::string& fileName, Work work) -> decltype(work()) {
    return About(work, [&] { return FileSubject(role, fileName, /*notesEmptiness=*/false); });
}

/// The folder for temporary files, with a closing "/".
std::string TemporaryFolder();

}  // namespace quorio
