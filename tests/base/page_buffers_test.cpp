#include "base/page_buffers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/shared_store.h"
#include "base/spare_memory.h"

#ifndef __has_feature
#define __has_feature(feature) 0
#endif

#if defined(__SANITIZE_ADDRESS__)
// A request larger than any system gives must be refused as the C library refuses it, not end the tests.
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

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
// still start as zeros, keep its own bytes and go back the way it came. Every byte is written and read, so that two
// buffers that overlapped anywhere would show it.
TEST(PageBuffers, ManyLargeBuffersAtOnceKeepTheirOwnBytes) {
    constexpr size_t kSize = (size_t{2} << 20) + 300'000;
    std::vector<unsigned char*> buffers;
    for (int i = 0; i < 300; ++i) {
        buffers.push_back(static_cast<unsigned char*>(i % 2 ? AllocateZeroedBuffer(kSize) : AllocateBuffer(kSize)));
        if (i % 2) {
            EXPECT_EQ(std::count(buffers.back(), buffers.back() + kSize, 0), static_cast<ptrdiff_t>(kSize)) << i;
        }
        std::fill_n(buffers.back(), kSize, static_cast<unsigned char>(i));
    }
    for (size_t i = 0; i < buffers.size(); ++i) {
        const auto own = static_cast<unsigned char>(i);
        EXPECT_EQ(std::count(buffers[i], buffers[i] + kSize, own), static_cast<ptrdiff_t>(kSize)) << i;
        FreeBuffer(buffers[i]);
    }
}

struct CountingHolder final : SpareMemory {
    void GiveBack() noexcept override { ++Calls; }
    int Calls = 0;
};

// A request that cannot be met asks every holder once, empties the shared stores without taking a value from whoever
// holds it, and then fails as it would have.
TEST(PageBuffers, ARefusedRequestFirstTakesBackAllSpareMemory) {
    CountingHolder holder;
    SharedStore<std::string> store(1 << 20);
    const auto held = store.FindOrMake("key", [] { return std::pair(std::make_unique<std::string>("value"), 5); });
    EXPECT_THROW(AllocateBuffer(SIZE_MAX / 2), std::bad_alloc);
    EXPECT_EQ(holder.Calls, 1);
    EXPECT_EQ(store.Find("key"), nullptr);
    EXPECT_EQ(*held, "value");
    EXPECT_THROW(AllocateZeroedBuffer(SIZE_MAX / 2), std::bad_alloc);
    EXPECT_EQ(holder.Calls, 2);
}

size_t MappedBytes() {
    size_t pages = 0;
    FILE* status = std::fopen("/proc/self/statm", "r");
    if (status == nullptr) return 0;
    if (std::fscanf(status, "%zu", &pages) != 1) pages = 0;
    std::fclose(status);
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// However many large buffers a batch of pages gives back at once, only a dozen stay on the shelf; the shelf's places
// for small buffers are not theirs to take.
TEST(PageBuffers, NoMoreThanADozenLargeBuffersAreKept) {
    constexpr size_t kSize = size_t{3} << 20;  // mapped on its own, so that one given back leaves the address space
    ReleaseSpareBuffers();
    std::vector<void*> buffers(20);
    for (void*& buffer : buffers) buffer = AllocateBuffer(kSize);
    const auto before = static_cast<ptrdiff_t>(MappedBytes());
    for (void* buffer : buffers) FreeBuffer(buffer);
    EXPECT_GE(before - static_cast<ptrdiff_t>(MappedBytes()), static_cast<ptrdiff_t>(6 * kSize));
    ReleaseSpareBuffers();
}

// Under a limit on the address space, buffers kept from smaller pages must not stand in the way of a larger one that
// fits once they are gone.
TEST(PageBuffers, SpareBuffersMakeRoomForALargerPageUnderALimit) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves more address space than any limit leaves";
#endif
    constexpr size_t kMiB = size_t{1} << 20;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{MappedBytes() + 160 * kMiB, RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        for (const size_t size : {20 * kMiB, 30 * kMiB, 40 * kMiB}) FreeBuffer(AllocateZeroedBuffer(size));
        try {
            void* large = AllocateZeroedBuffer(120 * kMiB);
            std::memset(large, 1, 120 * kMiB);
            FreeBuffer(large);
        } catch (const std::bad_alloc&) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: out of memory, 2: no limit";
}

constexpr size_t kHugePage = size_t{2} << 20;

/// How a buffer of each size comes about: mapped fresh on a huge page, or taken from the shelf where a larger one was
/// put back.
struct Origin {
    const char* Kind;
    size_t Size;
    size_t EarlierSize;  ///< of a buffer freed just before; none when zero
};

// Larger than any buffer that the other tests leave on the shelf, so that the first is mapped afresh.
constexpr Origin kOrigins[] = {
    {"mapped", 3 * kHugePage - 100'000, 0},
    {"kept from the C library", 900'000, 1'000'000},
    {"kept from a mapping", 3 * kHugePage - 300'000, 3 * kHugePage - 100'000},
};

char* BufferFrom(const Origin& origin) {
    if (origin.EarlierSize == 0) return static_cast<char*>(AllocateBuffer(origin.Size));
    void* earlier = AllocateBuffer(origin.EarlierSize);
    FreeBuffer(earlier);
    void* buffer = AllocateBuffer(origin.Size);
    EXPECT_EQ(buffer, earlier) << origin.Kind;
    return static_cast<char*>(buffer);
}

// The sanitizers must see the same buffers as a release build does, or they would never see these paths at all.
TEST(PageBuffers, LargeBuffersAreKeptAndMappedInEveryBuild) {
    for (const Origin& origin : kOrigins) {
        char* buffer = BufferFrom(origin);
        if (origin.EarlierSize == 0) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % kHugePage, 0u) << origin.Kind;
        }
        std::fill_n(buffer, origin.Size, 'x');
        FreeBuffer(buffer);
    }
}

#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
// The room that a buffer has beyond what was asked for, and the whole of a buffer that has been given back, are out of
// bounds for the sanitizer as they are for the caller.
TEST(PageBuffersDeathTest, TouchingSpareRoomOrAGivenBackBufferIsReported) {
    for (const Origin& origin : kOrigins) {
        volatile char* buffer = BufferFrom(origin);
        buffer[origin.Size - 1] = 1;
        EXPECT_DEATH(buffer[origin.Size] = 1, "use-after-poison") << origin.Kind;
        FreeBuffer(const_cast<char*>(buffer));
        EXPECT_DEATH(buffer[0] = 1, "use-after-poison") << origin.Kind;
    }
}
#endif

}  // namespace
}  // namespace quorio
