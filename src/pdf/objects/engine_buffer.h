// One forgiving way to read a byte string, a block of memory, a byte array, a stream or a file, made for scanners:
// ask how far away the next delimiter is, then read that much. Reading past the end gives short or zero results and
// never throws; only a failing stream does.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"

namespace quorio::pdf {

using TEngineByteArray = std::vector<uint8_t>;

enum class TEngineBufferSource { bsAnsiString, bsPointer, bsByteArray, bsStream };

class TEngineBuffer {
public:
    TEngineBuffer();

    /// Each setter drops the former source and starts at position 0. These two keep the bytes themselves.
    void SetAnsiStringSource(std::string source);
    void SetByteArraySource(ByteSpan source);
    /// The memory and the stream stay the caller's, and must outlive their use here.
    void SetPointerSource(const void* data, size_t length);
    void SetStreamSource(Stream& stream);
    /// Opens the file for reading, and throws `EOSError` when it cannot.
    void SetFileSource(const std::string& fileName);

    TEngineBufferSource SourceType() const { return FSourceType; }

    int64_t Position() const { return FPosition; }
    /// Ignores a position outside 0 .. BufferLength().
    void SetPosition(int64_t position);

    int64_t BufferLength() const { return FBufferLength; }
    /// Resizes the source, and a stream with it, passing on the stream's failure; a block of memory never grows
    /// beyond its own length, and a file, which is opened for reading only, throws `EOSError`. Ignores a negative
    /// length.
    void SetBufferLength(int64_t length);

    TEngineByteArray ReadByteArray(int64_t count);
    std::string ReadAnsiString(int64_t count);

    /// Numbers are little-endian. One that is cut off by the end is consumed and reads as 0.
    uint8_t ReadByte() { return static_cast<uint8_t>(ReadNumber(1)); }
    uint16_t ReadWord() { return static_cast<uint16_t>(ReadNumber(2)); }
    uint32_t ReadCardinal() { return static_cast<uint32_t>(ReadNumber(4)); }
    int32_t ReadInteger() { return static_cast<int32_t>(ReadCardinal()); }

    /// How many bytes lie before the next one that is, or is not, among the values; -1 when there is none.
    /// The position stays.
    int64_t DistanceToByte(uint8_t value) { return DistanceToAnyByte({&value, 1}); }
    int64_t DistanceToOtherByte(uint8_t value) { return DistanceToOtherBytes({&value, 1}); }
    int64_t DistanceToAnyByte(ByteSpan values) { return DistanceTo(values, Match::Among); }
    int64_t DistanceToOtherBytes(ByteSpan values) { return DistanceTo(values, Match::NotAmong); }

private:
    enum class Match { Among, NotAmong };

    void Own(TEngineBufferSource type, std::unique_ptr<Stream> source);
    uint64_t ReadNumber(size_t size);
    int64_t DistanceTo(ByteSpan values, Match match);

    TEngineBufferSource FSourceType = TEngineBufferSource::bsByteArray;
    std::unique_ptr<Stream> FOwnedSource;
    Stream* FSource = nullptr;
    int64_t FPosition = 0;
    int64_t FBufferLength = 0;
};

}  // namespace quorio::pdf
