#include "platform/memory/global_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/errors.h"

namespace quorio::platform {
namespace {

constexpr uintptr_t kPageSize = 4096;
constexpr size_t kHugePageSize = size_t{2} << 20;

/// Never destroyed: a host may free its images from an exit handler or a thread that outlives `main`.
HandleTable<MemoryBlock>& Blocks() {
    static auto& blocks = *new HandleTable<MemoryBlock>;
    return blocks;
}

/// Touching a fresh page-sized image costs more than filling it, unless the kernel maps it in huge pages.
void PreferHugePages(uint8_t* data, size_t size) {
    if (size < 2 * kHugePageSize) return;
    const size_t intoPage = reinterpret_cast<uintptr_t>(data) % kPageSize;
    madvise(data - intoPage, size + intoPage, MADV_HUGEPAGE);
}

}  // namespace

MemoryBlock::MemoryBlock(size_t size)
    : FData(static_cast<uint8_t*>(std::calloc(std::max<size_t>(size, 1), 1))), FSize(size) {
    if (!FData) throw std::bad_alloc();
    PreferHugePages(FData.get(), size);
}

void MemoryBlock::Resize(size_t size) {
    MemoryBlock resized(size);
    std::copy_n(Data(), std::min(size, FSize), resized.Data());
    *this = std::move(resized);
}

Handle GlobalRegister(std::shared_ptr<MemoryBlock> block) {
    return Blocks().Add(std::move(block));
}

Handle GlobalAlloc(size_t size) {
    return GlobalRegister(std::make_shared<MemoryBlock>(size));
}

std::shared_ptr<MemoryBlock> GlobalBlock(Handle handle) {
    std::shared_ptr<MemoryBlock> block = Blocks().Find(handle);
    if (!block) throw Exception("Invalid image or memory handle " + std::to_string(handle));
    return block;
}

bool GlobalFree(Handle handle) {
    return Blocks().Remove(handle) != nullptr;
}

}  // namespace quorio::platform
