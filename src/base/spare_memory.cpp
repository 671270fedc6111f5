#include "base/spare_memory.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>

#include "base/page_buffers.h"

namespace quorio {
namespace {

/// A handful of stores in all, each made once.
constexpr size_t kMostHolders = 16;

/// It has no destructor, so it still serves holders that end with the process.
class Holders {
public:
    void Add(SpareMemory* holder) noexcept {
        const std::lock_guard lock(FMutex);
        if (FCount < FHolders.size()) FHolders[FCount++] = holder;
    }

    void Remove(SpareMemory* holder) noexcept {
        const std::lock_guard lock(FMutex);
        const auto end = FHolders.begin() + FCount;
        const auto found = std::find(FHolders.begin(), end, holder);
        if (found == end) return;
        *found = FHolders[--FCount];
    }

    /// Under the lock, so that no holder ends while it gives back.
    void GiveBack() noexcept {
        const std::lock_guard lock(FMutex);
        for (size_t i = 0; i < FCount; ++i) FHolders[i]->GiveBack();
    }

private:
    std::mutex FMutex;
    std::array<SpareMemory*, kMostHolders> FHolders{};
    size_t FCount = 0;
};

constinit Holders holders;
thread_local bool givingBack = false;

}  // namespace

SpareMemory::SpareMemory() {
    holders.Add(this);
}

SpareMemory::~SpareMemory() {
    holders.Remove(this);
}

void GiveBackSpareMemory() noexcept {
    // What a holder frees may go through the page buffers, whose failure would come back here.
    if (givingBack) return;
    givingBack = true;
    holders.GiveBack();
    ReleaseSpareBuffers();
    givingBack = false;
}

}  // namespace quorio
