#include "base/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "base/errors.h"
#include "base/scope_exit.h"

namespace quorio {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr mode_t kNewFileMode = 0666;  // less the process's umask
constexpr mode_t kPermissionBits = 07777;

// A slot once filled never changes, so a save that ends while an observer is being added calls every observer that it
// finds, without a lock or an allocation in the lock's destructor.
constinit std::array<std::atomic<SaveObserver>, kMaxSaveObservers> saveObservers{};

[[noreturn]] void Fail(std::string_view action, const std::string& fileName, int errorCode = errno) {
    throw EOSError("Cannot " + std::string(action) + " file \"" + fileName + "\"", errorCode);
}

FileIdentity IdentityIn(const struct stat& status) {
    constexpr int64_t kNsPerSecond = 1'000'000'000;
    return {.Device = status.st_dev,
            .Inode = status.st_ino,
            .Size = status.st_size,
            .ModifiedNs = status.st_mtim.tv_sec * kNsPerSecond + status.st_mtim.tv_nsec,
            .ChangedNs = status.st_ctim.tv_sec * kNsPerSecond + status.st_ctim.tv_nsec};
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

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? "." : folder;
}

}  // namespace

// The target's own name could be too long to carry, so it goes in as a digest.
std::string DraftPrefix(const std::filesystem::path& target) {
    uint64_t digest = 14695981039346656037U;  // FNV-1a
    for (const char c : target.filename().string()) digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211U;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return ".quorio-" + std::string(hex) + "-";
}

namespace {

/// Random, so that saves from other machines into a shared folder do not meet, and numbered, so that saves of this
/// process do not either when the system has no randomness to give: a save must not fail for want of it.
std::string UnusedDraftName(const std::filesystem::path& target) {
    static constinit std::atomic<uint64_t> drafts{0};
    uint64_t random = 0;
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random) {
        random = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    return FolderOf(target) / (DraftPrefix(target) + std::to_string(random) + "-" + std::to_string(getpid()) + "-" +
                               std::to_string(drafts++));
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
    const int descriptor = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

/// A save holds its draft locked until the draft is in place, so a draft that can be locked is that of a save that
/// died. It is called only under the target's own lock: then no other save of the target can be between making its
/// draft and locking it. Tidying up is no part of the save, so a folder that cannot be read, or read to its end, only
/// leaves drafts for a later save.
void RemoveDeadDrafts(const std::filesystem::path& target) {
    const std::string prefix = DraftPrefix(target);
    std::error_code unreadable;
    for (std::filesystem::directory_iterator entry(FolderOf(target), unreadable), end; !unreadable && entry != end;
         entry.increment(unreadable)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const int descriptor = open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) continue;
        struct stat status {};
        // A draft has one name and is ours; anything else under such a name is someone's file, which stays.
        const bool isDraft = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
                             status.st_uid == geteuid();
        if (isDraft && flock(descriptor, LOCK_EX | LOCK_NB) == 0 && IsNamed(descriptor, entry->path().string())) {
            unlink(entry->path().c_str());
        }
        close(descriptor);
    }
}

/// A draft without a name, where the file system can make one: then a killed save leaves nothing behind.
int OpenNamelessDraft(const std::filesystem::path& target, mode_t mode) {
    return open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

/// A link cannot take the place of a name that exists, so the draft gets a name of its own first, and the rename
/// follows at once. Only a kill between the two leaves a draft, and the next save removes it.
/// Where neither way of linking is allowed, the finished draft is copied to a named one, which is locked at once.
int NameDraft(int descriptor, const std::string& draftName, const std::string& fileName, mode_t mode) {
    const std::string byNumber = "/proc/self/fd/" + std::to_string(descriptor);
    if (linkat(AT_FDCWD, byNumber.c_str(), AT_FDCWD, draftName.c_str(), AT_SYMLINK_FOLLOW) == 0) return descriptor;
    if (linkat(descriptor, "", AT_FDCWD, draftName.c_str(), AT_EMPTY_PATH) == 0) return descriptor;
    const int copy = open(draftName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (copy < 0) Fail("create", fileName);
    flock(copy, LOCK_EX | LOCK_NB);
    struct stat status {};
    if (fstat(descriptor, &status) != 0) Fail("read", fileName);
    fchmod(copy, status.st_mode & kPermissionBits);
    loff_t from = 0;
    while (from < status.st_size) {
        const ssize_t count = copy_file_range(descriptor, &from, copy, nullptr, status.st_size - from, 0);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            const int error = count < 0 ? errno : EIO;
            close(copy);
            unlink(draftName.c_str());
            Fail("write", fileName, error);
        }
    }
    if (fdatasync(copy) != 0) {
        const int error = errno;
        close(copy);
        unlink(draftName.c_str());
        Fail("write", fileName, error);
    }
    return copy;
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
    return IdentityIn(status);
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
    // An empty name would otherwise lock the working folder and fail only in naming the draft, or, where that folder
    // is not ours, already in making it, with a reason that is not the true one.
    if (fileName.empty()) Fail("create", fileName, ENOENT);
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        const std::optional<struct stat> existing = StatusOf(fileName);
        if (existing && !S_ISREG(existing->st_mode)) return;
        if (!existing) {
            if (LockFolderFor(fileName, deadline)) return;
            continue;
        }
        const int descriptor = OpenToLock(fileName, mode);
        if (descriptor < 0) {
            // Between the look and the opening, another process may have taken the file away.
            const int error = errno;
            if (error == ENOENT && Clock::now() < deadline) continue;
            Fail("open", fileName, error);
        }
        FileStream file(descriptor, fileName);
        const bool isHeld = WaitForLock(descriptor, fileName, deadline);
        if (!isHeld || IsNamed(descriptor, fileName)) {
            FFile = std::move(file);
            FIsHeld = isHeld;
            return;
        }
        if (Clock::now() >= deadline) Fail("lock", fileName, EWOULDBLOCK);
    }
}

// A file that does not exist yet cannot be locked, and making an empty one to lock would leave it behind if the save
// were killed. So the folder that will hold it is locked instead, for as long as the name is missing: every save of a
// new file in one folder waits for the others. A folder that cannot be read cannot be locked, which is no reason to
// refuse the save either.
bool SaveLock::LockFolderFor(const std::string& fileName, Clock::time_point deadline) {
    const std::filesystem::path target = FollowLinks(fileName);
    const int descriptor = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR) Fail("create", fileName);
        FNewName = target.string();
        return true;
    }
    bool isHeld = false;
    try {
        isHeld = WaitForLock(descriptor, fileName, deadline);
    } catch (...) {
        close(descriptor);
        throw;
    }
    if (!isHeld || !StatusOf(fileName)) {
        FFolder = descriptor;
        FIsHeld = isHeld;
        FNewName = target.string();
        return true;
    }
    // Another save has put the file in place meanwhile: it is the file that is to be locked now.
    flock(descriptor, LOCK_UN);
    close(descriptor);
    if (Clock::now() >= deadline) Fail("lock", fileName, EWOULDBLOCK);
    return false;
}

