// The host's access to memory blocks.

#include "export/frame.h"
#include "platform/memory/global_memory.h"
#include "quorio/host.h"

using namespace quorio;

// Hosts and library must agree on the size of the header at least; the check says nothing about
// the order of its fields.
static_assert(sizeof(quorio_bitmap_header) == sizeof(BITMAPINFOHEADER));

quorio_block quorio_block_alloc(size_t size) {
    return Guarded([&] { return platform::GlobalAlloc(size); });
}

void* quorio_block_lock(quorio_block block) {
    return Guarded([&] { return platform::GlobalBlock(block)->Data(); });
}

size_t quorio_block_size(quorio_block block) {
    return Guarded([&] { return platform::GlobalBlock(block)->Size(); });
}

void quorio_block_free(quorio_block block) {
    Guarded([&] {
        // Block 0 is skipped without an error, so a host can free the result of a failed
        // allocation.
        if (block != 0 && platform::GlobalBlock(block)) platform::GlobalFree(block);
    });
}
