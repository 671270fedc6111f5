#include "exchange/kept_documents.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "base/content_digest.h"
#include "base/spare_memory.h"

namespace quorio {
namespace {

/// Enough for a host that works through two documents in turn; a larger file is parsed again.
constexpr size_t kMostDocuments = 2;
constexpr int64_t kLargestFile = int64_t{64} << 20;

/// The coarsest stamps of a common file system.
constexpr int64_t kCoarsestStampsNs = int64_t{2'000'000'000};

/// Longer than the coarsest stamps, with room for a clock that steps.
constexpr int64_t kStampsSettleNs = int64_t{3'000'000'000};

constexpr size_t kReadPiece = size_t{1} << 20;

struct KeptDocument {
    FileIdentity File;
    std::string FileName;
    std::unique_ptr<pdf::TVavezUZO> Document;
    std::optional<uint64_t> Digest;  ///< of the bytes the document was read from, when the stamps prove nothing
    int64_t ClockOffsetNs = 0;       ///< when the stamps prove, by how much the wall clock led the one never set
    int64_t ProvenByNs = 0;          ///< and by how long the stamps were older than the read
};

/// How long before the read the file's last change that the stamps show was made.
int64_t StampsAgeNs(const FileState& state) {
    return state.SeenNs - std::max(state.Identity.ModifiedNs, state.Identity.ChangedNs);
}

/// A read that begins this long after the last change that the stamps show would have moved them with any change.
bool StampsProve(const FileState& state) {
    return StampsAgeNs(state) >= kStampsSettleNs;
}

/// Stamps prove a state only against changes made by the clock that they were seen by. Set back by nearly as much as
/// they were old, the wall clock may give a change made later the stamps of the kept state.
bool ClockWentBack(const KeptDocument& kept, const FileState& state) {
    return kept.ClockOffsetNs - state.ClockOffsetNs > kept.ProvenByNs - kCoarsestStampsNs;
}

/// Whether the file holds exactly the bytes that give `digest`. A file that cannot be read holds none.
bool Holds(FileStream& file, int64_t size, uint64_t digest) noexcept {
    try {
        const int64_t position = file.Position();
        file.Seek(0);
        ContentDigest read;
        std::string piece(kReadPiece, '\0');
        int64_t total = 0;
        for (size_t count; (count = file.Read(AsMutableBytes(piece))) > 0 && total <= size;) {
            read.Add(AsBytes(piece).first(count));
            total += static_cast<int64_t>(count);
        }
        file.Seek(position);
        return total == size && read.Value() == digest;
    } catch (const std::exception&) {
        return false;
    }
}

/// Documents are destroyed outside the lock, which guards only the list. None of them is in use, so all can go when
/// memory runs out.
class Shelf final : public SpareMemory {
public:
    void GiveBack() noexcept override { ForgetAll(); }

    /// The document of the file, if `takes` says it may go.
    template <class Predicate>
    std::optional<KeptDocument> Take(const FileIdentity& file, Predicate takes) {
        const std::lock_guard lock(FMutex);
        const auto found =
            std::find_if(FKept.begin(), FKept.end(), [&](const KeptDocument& kept) { return kept.File == file; });
        if (found == FKept.end() || !takes(*found)) return std::nullopt;
        KeptDocument document = std::move(*found);
        FKept.erase(found);
        return document;
    }

    std::vector<KeptDocument> Keep(KeptDocument document) {
        std::vector<KeptDocument> dropped;
        const std::lock_guard lock(FMutex);
        MoveOut(dropped, [&](const KeptDocument& kept) { return kept.File == document.File; });
        FKept.push_back(std::move(document));
        while (FKept.size() > kMostDocuments) {
            dropped.push_back(std::move(FKept.front()));
            FKept.erase(FKept.begin());
        }
        return dropped;
    }

    /// Those of the name, and those of the file that the name now leads to, which a save may have changed in place.
    std::vector<KeptDocument> Forget(const std::string& fileName) {
        struct stat status {};
        const bool exists = stat(fileName.c_str(), &status) == 0;
        std::vector<KeptDocument> dropped;
        const std::lock_guard lock(FMutex);
        MoveOut(dropped, [&](const KeptDocument& kept) {
            return kept.FileName == fileName ||
                   (exists && kept.File.Device == status.st_dev && kept.File.Inode == status.st_ino);
        });
        return dropped;
    }

    std::vector<KeptDocument> ForgetAll() {
        const std::lock_guard lock(FMutex);
        return std::exchange(FKept, {});
    }

private:
    template <class Predicate>
    void MoveOut(std::vector<KeptDocument>& dropped, Predicate matches) {
        for (auto kept = FKept.begin(); kept != FKept.end();) {
            if (matches(*kept)) {
                dropped.push_back(std::move(*kept));
                kept = FKept.erase(kept);
            } else {
                ++kept;
            }
        }
    }

    std::mutex FMutex;
    std::vector<KeptDocument> FKept;
};

Shelf& TheShelf() {
    static Shelf* const shelf = new Shelf;  // never destroyed, so that it still serves a host's exit handlers
    return *shelf;
}

/// When the identity was taken: after it, and before any byte is read.
void TakeClocks(FileState& state) {
    const auto read = [](clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        constexpr int64_t kNsPerSecond = 1'000'000'000;
        return now.tv_sec * kNsPerSecond + now.tv_nsec;
    };
    state.SeenNs = read(CLOCK_REALTIME);  // the clock of the stamps
    state.ClockOffsetNs = state.SeenNs - read(CLOCK_BOOTTIME);
}

void ForgetSaved(const std::string& fileName) noexcept {
    try {
        TheShelf().Forget(fileName);
    } catch (const std::exception&) {
        TheShelf().ForgetAll();  // a list without room to move a document out of it: let all go
    }
}

}  // namespace

FileState StateOf(const FileStream& file) {
    FileState state{.Identity = file.Identity()};
    TakeClocks(state);
    return state;
}

std::optional<FileState> StateOf(const std::string& fileName) {
    const std::optional<FileIdentity> identity = IdentityOf(fileName);
    if (!identity) return std::nullopt;
    FileState state{.Identity = *identity};
    TakeClocks(state);
    return state;
}

std::unique_ptr<pdf::TVavezUZO> TakeKeptDocument(FileStream& file, const FileState& state) {
    std::optional<KeptDocument> kept = TheShelf().Take(state.Identity, [](const KeptDocument&) { return true; });
    if (!kept) return nullptr;
    if (kept->Digest ? !Holds(file, state.Identity.Size, *kept->Digest) : ClockWentBack(*kept, state)) return nullptr;
    return std::move(kept->Document);
}

std::unique_ptr<pdf::TVavezUZO> TakeProvenDocument(const FileState& state) {
    // One that the bytes must prove, or that a clock set back disproves, is left to the call that opens the file.
    std::optional<KeptDocument> kept = TheShelf().Take(
        state.Identity, [&](const KeptDocument& found) { return !found.Digest && !ClockWentBack(found, state); });
    return kept ? std::move(kept->Document) : nullptr;
}

void KeepDocument(const FileState& state, const std::string& fileName, std::unique_ptr<pdf::TVavezUZO> document) {
    if (state.Identity.Size > kLargestFile) return;
    static const bool observing = (ObserveSaves(ForgetSaved), true);
    (void)observing;
    std::optional<uint64_t> digest;
    if (!StampsProve(state)) digest = DigestOf(AsBytes(document->Source()));
    try {
        TheShelf().Keep(
            {state.Identity, fileName, std::move(document), digest, state.ClockOffsetNs, StampsAgeNs(state)});
    } catch (const std::bad_alloc&) {
        // the page has been rendered all the same
    }
}

void ForgetKeptDocuments() {
    TheShelf().ForgetAll();
}

}  // namespace quorio
