#include "base/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "base/errors.h"
#include "base/scope_exit.h"

namespace quorio {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr mode_t kNewFileMode = 0666;  // less the process's umask
constexpr mode_t kPermissionBits = 07777;

constinit std::atomic<SaveObserver> saveObserver{nullptr};

[[noreturn]] void Fail(std::string_view action, const std::string& fileName, int errorCode = errno) {
    throw EOSError("Cannot " + std::string(action) + " file \"" + fileName + "\"", errorCode);
}

std::optional<struct stat> StatusOf(const std::string& fileName) {
    struct stat status {};
    if (stat(fileName.c_str(), &status) != 0) return std::nullopt;
    return status;
}

/// The name at the end of a chain of symbolic links, whether or not a file of that name exists.
std::filesystem::path FollowLinks(const std::string& fileName) {
    std::filesystem::path path = fileName;
    for (int hops = 0; hops < kMaxLinkHops; ++hops) {
        std::error_code notALink;
        const std::filesystem::path target = std::filesystem::read_symlink(path, notALink);
        if (notALink) return path;
        path = path.parent_path() / target;
    }
    Fail("create", fileName, ELOOP);
}

std::string UnusedNameBeside(const std::filesystem::path& target) {
    std::random_device random;
    return target.parent_path() / (".quorio-" + std::to_string(random()) + std::to_string(random()));
}

/// Renaming asks only the folder's permission, so the file's own say has to be heard here.
void RequireReplaceable(const std::string& fileName, const struct stat& status) {
    if (!S_ISREG(status.st_mode)) Fail("create", fileName, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    if (faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0) Fail("create", fileName);
}

using Clock = std::chrono::steady_clock;

constexpr int kLockFlags = O_CLOEXEC | O_NONBLOCK;

/// Locking asks for no access, but a file must be open to be locked: for reading, or for writing where only that is
/// allowed.
int OpenToLock(const std::string& fileName, FileMode mode) {
    const int descriptor = open(fileName.c_str(), (mode == FileMode::Read ? O_RDONLY : O_RDWR) | kLockFlags);
    if (descriptor >= 0 || errno != EACCES || mode != FileMode::Read) return descriptor;
    return open(fileName.c_str(), O_WRONLY | kLockFlags);
}

int MakeToLock(const std::string& fileName) {
    return open(fileName.c_str(), O_RDWR | O_CREAT | O_EXCL | kLockFlags, kNewFileMode);
}

/// Whether the name still leads to the open file.
bool IsNamed(int descriptor, const std::string& fileName) {
    struct stat held {};
    const std::optional<struct stat> named = StatusOf(fileName);
    return fstat(descriptor, &held) == 0 && named && named->st_dev == held.st_dev && named->st_ino == held.st_ino;
}

/// A lock cannot be waited for with a time limit, so it is tried at growing intervals. False when the file system has
/// no locks.
bool WaitForLock(int descriptor, const std::string& fileName, Clock::time_point deadline) {
    constexpr std::chrono::milliseconds kLongestPause{20};
    for (std::chrono::milliseconds pause{1};; pause = std::min(2 * pause, kLongestPause)) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return false;
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            throw EOSError("Cannot lock file \"" + fileName + "\", which another save has held for too long",
                           EWOULDBLOCK);
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    }
}

/// As far as we are allowed and the file system can: neither is a reason to refuse the save.
void CopyOwnerAndMode(const struct stat& status, int descriptor) {
    if (fchown(descriptor, status.st_uid, status.st_gid) != 0) {
        [[maybe_unused]] const int ignored = fchown(descriptor, static_cast<uid_t>(-1), status.st_gid);
    }
    fchmod(descriptor, status.st_mode & kPermissionBits);
}

/// A rename is safe on the disk only once the folder that holds the name is. By then the new file is in place and
/// cannot be taken back, so a folder that cannot be opened or synced is no failure of the save: reporting one would
/// make a caller that tries again add its page twice.
void SyncFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

// Without O_NONBLOCK, opening a named pipe would wait for a writer; on regular files the flag means nothing.
FileStream::FileStream(const std::string& fileName, FileMode mode)
    : FDescriptor(open(fileName.c_str(), (mode == FileMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK)) {
    if (FDescriptor < 0) Fail("open", fileName);
    FFileName = fileName;
}

FileStream::FileStream(int descriptor, std::string fileName)
    : FDescriptor(descriptor), FFileName(std::move(fileName)) {}

FileStream::FileStream(FileStream&& other) noexcept
    : Stream(other), FDescriptor(std::exchange(other.FDescriptor, -1)), FFileName(std::move(other.FFileName)) {}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
    Stream::operator=(other);
    std::swap(FDescriptor, other.FDescriptor);
    std::swap(FFileName, other.FFileName);
    return *this;
}

FileStream::~FileStream() {
    if (FDescriptor >= 0) close(FDescriptor);
}

FileStream FileStream::Scratch() {
    std::string name = TemporaryFolder() + "quorio-XXXXXX";
    const int descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) Fail("create", name);
    unlink(name.c_str());
    return {descriptor, name};
}

int64_t FileStream::Size() const {
    struct stat status {};
    if (fstat(FDescriptor, &status) != 0) Fail("read", FFileName);
    return status.st_size;
}

