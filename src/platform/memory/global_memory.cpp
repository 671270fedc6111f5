#include "platform/memory/global_memory.h"

#include <memory>
#include <string>

#include "base/errors.h"

namespace quorio::platform {
namespace {

/// Never destroyed: a host may free its images from an exit handler or a thread that outlives `main`.
HandleTable<MemoryBlock>& Blocks() {
    static auto& blocks = *new HandleTable<MemoryBlock>;
    return blocks;
}

}  // namespace

MemoryBlock::MemoryBlock(size_t size, bool zeroed)
    : FData(static_cast<uint8_t*>(zeroed ? AllocateZeroedBuffer(size) : AllocateBuffer(size))), FSize(size) {}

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
