// The MD5 digest (RFC 1321). It is long broken as a defence against collisions, but PDF prescribes it for
// the keys of revisions 2 to 4 of the standard security handler and for file identifiers.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/objects/security/digest_blocks.h"

namespace quorio {
class Stream;
}

namespace quorio::pdf {

using MD5Digest = std::array<char, 16>;

/// The digest of a message that arrives in pieces.
class MD5Context {
public:
    void Update(std::string_view data);
    /// The digest of everything given so far. The context then starts a new message.
    MD5Digest Final();

private:
    using Blocks = DigestBlocks<uint32_t, std::endian::little>;

    void Transform(const Blocks::Block& block);

    std::array<uint32_t, 4> FState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    Blocks FBlocks;
};

MD5Digest MD5OfString(std::string_view data);
/// The digest as a string of 16 bytes.
std::string MD5OfBytes(std::string_view data);
/// The 16 bytes of the digest of a stream's whole content. Reads from the start, leaves the stream at its end, and
/// passes on its failures.
std::string MD5OfStream(Stream& stream);

/// 32 lower-case hexadecimal digits.
std::string MD5DigestToHex(const MD5Digest& digest);
std::string MD5DigestToString(const MD5Digest& digest);

}  // namespace quorio::pdf
