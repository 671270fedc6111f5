// A fast digest of a file's bytes, to tell whether they are still those that were read before.
//
// It runs at the speed of memory, and two different contents give the same digest by chance once in 2^64. It is no
// defence against someone who makes two contents alike on purpose; whoever can do that can also write the file.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/bytes.h"

namespace quorio {

/// The bytes may come in pieces of any size: the digest is that of all of them in a row.
class ContentDigest {
public:
    void Add(ByteSpan bytes);
    uint64_t Value() const;

private:
    static constexpr size_t kStripe = 32;

    void Mix(const uint8_t* stripe);

    std::array<uint64_t, 4> FLanes{0x243F6A8885A308D3, 0x13198A2E03707344, 0xA4093822299F31D0, 0x082EFA98EC4E6C89};
    std::array<uint8_t, kStripe> FCarry{};
    size_t FCarried = 0;
    uint64_t FLength = 0;
};

inline uint64_t DigestOf(ByteSpan bytes) {
    ContentDigest digest;
    digest.Add(bytes);
    return digest.Value();
}

}  // namespace quorio