FileTimes FileStream::Times() const {
    struct statx status {};
    if (statx(FDescriptor, "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME, &status) != 0) Fail("read", FFileName);
    const bool knowsBirth = (status.stx_mask & STATX_BTIME) != 0;
    return {.Created = (knowsBirth ? status.stx_btime : status.stx_mtime).tv_sec, .Modified = status.stx_mtime.tv_sec};
}

FileIdentity FileStream::Identity() const {
    struct stat status {};
    if (fstat(FDescriptor, &status) != 0) Fail("read", FFileName);
    constexpr int64_t kNsPerSecond = 1'000'000'000;
    return {.Device = status.st_dev,
            .Inode = status.st_ino,
            .Size = status.st_size,
            .ModifiedNs = status.st_mtim.tv_sec * kNsPerSecond + status.st_mtim.tv_nsec,
            .ChangedNs = status.st_ctim.tv_sec * kNsPerSecond + status.st_ctim.tv_nsec};
}

void FileStream::SetSize(int64_t size) {
    if (ftruncate(FDescriptor, size) != 0) Fail("write", FFileName);
}

void FileStream::Sync() {
    if (fdatasync(FDescriptor) != 0) Fail("write", FFileName);
}

size_t FileStream::ReadAt(int64_t position, MutableByteSpan buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count = pread(FDescriptor, &buffer[done], buffer.size() - done, position + done);
        if (count == 0) break;
        if (count < 0 && errno != EINTR) Fail("read", FFileName);
        if (count > 0) done += count;
    }
    return done;
}

void FileStream::WriteAt(int64_t position, ByteSpan data) {
    for (size_t done = 0; done < data.size();) {
        const ssize_t count = pwrite(FDescriptor, &data[done], data.size() - done, position + done);
        if (count < 0 && errno != EINTR) Fail("write", FFileName);
        if (count > 0) done += count;
    }
}

SaveLock::SaveLock(const std::string& fileName, FileMode mode, std::chrono::milliseconds patience)
    : FFileName(fileName) {
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        const std::optional<struct stat> existing = StatusOf(fileName);
        if (existing && !S_ISREG(existing->st_mode)) return;
        const std::string madeName = existing ? "" : FollowLinks(fileName).string();
        const int descriptor = existing ? OpenToLock(fileName, mode) : MakeToLock(madeName);
        if (descriptor < 0) {
            // Between the look and the opening, another save may have put a file in place or taken its own away.
            const int error = errno;
            const bool wasOvertaken = error == (existing ? ENOENT : EEXIST);
            if (wasOvertaken && Clock::now() < deadline) continue;
            Fail(existing ? "open" : "create", fileName, error);
        }
        FileStream file(descriptor, fileName);
        if (!WaitForLock(descriptor, fileName, deadline) || IsNamed(descriptor, fileName)) {
            FFile = std::move(file);
            FMadeName = madeName;
            return;
        }
        if (Clock::now() >= deadline) Fail("lock", fileName, EWOULDBLOCK);
    }
}

// Whoever opened a file that was made for the lock waits for the lock, so removing the file before unlocking it takes
// nothing from anyone. A file that a save has put in its place has another number, and stays. The lock is let go of in
// so many words: a child forked meanwhile shares the open file, and closing ours alone would leave it held by the
// child.
SaveLock::~SaveLock() {
    if (const SaveObserver observer = saveObserver.load()) observer(FFileName);
    if (!FFile) return;
    struct stat held {};
    const bool isEmpty = fstat(FFile->FDescriptor, &held) == 0 && held.st_size == 0;
    if (IsNew() && isEmpty && IsNamed(FFile->FDescriptor, FMadeName)) unlink(FMadeName.c_str());
    flock(FFile->FDescriptor, LOCK_UN);
}

void ReplaceFile(const std::string& fileName, const std::function<void(Stream&)>& write) {
    ReplaceFile(SaveLock(fileName), write);
}

void ReplaceFile(const SaveLock& lock, const std::function<void(Stream&)>& write) {
    const std::string& fileName = lock.FileName();
    const std::optional<struct stat> existing = StatusOf(fileName);
    // The empty file that the lock made is ours, whatever the umask left of its rights.
    if (existing && !lock.IsNew()) RequireReplaceable(fileName, *existing);

    const std::filesystem::path target = FollowLinks(fileName);
    const std::string draftName = UnusedNameBeside(target);
    const mode_t mode = existing ? S_IRUSR | S_IWUSR : kNewFileMode;
    const int descriptor = open(draftName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) Fail("create", fileName);
    ScopeExit discardDraft([&] { unlink(draftName.c_str()); });
    FileStream draft(descriptor, fileName);

    write(draft);
    if (existing) CopyOwnerAndMode(*existing, descriptor);
    draft.Sync();
    if (std::rename(draftName.c_str(), target.c_str()) != 0) Fail("create", fileName);
    discardDraft.Dismiss();
    SyncFolderOf(target);
}

void ReplaceFile(const std::string& fileName, std::string_view content) {
    ReplaceFile(fileName, [&](Stream& stream) { stream.Write(content); });
}

void ReplacePrivateFile(const std::string& fileName, std::string_view content) {
    std::string draftName = fileName + "-XXXXXX";
    const int descriptor = mkostemp(draftName.data(), O_CLOEXEC);
    if (descriptor < 0) Fail("create", fileName);
    ScopeExit discardDraft([&] { unlink(draftName.c_str()); });
    FileStream(descriptor, fileName).Write(content);
    if (std::rename(draftName.c_str(), fileName.c_str()) != 0) Fail("create", fileName);
    discardDraft.Dismiss();
}

void ObserveSaves(SaveObserver observer) {
    saveObserver.store(observer);
}

std::string ReadFile(const std::string& fileName) {
    return FileStream(fileName).ReadToEnd();
}

bool FileExists(const std::string& fileName) {
    const std::optional<struct stat> status = StatusOf(fileName);
    return status && S_ISREG(status->st_mode);
}

std::string TemporaryFolder() {
    const char* chosen = secure_getenv("TMPDIR");
    std::string folder = chosen && *chosen ? chosen : P_tmpdir;
    if (!folder.ends_with('/')) folder += '/';
    return folder;
}

}  // namespace quorio
