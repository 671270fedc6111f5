#include "base/page_buffers.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "base/spare_memory.h"

#ifndef __has_feature  // clang's way to tell of a sanitizer
#define __has_feature(feature) 0
#endif

#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define QUORIO_WATCHES_ADDRESSES 1
#endif

namespace quorio {
namespace {

constexpr size_t kSmallestKept = size_t{16} << 10;
constexpr size_t kSmallestLarge = size_t{128} << 10;
constexpr size_t kMostLargeKept = 12;
constexpr size_t kMostSmallKept = 8;
constexpr size_t kMostBuffersKept = kMostLargeKept + kMostSmallKept;
constexpr size_t kSmallestForHugePages = size_t{4} << 20;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr uintptr_t kSystemPageSize = 4096;

constexpr size_t kMostBytesKept = size_t{96} << 20;
constexpr size_t kMostMapped = 128;

// The sanitizer knows nothing of a kept or mapped buffer's bounds, so it is told: a buffer on the shelf may not be
// touched at all, and one in use only as far as it was asked for. The room beyond is what a kept buffer has to spare,
// and a mapped one has to the end of its huge page.
#ifdef QUORIO_WATCHES_ADDRESSES
void Forbid(void* start, size_t size) {
    ASAN_POISON_MEMORY_REGION(start, size);
}

void Allow(void* start, size_t size) {
    ASAN_UNPOISON_MEMORY_REGION(start, size);
}
#else
void Forbid(void* /*start*/, size_t /*size*/) {}
void Allow(void* /*start*/, size_t /*size*/) {}
#endif

/// Lets a buffer of `capacity` bytes be used for `size` of them.
void* HandOut(void* buffer, size_t size, size_t capacity) {
    Allow(buffer, size);
    Forbid(static_cast<char*>(buffer) + size, capacity - size);
    return buffer;
}

constexpr size_t RoundUp(size_t size, size_t unit) {
    return (size + unit - 1) / unit * unit;
}

/// A buffer of at least most of a huge page is mapped on its own, starting on a huge page, and is rounded up to
/// whole huge pages when that wastes little. Then touching it for the first time takes one page fault for each 2 MiB
/// rather than one for each 4 KiB, and walking it crosswise, as a quarter turn does, misses the TLB far less.
size_t MappedSize(size_t size) {
    if (size < kHugePage - kHugePage / 8) return 0;
    const size_t whole = RoundUp(size, kHugePage);
    return whole - size <= size / 8 ? whole : RoundUp(size, kSystemPageSize);
}

/// A block that the system mapped for one buffer.
struct Mapping {
    void* Start = nullptr;
    size_t Size = 0;
};

/// A buffer and how many bytes it holds.
struct Spare {
    void* Buffer = nullptr;
    size_t Capacity = 0;
};

/// The spare buffers, oldest first, and the mapped blocks that are in use or spare. It has no destructor, so it still
/// serves a host's exit handlers.
class BufferStore {
public:
    /// The newest buffer that fits without much waste, or null.
    void* Take(size_t size) {
        if (size < kSmallestKept) return nullptr;
        const std::lock_guard lock(FMutex);
        for (size_t i = FCount; i-- > 0;) {
            const size_t capacity = FSpares[i].Capacity;
            if (capacity >= size && capacity - size <= size / 4) return HandOut(Remove(i), size, capacity);
        }
        return nullptr;
    }

    /// Fresh zeros from the system, or null when the size is not one to map or no more blocks can be told apart.
    void* Map(size_t size) {
        const size_t mapped = MappedSize(size);
        if (mapped == 0) return nullptr;
        const std::lock_guard lock(FMutex);
        if (FMappedCount == kMostMapped) return nullptr;
        // More than asked for, so that a huge page boundary falls inside; the ends either side of it go back.
        void* reserved = mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (reserved == MAP_FAILED) return nullptr;
        char* const first = static_cast<char*>(reserved);
        char* const start = first + (kHugePage - reinterpret_cast<uintptr_t>(first) % kHugePage) % kHugePage;
        if (start > first) munmap(first, start - first);
        if (first + kHugePage > start) munmap(start + mapped, first + kHugePage - start);
        madvise(start, mapped, MADV_HUGEPAGE);
        FMapped[FMappedCount++] = {start, mapped};
        return HandOut(start, size, mapped);
    }

