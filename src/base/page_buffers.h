// Memory for page-sized buffers.
//
// Touching fresh memory costs ten times more than refilling used memory, and the C library hands large blocks straight
// back to the system. A batch of pages asks for the same few sizes again and again, so the last few large buffers are
// kept for the next request, up to a fixed total. So are a few of the buffers of a small page's size: freed to the C
// library, they would let it shrink its heap after every call and grow it again on the next. Buffers of about a huge
// page or more are mapped on their own in huge pages; the smallest requests simply go to the C library. A request that
// the system refuses gives back all spare memory (base/spare_memory.h) and is tried once more before it fails.

#pragma once

#include <cstddef>
#include <vector>

namespace quorio {

/// Both throw `std::bad_alloc`. The first leaves the content undefined. The buffer is the caller's, to be given to
/// `FreeBuffer`.
void* AllocateBuffer(size_t size);
void* AllocateZeroedBuffer(size_t size);

/// May keep the buffer for a later request in place of freeing it. A null buffer is nothing to free.
void FreeBuffer(void* buffer) noexcept;

/// Gives every spare buffer back to the system.
void ReleaseSpareBuffers() noexcept;

template <class T>
struct BufferAllocator {
    using value_type = T;

    BufferAllocator() = default;
    template <class Other>
    BufferAllocator(const BufferAllocator<Other>& /*other*/) {}

    T* allocate(size_t count) { return static_cast<T*>(AllocateBuffer(count * sizeof(T))); }
    void deallocate(T* buffer, size_t /*count*/) { FreeBuffer(buffer); }

    bool operator==(const BufferAllocator&) const = default;
};

/// A vector for an array that is as large as a page.
template <class T>
using PageVector = std::vector<T, BufferAllocator<T>>;

}  // namespace quorio
