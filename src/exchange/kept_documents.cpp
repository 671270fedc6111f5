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

/// Longer than the coarsest stamps of a common file system, two seconds, with room for a clock that steps.
constexpr int64_t kStampsSettleNs = int64_t{3'000'000'000};

constexpr size_t kReadPiece = size_t{1} << 20;

struct KeptDocument {
    FileIdentity File;
    std::string FileName;
    std::unique_ptr<pdf::TVavezUZO> Document;
    std::optional<uint64_t> Digest;  ///< of the bytes the document was read from, when the stamps prove nothing
};

/// A read that begins this long after the last change that the stamps show would have moved them with any change.
bool StampsProve(const FileState& state) {
    const int64_t latest = std::max(state.Identity.ModifiedNs, state.Identity.ChangedNs);
    return state.SeenNs - latest >= kStampsSettleNs;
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

    std::optional<KeptDocument> Take(const FileIdentity& file) {
        const std::lock_guard lock(FMutex);
        const auto found =
            std::find_if(FKept.begin(), FKept.end(), [&](const KeptDocument& kept) { return kept.File == file; });
        if (found == FKept.end()) return std::nullopt;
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
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);  // the clock of the stamps
    constexpr int64_t kNsPerSecond = 1'000'000'000;
    state.SeenNs = now.tv_sec * kNsPerSecond + now.tv_nsec;
    return state;
}

std::unique_ptr<pdf::TVavezUZO> TakeKeptDocument(FileStream& file, const FileState& state) {
    std::optional<KeptDocument> kept = TheShelf().Take(state.Identity);
    if (!kept) return nullptr;
    if (kept->Digest && !Holds(file, state.Identity.Size, *kept->Digest)) return nullptr;
    return std::move(kept->Document);
}

void KeepDocument(const FileState& state, const std::string& fileName, std::unique_ptr<pdf::TVavezUZO> document) {
    if (state.Identity.Size > kLargestFile) return;
    static const bool observing = (ObserveSaves(ForgetSaved), true);
    (void)observing;
    std::optional<uint64_t> digest;
    if (!StampsProve(state)) digest = DigestOf(AsBytes(document->Source()));
    try {
        TheShelf().Keep({state.Identity, fileName, std::move(document), digest});
    } catch (const std::bad_alloc&) {
        // the page has been rendered all the same
    }
}

void ForgetKeptDocuments() {
    TheShelf().ForgetAll();
}

}  // namespace quorio
