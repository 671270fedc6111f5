// A high-throughput JPEG 2000 codestream of one 8 × 8 grey code-block, assembled by hand: no encoder of the mode is at
// hand. Left sound it decodes to mid-grey; damaged, its MEL bytes hold 0xFF 0xFF, on which OpenJPEG's block decoder
// aborts the process.

#pragma once

#include <cstdint>
#include <string>

#include "base/bytes.h"

namespace quorio::testing {

/// Where the codestream says that its code-blocks are high-throughput ones. A decoder heeds only the code-block style,
/// so every variant reaches the block decoder.
enum class HighThroughputSign {
    Everywhere,       ///< profile, capabilities marker and the main header's code-block style, as an encoder writes
    CodingStyleOnly,  ///< the main header's code-block style alone
    TileHeaderOnly,   ///< the code-block style of a COD segment in the tile-part header alone
};

inline std::string HighThroughputCodestream(bool damaged, HighThroughputSign sign = HighThroughputSign::Everywhere) {
    constexpr uint8_t kHighThroughputBlocks = 0x40;
    const auto segment = [](uint16_t marker, const std::string& content) {
        std::string bytes;
        AppendU16BE(bytes, marker);
        AppendU16BE(bytes, content.size() + 2);
        return bytes + content;
    };
    const auto codingStyle = [&](bool highThroughput) {
        // One layer, no transform levels, 64 × 64 code-blocks, the reversible wavelet.
        return segment(0xFF52,
                       std::string("\0\0\0\1\0\0\4\4", 8) + char(highThroughput ? kHighThroughputBlocks : 0) + '\1');
    };
    const bool everywhere = sign == HighThroughputSign::Everywhere;

    std::string sizes;
    AppendU16BE(sizes, everywhere ? 0x4000 : 0);  // the profile
    for (const uint32_t size : {8, 8, 0, 0, 8, 8, 0, 0}) {
        AppendU16BE(sizes, size >> 16);
        AppendU16BE(sizes, size & 0xFFFF);
    }
    sizes += std::string("\0\1\7\1\1", 5);  // one unsigned 8-bit component, not subsampled
    std::string codestream = "\xFF\x4F" + segment(0xFF51, sizes);
    if (everywhere) codestream += segment(0xFF50, std::string("\0\2\0\0\0\0", 6));
    codestream += codingStyle(sign != HighThroughputSign::TileHeaderOnly);
    codestream += segment(0xFF5C, "\x40\x40");  // no quantisation, two guard bits

    // The packet: one code-block of one cleanup pass and 20 bytes, the last 10 of them MEL and VLC data.
    constexpr size_t kBlockSize = 20;
    constexpr size_t kMelAndVlcSize = 10;
    std::string block(kBlockSize, '\0');
    if (damaged) block.replace(kBlockSize - kMelAndVlcSize, 8, 8, '\xFF');
    block[kBlockSize - 2] = kMelAndVlcSize & 0xF;
    block[kBlockSize - 1] = kMelAndVlcSize >> 4;
    const std::string packet = std::string("\xEE") + char(kBlockSize << 2) + block;

    const std::string tileHeader = sign == HighThroughputSign::TileHeaderOnly ? codingStyle(true) : "";
    const std::string tilePart = tileHeader + "\xFF\x93" + packet;
    std::string start;
    AppendU16BE(start, 0);                     // the tile
    AppendU16BE(start, 0);                     // the tile-part's length, high half
    AppendU16BE(start, 12 + tilePart.size());  // and low half, from this marker on
    start += std::string("\0\1", 2);           // the first of one tile-part
    return codestream + segment(0xFF90, start) + tilePart + "\xFF\xD9";
}

/// The codestream in a JP2 file of the brand of high-throughput files.
inline std::string HighThroughputJp2File(const std::string& codestream) {
    const auto box = [](const std::string& type, const std::string& content) {
        std::string bytes;
        AppendU16BE(bytes, 0);
        AppendU16BE(bytes, content.size() + 8);
        return bytes + type + content;
    };
    return box("jP  ", "\x0D\x0A\x87\x0A") + box("ftyp", std::string("jph \0\0\0\0jph ", 12)) +
           box("jp2h", box("ihdr", std::string("\0\0\0\x08\0\0\0\x08\0\1\7\7\0\0", 14)) +
                           box("colr", std::string("\1\0\0\0\0\0\x11", 7))) +
           box("jp2c", codestream);
}

}  // namespace quorio::testing
