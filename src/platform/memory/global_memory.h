// Global memory: blocks that the library and its host hand to each other by number.
//
// A block may change its size and its address while its handle stays the same; that is what lets an image be turned
// or cropped under the handle that the host holds. Whoever uses a block holds it by `shared_ptr`, so freeing its
// handle never pulls the bytes from under them.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/page_buffers.h"
#include "platform/handle_table.h"

namespace quorio::platform {

/// `Data` points into the block's own bytes, which stay until the block is destroyed or takes another block's bytes by
/// assignment or swap, as an image does when its size changes. A block made by default holds none, and gives null.
class MemoryBlock {
public:
    MemoryBlock() = default;

    /// Filled with zeros, or else left as it comes. Throws `std::bad_alloc`.
    explicit MemoryBlock(size_t size, bool zeroed = true);

    uint8_t* Data() const { return FData.get(); }
    size_t Size() const { return FSize; }

private:
    struct Free {
        void operator()(uint8_t* data) const { FreeBuffer(data); }
    };

    std::unique_ptr<uint8_t, Free> FData;
    size_t FSize = 0;
};

/// Gives a block a handle, which keeps it alive until `GlobalFree`.
Handle GlobalRegister(std::shared_ptr<MemoryBlock> block);

/// A new block of zeros.
Handle GlobalAlloc(size_t size);

/// The block of a handle. Throws `Exception` "Invalid image or memory handle ..." when there is none.
std::shared_ptr<MemoryBlock> GlobalBlock(Handle handle);

/// False when the handle names no block.
bool GlobalFree(Handle handle);

}  // namespace quorio::platform
