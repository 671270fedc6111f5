/*
 * Deflates one repetitive text and checks what Inflate returns for it whole, cut, limited and
 * damaged: the status, the bytes recovered and, for a whole stream, how much input it used.
 */
#include "codecs/zlib.h"

#include <gtest/gtest.h>

namespace quorio::codecs {
namespace {

std::string Sample() {
    std::string data;
    for (int i = 0; i < 20000; ++i) data += std::to_string(i % 700);
    return data;
}

TEST(Zlib, InflatesWhateverSizeWasExpected) {
    const std::string data = Sample();
    const std::string compressed = Deflate(data);
    // The expected size is a mere hint, even at SIZE_MAX, and a limit equal to the data's size
    // still suffices. The tail must stay unconsumed.
    for (const size_t expected : {size_t{0}, size_t{1}, data.size(), SIZE_MAX}) {
        const Inflated result = Inflate(compressed + "tail", {.ExpectedSize = expected, .MaxSize = data.size()});
        EXPECT_EQ(result.Status, InflateStatus::Complete);
        EXPECT_EQ(result.Consumed, compressed.size());
        EXPECT_EQ(result.Data, data);
    }
}

TEST(Zlib, GivesWhatItCanOfBadData) {
    const std::string data = Sample();
    std::string compressed = Deflate(data);

    const Inflated cut = Inflate(compressed.substr(0, compressed.size() / 2));
    EXPECT_EQ(cut.Status, InflateStatus::Truncated);
    EXPECT_TRUE(!cut.Data.empty() && data.starts_with(cut.Data));

    const Inflated limited = Inflate(compressed, {.MaxSize = 100});
    EXPECT_EQ(limited.Status, InflateStatus::TooLarge);
    EXPECT_EQ(limited.Data, data.substr(0, 100));

    // The last byte belongs to the checksum, so all data comes out and just the check fails.
    compressed.back() ^= 1;
    EXPECT_EQ(Inflate(compressed).Status, InflateStatus::Damaged);
    EXPECT_EQ(Inflate(compressed).Data, data);
}

}  // namespace
}  // namespace quorio::codecs
