#include "base/page_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorio {
namespace {

TEST(PageBuffers, AUsedBufferShowsNothingOfItsLastPage) {
    for (size_t size = 1 << 22; size > 100'000; size -= size / 8) {
        char* buffer = static_cast<char*>(AllocateZeroedBuffer(size));
        EXPECT_EQ(std::count(buffer, buffer + size, 0), static_cast<ptrdiff_t>(size));
        std::fill_n(buffer, size, 'x');
        FreeBuffer(buffer);
    }
}

}  // namespace
}  // namespace quorio
