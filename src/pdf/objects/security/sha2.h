// SHA-256, SHA-384 and SHA-512 (FIPS 180-4), with which AES-256 documents hash their passwords. The three are
// one algorithm over 32-bit or 64-bit words.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "pdf/objects/security/digest_blocks.h"

namespace quorio::pdf {

/// A digest was used before Init or after Final.
class EDigest_hash : public Exception {
public:
    using Exception::Exception;
};

/// The digest of a message that arrives in pieces: Init, any number of Update, Final. Update and Final throw
/// `EDigest_hash` "Hash not initialized" before Init, and after Final or Burn.
template <class Word, size_t kDigestSize>
class TDigest_hash {
public:
    void Init();
    void Update(std::string_view data);
    /// The digest's bytes. Burns the state.
    std::string Final();
    /// Forgets the message; only Init may follow.
    void Burn();

private:
    using Blocks = DigestBlocks<Word, std::endian::big>;
    using Block = typename Blocks::Block;

    void RequireInitialized() const;
    void TransformBlock(const Block& block);

    bool FInitialized = false;
    std::array<Word, 8> FCurrentHash{};
    Blocks FBlocks;
};

using TDigest_sha256 = TDigest_hash<uint32_t, 32>;
using TDigest_sha384 = TDigest_hash<uint64_t, 48>;
using TDigest_sha512 = TDigest_hash<uint64_t, 64>;

std::string SHA256OfBytes(std::string_view data);
std::string SHA384OfBytes(std::string_view data);
std::string SHA512OfBytes(std::string_view data);

}  // namespace quorio::pdf