    void KeepOrFree(void* buffer) {
        // Every mapped block starts on a huge page, so a buffer that does not came from the C library, and a small one
        // goes straight back. One that does may still be the C library's: it is looked up among the mapped blocks.
        if (!IsOnHugePage(buffer) && malloc_usable_size(buffer) < kSmallestKept) return std::free(buffer);
        const std::lock_guard lock(FMutex);
        const size_t capacity = CapacityOf(buffer);
        if (capacity < kSmallestKept || capacity > kMostBytesKept) return Release(buffer);
        // Small and large buffers each have a share of the shelf of their own, so that neither pushes the other off.
        const bool isSmall = IsSmall(capacity);
        if (isSmall ? FSmallCount == kMostSmallKept : FCount - FSmallCount == kMostLargeKept)
            Release(Remove(Oldest(isSmall)));
        while (FBytes + capacity > kMostBytesKept) Release(Remove(0));
        FSmallCount += isSmall ? 1 : 0;
        Forbid(buffer, capacity);
        FSpares[FCount++] = {buffer, capacity};
        FBytes += capacity;
    }

    void ReleaseSpares() noexcept {
        const std::lock_guard lock(FMutex);
        while (FCount > 0) Release(Remove(FCount - 1));
    }

private:
    static bool IsOnHugePage(void* buffer) { return reinterpret_cast<uintptr_t>(buffer) % kHugePage == 0; }

    Mapping* MappingOf(void* buffer) {
        if (!IsOnHugePage(buffer)) return nullptr;
        const auto found = std::find_if(FMapped.begin(), FMapped.begin() + FMappedCount,
                                        [&](const Mapping& mapping) { return mapping.Start == buffer; });
        return found == FMapped.begin() + FMappedCount ? nullptr : found;
    }

    size_t CapacityOf(void* buffer) {
        const Mapping* mapping = MappingOf(buffer);
        return mapping ? mapping->Size : malloc_usable_size(buffer);
    }

    /// A buffer goes back as a whole, and whatever the system maps there next starts out allowed.
    void Release(void* buffer) {
        Mapping* mapping = MappingOf(buffer);
        if (!mapping) {
            Allow(buffer, malloc_usable_size(buffer));
            return std::free(buffer);
        }
        Allow(mapping->Start, mapping->Size);
        munmap(mapping->Start, mapping->Size);
        *mapping = FMapped[--FMappedCount];
    }

    void* Remove(size_t index) {
        std::rotate(FSpares.begin() + index, FSpares.begin() + index + 1, FSpares.begin() + FCount);
        const Spare spare = std::exchange(FSpares[--FCount], Spare{});
        FBytes -= spare.Capacity;
        FSmallCount -= IsSmall(spare.Capacity) ? 1 : 0;
        return spare.Buffer;
    }

    static bool IsSmall(size_t capacity) { return capacity < kSmallestLarge; }

    /// The oldest spare that is small, or large.
    size_t Oldest(bool small) const {
        return static_cast<size_t>(std::find_if(FSpares.begin(), FSpares.begin() + FCount,
                                                [&](const Spare& spare) { return IsSmall(spare.Capacity) == small; }) -
                                   FSpares.begin());
    }

    std::mutex FMutex;
    std::array<Spare, kMostBuffersKept> FSpares{};
    size_t FCount = 0;
    size_t FSmallCount = 0;
    size_t FBytes = 0;
    std::array<Mapping, kMostMapped> FMapped{};
    size_t FMappedCount = 0;
};

constinit BufferStore store;

/// In huge pages, fresh memory takes a five-hundredth of the page faults.
void* Fresh(void* buffer, size_t size) {
    if (!buffer) throw std::bad_alloc();
    if (size >= kSmallestForHugePages) {
        const size_t intoPage = reinterpret_cast<uintptr_t>(buffer) % kSystemPageSize;
        madvise(static_cast<char*>(buffer) - intoPage, size + intoPage, MADV_HUGEPAGE);
    }
    return buffer;
}

void* Allocate(size_t size) {
    if (void* used = store.Take(size)) return used;
    if (void* mapped = store.Map(size)) return mapped;
    return Fresh(std::malloc(std::max<size_t>(size, 1)), size);
}

void* AllocateZeroed(size_t size) {
    if (void* used = store.Take(size)) return std::memset(used, 0, size);
    if (void* mapped = store.Map(size)) return mapped;
    return Fresh(std::calloc(std::max<size_t>(size, 1), 1), size);
}

}  // namespace

void* AllocateBuffer(size_t size) {
    return GivingBackOnFailure([&] { return Allocate(size); });
}

void* AllocateZeroedBuffer(size_t size) {
    return GivingBackOnFailure([&] { return AllocateZeroed(size); });
}

void FreeBuffer(void* buffer) noexcept {
    store.KeepOrFree(buffer);
}

void ReleaseSpareBuffers() noexcept {
    store.ReleaseSpares();
}

}  // namespace quorio