// The lock is let go of in so many words: a child forked meanwhile shares the open file, and closing ours alone would
// leave it held by the child.
SaveLock::~SaveLock() {
    for (const auto& slot : saveObservers) {
        const SaveObserver observer = slot.load();
        if (!observer) break;
        observer(FFileName);
    }
    if (FFile) flock(FFile->FDescriptor, LOCK_UN);
    if (FFolder >= 0) {
        flock(FFolder, LOCK_UN);
        close(FFolder);
    }
}

void ReplaceFile(const std::string& fileName, const std::function<void(Stream&)>& write) {
    ReplaceFile(SaveLock(fileName), write);
}

void ReplaceFile(const SaveLock& lock, const std::function<void(Stream&)>& write) {
    const std::string& fileName = lock.FileName();
    const std::optional<struct stat> existing = StatusOf(fileName);
    if (existing) RequireReplaceable(fileName, *existing);

    const std::filesystem::path target = FollowLinks(fileName);
    if (lock.IsHeld()) RemoveDeadDrafts(target);
    const std::string draftName = UnusedDraftName(target);
    const mode_t mode = existing ? S_IRUSR | S_IWUSR : kNewFileMode;
    int descriptor = OpenNamelessDraft(target, mode);
    const bool isNameless = descriptor >= 0;
    if (!isNameless) descriptor = open(draftName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) Fail("create", fileName);
    FileStream draft(descriptor, fileName);
    bool isNamed = !isNameless;
    ScopeExit discardDraft([&] {
        if (isNamed) unlink(draftName.c_str());
    });
    // Held until the draft is in place; a later save takes a draft that it can lock for that of a killed one.
    flock(descriptor, LOCK_EX | LOCK_NB);

    write(draft);
    if (existing) CopyOwnerAndMode(*existing, descriptor);
    draft.Sync();
    // The copy, if it comes to one, stays open and locked until the rename.
    std::optional<FileStream> copy;
    if (isNameless) {
        const int named = NameDraft(descriptor, draftName, fileName, mode);
        if (named != descriptor) {
            copy = FileStream(named, fileName);
            if (existing) CopyOwnerAndMode(*existing, named);
        }
        isNamed = true;
    }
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
    if (!observer) return;
    for (auto& slot : saveObservers) {
        SaveObserver found = nullptr;
        if (slot.compare_exchange_strong(found, observer) || found == observer) return;
    }
    throw ELimitError("More than " + std::to_string(kMaxSaveObservers) + " observers of saves");
}

std::string ReadFile(const std::string& fileName) {
    return FileStream(fileName).ReadToEnd();
}

bool FileExists(const std::string& fileName) {
    const std::optional<struct stat> status = StatusOf(fileName);
    return status && S_ISREG(status->st_mode);
}

std::optional<FileIdentity> IdentityOf(const std::string& fileName) {
    const std::optional<struct stat> status = StatusOf(fileName);
    if (!status || !S_ISREG(status->st_mode)) return std::nullopt;
    return IdentityIn(*status);
}

std::string FileSubject(std::string_view role, const std::string& fileName, bool notesEmptiness) {
    const std::optional<struct stat> status = notesEmptiness ? StatusOf(fileName) : std::nullopt;
    const bool isEmpty = status && S_ISREG(status->st_mode) && status->st_size == 0;
    return std::string(role) + ": \"" + fileName + (isEmpty ? "\", which is empty" : "\"");
}

std::string TemporaryFolder() {
    const char* chosen = secure_getenv("TMPDIR");
    std::string folder = chosen && *chosen ? chosen : P_tmpdir;
    if (!folder.ends_with('/')) folder += '/';
    return folder;
}

}  // namespace quorio
