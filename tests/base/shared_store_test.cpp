#include "base/shared_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

/// How many more allocations of this thread succeed before one fails; none fails while it is negative.
thread_local int allocationsLeft = -1;

}  // namespace

void* operator new(size_t size) {
    if (allocationsLeft == 0) {
        allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) --allocationsLeft;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

// The replaced operators hand out the C library's blocks, which the compiler cannot see across them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t /*size*/) noexcept {
    std::free(block);
}

namespace quorio {
namespace {

using namespace std::string_literals;
using Store = SharedStore<std::string>;

/// Makes the value `text`, said to hold `bytes`, and counts the calls.
auto Maker(std::string text, size_t bytes, int& calls) {
    return [text = std::move(text), bytes, &calls] {
        ++calls;
        return std::pair(std::make_shared<const std::string>(text), bytes);
    };
}

TEST(SharedStore, MakesAValueOnceForEachKeyInFull) {
    Store store(1000);
    int calls = 0;
    const auto first = store.FindOrMake("key", Maker("first", 10, calls));
    EXPECT_EQ(store.FindOrMake("key", Maker("again", 10, calls)), first);
    // Keys that a hash or a prefix could confuse are told apart.
    EXPECT_EQ(*store.FindOrMake("key\0"s, Maker("longer", 10, calls)), "longer");
    EXPECT_EQ(*store.FindOrMake("kez", Maker("other", 10, calls)), "other");
    EXPECT_EQ(calls, 3);
    // A value kept first by another thread wins over one made meanwhile.
    EXPECT_EQ(store.Keep("key", std::make_shared<const std::string>("late"), 10), first);
    EXPECT_THROW(store.FindOrMake("fails",
                                  [&]() -> std::pair<std::shared_ptr<const std::string>, size_t> {
                                      throw std::runtime_error("damaged");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(store.Find("fails"), nullptr);
}

TEST(SharedStore, ForgetsWhatWasUsedLeastLatelyAndLeavesItToItsHolders) {
    Store store(100);  // the keys count too
    int calls = 0;
    const auto a = store.FindOrMake("a", Maker("A", 40, calls));
    store.FindOrMake("b", Maker("B", 40, calls));
    EXPECT_EQ(*store.Find("a"), "A");              // now used later than b
    store.FindOrMake("c", Maker("C", 40, calls));  // passes the bound
    EXPECT_EQ(store.Find("b"), nullptr);
    EXPECT_EQ(*store.Find("a"), "A");
    EXPECT_EQ(*store.Find("c"), "C");
    // A value larger than the whole bound, alone or with its key, is handed out and neither kept nor allowed to push
    // the others out.
    for (const size_t bytes : {size_t{500}, size_t{100}, ~size_t{0}}) {
        EXPECT_EQ(*store.FindOrMake("large", Maker("L", bytes, calls)), "L") << bytes;
        EXPECT_EQ(store.Find("large"), nullptr) << bytes;
        EXPECT_EQ(*store.Find("a"), "A") << bytes;
        EXPECT_EQ(*store.Find("c"), "C") << bytes;
    }
    // What is forgotten stays with whoever holds it.
    store.FindOrMake("d", Maker("D", 40, calls));
    EXPECT_EQ(store.Find("a"), nullptr);
    EXPECT_EQ(*a, "A");
}

TEST(SharedStore, HandsOutWhatItCouldNotKeepForWantOfMemoryAndStaysWithinItsBound) {
    // Each allocation that keeping takes fails in turn: the key's text, the entry, the index and its buckets.
    for (int allocations = 0; allocations < 6; ++allocations) {
        Store store(100);
        const auto made = std::make_shared<const std::string>("made");
        std::shared_ptr<const std::string> kept;
        allocationsLeft = allocations;
        try {
            kept = store.Keep("a key longer than any kept in place", made, 50);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "the value is lost, allocation " << allocations;
        }
        allocationsLeft = -1;
        EXPECT_EQ(kept, made) << allocations;
        // Whether or not it was kept, the store counts what it holds: two values of 40 fit, a third pushes out the
        // one used least lately, and every value is found by its own key.
        int calls = 0;
        for (const char* key : {"x", "y", "z"}) store.FindOrMake(key, Maker(key, 40, calls));
        const auto again = store.FindOrMake("a key longer than any kept in place", Maker("again", 10, calls));
        EXPECT_EQ(store.Find("x"), nullptr) << allocations;
        EXPECT_EQ(store.Find("y"), nullptr) << allocations;
        EXPECT_EQ(*store.Find("z"), "z") << allocations;
        EXPECT_EQ(store.Find("a key longer than any kept in place"), again) << allocations;
    }
}

TEST(SharedStore, ForgetsEverythingWhenTheProcessNeedsTheMemory) {
    Store first(1000), second(1000);
    int calls = 0;
    const auto held = first.FindOrMake("a", Maker("A", 10, calls));
    second.FindOrMake("b", Maker("B", 10, calls));
    GiveBackSpareMemory();
    EXPECT_EQ(first.Find("a"), nullptr);
    EXPECT_EQ(second.Find("b"), nullptr);
    EXPECT_EQ(*held, "A");
    const auto anew = first.FindOrMake("a", Maker("anew", 10, calls));
    EXPECT_EQ(first.Find("a"), anew);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace quorio
