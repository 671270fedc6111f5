// The one way to read bytes that came from a file.
//
// A reader is a view with a position. Whatever offsets and lengths the file claims, it never looks outside its view:
// it throws `EReadError` instead, and leaves its position where it was. `Sub` hands a part of the data to the code that
// parses that part, which then cannot reach the rest.
//
// A reader borrows the bytes that it is given, and what it hands out, a `std::string_view` or another reader, views the
// same bytes: none of them may outlive the data.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bytes.h"
#include "base/errors.h"

namespace quorio {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::string_view data) : FData(data) {}
    explicit ByteReader(ByteSpan data) : FData(AsText(data)) {}

    std::string_view Data() const { return FData; }
    size_t Size() const { return FData.size(); }
    size_t Position() const { return FPosition; }
    size_t Remaining() const { return FData.size() - FPosition; }
    bool AtEnd() const { return Remaining() == 0; }
    bool Has(size_t count) const { return count <= Remaining(); }

    /// Whether `Sub(offset, length)` would succeed.
    bool Contains(size_t offset, size_t length) const { return offset <= Size() && length <= Size() - offset; }

    void Seek(size_t position) {
        if (position > Size()) throw EReadError();
        FPosition = position;
    }

    void Skip(size_t count) { Take(count); }

    std::string_view Take(size_t count) {
        if (!Has(count)) throw EReadError();
        FPosition += count;
        return {FData.data() + FPosition - count, count};
    }

    /// As `Take`, but gives what there is when the data ends sooner.
    std::string_view TakeUpTo(size_t count) { return Take(std::min(count, Remaining())); }

    /// The bytes not yet read; the position stays.
    std::string_view Rest() const { return FData.substr(FPosition); }

    /// A reader of `length` bytes at `offset`, counted from the start of this reader's data.
    ByteReader Sub(size_t offset, size_t length) const {
        if (!Contains(offset, length)) throw EReadError();
        return ByteReader(FData.substr(offset, length));
    }

    /// A reader of everything from `offset` on.
    ByteReader From(size_t offset) const { return Sub(offset, Size() - offset); }

    /// As `Sub`, but cut where the data ends; empty when `offset` lies beyond it.
    ByteReader SubClipped(size_t offset, size_t length) const {
        return ByteReader(FData.substr(std::min(offset, Size()), length));
    }

    /// An unsigned number of 0 to 8 bytes, the most significant first.
    uint64_t UIntBE(size_t size) {
        uint64_t value = 0;
        for (const uint8_t byte : AsBytes(Take(size))) value = value << 8 | byte;
        return value;
    }

    /// An unsigned number of 0 to 8 bytes, the least significant first.
    uint64_t UIntLE(size_t size) {
        const ByteSpan bytes = AsBytes(Take(size));
        uint64_t value = 0;
        for (size_t i = size; i-- > 0;) value = value << 8 | bytes[i];
        return value;
    }

    uint8_t PeekU8() const { return ByteReader(*this).U8(); }
    uint8_t U8() { return static_cast<uint8_t>(UIntBE(1)); }
    int8_t S8() { return static_cast<int8_t>(U8()); }

    uint16_t U16BE() { return static_cast<uint16_t>(UIntBE(2)); }
    uint32_t U32BE() { return static_cast<uint32_t>(UIntBE(4)); }
    int16_t S16BE() { return static_cast<int16_t>(U16BE()); }
    int32_t S32BE() { return static_cast<int32_t>(U32BE()); }

    uint16_t U16LE() { return static_cast<uint16_t>(UIntLE(2)); }
    uint32_t U32LE() { return static_cast<uint32_t>(UIntLE(4)); }
    int16_t S16LE() { return static_cast<int16_t>(U16LE()); }
    int32_t S32LE() { return static_cast<int32_t>(U32LE()); }

private:
    std::string_view FData;
    size_t FPosition = 0;
};

}  // namespace quorio
