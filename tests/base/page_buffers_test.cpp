#include "base/page_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// Large buffers come from the system one by one, and more of them may be alive than it can keep track of; each must
// still start as zeros, keep its own bytes and go back the way it came.
TEST(PageBuffers, ManyLargeBuffersAtOnceKeepTheirOwnBytes) {
    constexpr size_t kSize = (size_t{2} << 20) + 300'000;
    std::vector<unsigned char*> buffers;
    for (int i = 0; i < 300; ++i) {
        buffers.push_back(static_cast<unsigned char*>(i % 2 ? AllocateZeroedBuffer(kSize) : AllocateBuffer(kSize)));
        if (i % 2) {
            EXPECT_EQ(buffers.back()[kSize - 1], 0) << i;
        }
        buffers.back()[kSize - 1] = static_cast<unsigned char>(i);
    }
    for (size_t i = 0; i < buffers.size(); ++i) {
        EXPECT_EQ(buffers[i][kSize - 1], static_cast<unsigned char>(i));
        FreeBuffer(buffers[i]);
    }
}

}  // namespace
}  // namespace quorio
