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

namespace quorio {
namespace {

constexpr size_t kSmallestKept = size_t{128} << 10;
constexpr size_t kMostBuffersKept = 12;
constexpr size_t kSmallestForHugePages = size_t{4} << 20;
constexpr uintptr_t kSystemPageSize = 4096;

#ifndef __has_feature  // clang's way to tell of a sanitizer
#define __has_feature(feature) 0
#endif

#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr size_t kMostBytesKept = 0;  // a kept buffer would hide a use after free
#else
constexpr size_t kMostBytesKept = size_t{96} << 20;
#endif

/// The spare buffers, oldest first. It has no destructor, so it still serves a host's exit handlers.
class Shelf {
public:
    /// The newest buffer that fits without much waste, or null.
    void* Take(size_t size) {
        if (size < kSmallestKept) return nullptr;
        const std::lock_guard lock(FMutex);
        for (size_t i = FCount; i-- > 0;) {
            const size_t capacity = malloc_usable_size(FBuffers[i]);
            if (capacity >= size && capacity - size <= size / 4) return Remove(i);
        }
        return nullptr;
    }

    void KeepOrFree(void* buffer) {
        const size_t capacity = malloc_usable_size(buffer);
        if (capacity < kSmallestKept || capacity > kMostBytesKept) return std::free(buffer);
        const std::lock_guard lock(FMutex);
        while (FCount == FBuffers.size() || FBytes + capacity > kMostBytesKept) std::free(Remove(0));
        FBuffers[FCount++] = buffer;
        FBytes += capacity;
    }

private:
    void* Remove(size_t index) {
        std::rotate(FBuffers.begin() + index, FBuffers.begin() + index + 1, FBuffers.begin() + FCount);
        void* buffer = std::exchange(FBuffers[--FCount], nullptr);
        FBytes -= malloc_usable_size(buffer);
        return buffer;
    }

    std::mutex FMutex;
    std::array<void*, kMostBuffersKept> FBuffers{};
    size_t FCount = 0;
    size_t FBytes = 0;
};

constinit Shelf shelf;

/// In huge pages, fresh memory takes a five-hundredth of the page faults.
void* Fresh(void* buffer, size_t size) {
    if (!buffer) throw std::bad_alloc();
    if (size >= kSmallestForHugePages) {
        const size_t intoPage = reinterpret_cast<uintptr_t>(buffer) % kSystemPageSize;
        madvise(static_cast<char*>(buffer) - intoPage, size + intoPage, MADV_HUGEPAGE);
    }
    return buffer;
}

}  // namespace

void* AllocateBuffer(size_t size) {
    void* used = shelf.Take(size);
    return used ? used : Fresh(std::malloc(std::max<size_t>(size, 1)), size);
}

void* AllocateZeroedBuffer(size_t size) {
    void* used = shelf.Take(size);
    return used ? std::memset(used, 0, size) : Fresh(std::calloc(std::max<size_t>(size, 1), 1), size);
}

void FreeBuffer(void* buffer) noexcept {
    shelf.KeepOrFree(buffer);
}

}  // namespace quorio
