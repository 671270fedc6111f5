/*
 * Inflates into a string that grows with the output up to a limit, and deflates in one call into a
 * buffer of the worst-case size. Unusable input is reported as a status, while running out of
 * memory throws. A checksum can be carried on from one piece of data to the next.
 */
#include "codecs/zlib.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "base/bytes.h"
#include "base/scope_exit.h"

namespace quorio::codecs {
namespace {

constexpr size_t kSmallestBuffer = 4096;
constexpr size_t kUsualRatio = 4;
constexpr size_t kHighestRatio = 1032;  // the format cannot do better, so no true size lies beyond it

// zlib counts the input and room of one call in a uInt, so longer data goes through in several
// rounds.
uInt Chunk(size_t size) {
    return static_cast<uInt>(std::min<size_t>(size, std::numeric_limits<uInt>::max()));
}

size_t FirstBufferSize(size_t compressedSize, size_t expectedSize) {
    if (expectedSize == 0) return std::max(compressedSize * kUsualRatio, kSmallestBuffer);
    // With 10 compressed bytes, a guess of 1,000,000 is cut to 10,320; the extra byte lets a right
    // guess finish without regrowing.
    return std::min(expectedSize, compressedSize * kHighestRatio) + 1;
}

InflateStatus StatusOf(int code) {
    if (code == Z_MEM_ERROR) throw std::bad_alloc();
    if (code == Z_STREAM_END) return InflateStatus::Complete;
    // The loop leaves output room before each call, so a lack of progress means that the input has
    // run out.
    return code == Z_BUF_ERROR ? InflateStatus::Truncated : InflateStatus::Damaged;
}

}  // namespace

Inflated Inflate(std::string_view compressed, const InflateOptions& options) {
    z_stream stream{};
    const int windowBits = options.Framing == DeflateFraming::Raw ? -MAX_WBITS : MAX_WBITS;
    if (inflateInit2(&stream, windowBits) != Z_OK) throw std::bad_alloc();
    const ScopeExit end([&] { inflateEnd(&stream); });

    // One byte of room beyond the limit tells data that passes it from data that just reaches it.
    const size_t capacity = std::min<size_t>(options.MaxSize, kMaxImageBytes) + 1;
    std::string data(std::min(FirstBufferSize(compressed.size(), options.ExpectedSize), capacity), '\0');
    stream.next_in = AsBytes(compressed).data();
    int code = Z_OK;
    while (code == Z_OK && stream.total_out < capacity) {
        if (stream.total_out == data.size()) data.resize(std::min(data.size() * 2, capacity));
        stream.avail_in = Chunk(compressed.size() - stream.total_in);
        // Set anew each round, since growing may have moved the string.
        stream.next_out = AsMutableBytes(data).data() + stream.total_out;
        stream.avail_out = Chunk(data.size() - stream.total_out);
        code = inflate(&stream, Z_NO_FLUSH);
    }

    // With a limit of 100 the capacity is 101: 100 bytes can be complete, while a 101st is dropped
    // and gives TooLarge.
    const bool tooLarge = stream.total_out == capacity;
    data.resize(stream.total_out - tooLarge);
    return {std::move(data), stream.total_in, tooLarge ? InflateStatus::TooLarge : StatusOf(code)};
}

std::string Deflate(std::string_view data, DeflateLevel level) {
    uLongf size = compressBound(data.size());
    std::string compressed(size, '\0');
    const int code =
        compress2(AsMutableBytes(compressed).data(), &size, AsBytes(data).data(), data.size(), static_cast<int>(level));
    if (code != Z_OK) throw std::bad_alloc();
    compressed.resize(size);
    compressed.shrink_to_fit();
    return compressed;
}

uint32_t Crc32(std::string_view data, uint32_t soFar) {
    // Given a null pointer, zlib returns its starting value, which would lose soFar.
    return data.empty() ? soFar : static_cast<uint32_t>(crc32_z(soFar, AsBytes(data).data(), data.size()));
}

}  // namespace quorio::codecs
