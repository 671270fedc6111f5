#include "base/content_digest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorio {
namespace {

std::string Bytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 7);
    return bytes;
}

// A file read in pieces of whatever size the reads give must digest as its bytes in one piece.
TEST(ContentDigest, IsThatOfTheBytesHoweverTheyArePieced) {
    const std::string bytes = Bytes(1000);
    const uint64_t whole = DigestOf(AsBytes(bytes));
    for (const size_t piece : {1, 7, 31, 32, 33, 64, 999}) {
        ContentDigest digest;
        for (size_t at = 0; at < bytes.size(); at += piece)
            digest.Add(AsBytes(bytes).subspan(at).first(std::min(piece, bytes.size() - at)));
        EXPECT_EQ(digest.Value(), whole) << piece;
    }
}

// Every single bit changed, a zero byte added or taken away at the end, and every length up to a few stripes: no two
// digests alike.
TEST(ContentDigest, TellsEveryNearbyContentApart) {
    std::set<uint64_t> seen;
    size_t made = 0;
    const std::string bytes = Bytes(200);
    for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        std::string changed = bytes;
        changed[bit / 8] = static_cast<char>(changed[bit / 8] ^ (1 << (bit % 8)));
        seen.insert(DigestOf(AsBytes(changed)));
        ++made;
    }
    for (size_t size = 0; size <= 100; ++size) {
        seen.insert(DigestOf(AsBytes(std::string(size, '\0'))));
        ++made;
    }
    seen.insert(DigestOf(AsBytes(bytes)));
    ++made;
    EXPECT_EQ(seen.size(), made);
}

}  // namespace
}  // namespace quorio
