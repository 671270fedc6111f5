#include "base/shared_store.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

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
    // A value larger than the whole bound is kept alone, and its holder keeps it after it is forgotten.
    const auto large = store.FindOrMake("large", Maker("L", 500, calls));
    EXPECT_EQ(store.Find("a"), nullptr);
    EXPECT_EQ(store.Find("large"), large);
    store.FindOrMake("d", Maker("D", 10, calls));
    EXPECT_EQ(store.Find("large"), nullptr);
    EXPECT_EQ(*large, "L");
    EXPECT_EQ(*a, "A");
}

}  // namespace
}  // namespace quorio
