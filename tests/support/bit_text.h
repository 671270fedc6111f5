// Coded data written out as ones and zeros.

#pragma once

#include <string>
#include <string_view>

namespace quorio::testing {

/// Packs the digits high bit first. A '|' pads to a byte boundary; anything else is there for the reader.
inline std::string PackBits(std::string_view text) {
    std::string bytes;
    int used = 0;
    for (const char digit : text) {
        if (digit == '|') used = 0;
        if (digit != '0' && digit != '1') continue;
        if (used == 0) bytes.push_back(0);
        bytes.back() = static_cast<char>(bytes.back() | (digit - '0') << (7 - used));
        used = (used + 1) % 8;
    }
    return bytes;
}

}  // namespace quorio::testing
