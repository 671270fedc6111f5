// Binary data. It is held in `std::string`, and looked at as text or as unsigned bytes, whichever reads better.
// base/byte_reader.h takes numbers out of it; the `Append` functions here put them in.
//
// `AsBytes`, `AsMutableBytes` and `AsText` look at their argument's own bytes: the view lasts as long as they stay
// where they are, which for a `std::string` is until its length changes or it is moved or destroyed.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorio {

using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline MutableByteSpan AsMutableBytes(std::string& text) {
    return {reinterpret_cast<uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Appends the low `size` bytes of `value`, the most significant first.
inline void AppendBE(std::string& data, uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) data.push_back(static_cast<char>(value >> (8 * i)));
}

/// Appends the low `size` bytes of `value`, the least significant first.
inline void AppendLE(std::string& data, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) data.push_back(static_cast<char>(value >> (8 * i)));
}

inline void AppendU8(std::string& data, uint64_t value) {
    AppendBE(data, value, 1);
}
inline void AppendU16BE(std::string& data, uint64_t value) {
    AppendBE(data, value, 2);
}
inline void AppendU32BE(std::string& data, uint64_t value) {
    AppendBE(data, value, 4);
}
inline void AppendU16LE(std::string& data, uint64_t value) {
    AppendLE(data, value, 2);
}
inline void AppendU32LE(std::string& data, uint64_t value) {
    AppendLE(data, value, 4);
}

}  // namespace quorio
