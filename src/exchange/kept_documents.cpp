#include "exchange/kept_documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "base/spare_memory.h"

namespace quorio {
namespace {

/// Enough for a host that works through two documents in turn; a larger file is parsed again.
constexpr size_t kMostDocuments = 2;
constexpr int64_t kLargestFile = int64_t{64} << 20;

struct KeptDocument {
    FileIdentity File;
    std::string FileName;
    std::unique_ptr<pdf::TVavezUZO> Document;
};

/// Documents are destroyed outside the lock, which guards only the list. None of them is in use, so all can go when
/// memory runs out.
class Shelf final : public SpareMemory {
public:
    void GiveBack() noexcept override { ForgetAll(); }

    std::unique_ptr<pdf::TVavezUZO> Take(const FileIdentity& file) {
        const std::lock_guard lock(FMutex);
        const auto found =
            std::find_if(FKept.begin(), FKept.end(), [&](const KeptDocument& kept) { return kept.File == file; });
        if (found == FKept.end()) return nullptr;
        std::unique_ptr<pdf::TVavezUZO> document = std::move(found->Document);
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

std::unique_ptr<pdf::TVavezUZO> TakeKeptDocument(const FileIdentity& file) {
    return TheShelf().Take(file);
}

void KeepDocument(const FileIdentity& file, const std::string& fileName, std::unique_ptr<pdf::TVavezUZO> document) {
    if (file.Size > kLargestFile) return;
    static const bool observing = (ObserveSaves(ForgetSaved), true);
    (void)observing;
    try {
        TheShelf().Keep({file, fileName, std::move(document)});
    } catch (const std::bad_alloc&) {
        // the page has been rendered all the same
    }
}

void ForgetKeptDocuments() {
    TheShelf().ForgetAll();
}

}  // namespace quorio
