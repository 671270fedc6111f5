// Deflate compression, through zlib.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/limits.h"

namespace quorio::codecs {

enum class DeflateLevel { None = 0, Fastest = 1, Default = -1, Maximum = 9 };

/// What surrounds the compressed blocks.
enum class DeflateFraming {
    Zlib,  ///< a two-byte header and a checksum
    Raw,   ///< nothing
};

struct InflateOptions {
    DeflateFraming Framing = DeflateFraming::Zlib;
    size_t ExpectedSize = 0;           ///< a guess that saves regrowing the result; it may be wrong
    size_t MaxSize = kMaxStreamBytes;  ///< decoding stops here
};

enum class InflateStatus { Complete, Truncated, Damaged, TooLarge };

struct Inflated {
    std::string Data;     ///< all that could be decoded, whatever the status
    size_t Consumed = 0;  ///< how many bytes of the input were used
    InflateStatus Status = InflateStatus::Complete;
};

/// Damaged, short and overlong data are told by the status: none of them throws.
Inflated Inflate(std::string_view compressed, const InflateOptions& options = {});

/// The data as a zlib stream.
std::string Deflate(std::string_view data, DeflateLevel level = DeflateLevel::Default);

/// The checksum of PNG chunks; pass an earlier result to continue it.
uint32_t Crc32(std::string_view data, uint32_t soFar = 0);

}  // namespace quorio::codecs
