// JPEG 2000 files assembled by hand, for what our encoder does not write.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace quorio::testing {

/// Where the codestream says that its code-blocks are high-throughput ones. A decoder heeds only the code-block style,
/// so every variant reaches the block decoder.
enum class HighThroughputSign {
    Everywhere,       ///< profile, capabilities marker and the main header's code-block style, as an encoder writes
    CodingStyleOnly,  ///< the main header's code-block style alone
    TileHeaderOnly,   ///< the code-block style of a COD segment in the tile-part header alone
};

/// A high-throughput codestream of one 8 × 8 grey code-block; no encoder of the mode is at hand. Left sound it decodes
/// to mid-grey; damaged, its MEL bytes hold 0xFF 0xFF, on which OpenJPEG's block decoder aborts the process.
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

inline std::string JP2Box(const std::string& type, const std::string& content) {
    std::string bytes;
    AppendU16BE(bytes, 0);
    AppendU16BE(bytes, content.size() + 8);
    return bytes + type + content;
}

/// A JP2 file of the codestream with the given brand and header boxes.
inline std::string JP2File(const std::string& codestream, const std::string& brand, const std::string& header) {
    return JP2Box("jP  ", "\x0D\x0A\x87\x0A") + JP2Box("ftyp", brand + std::string(4, '\0') + brand) +
           JP2Box("jp2h", header) + JP2Box("jp2c", codestream);
}

/// The codestream in a JP2 file of the brand of high-throughput files.
inline std::string HighThroughputJp2File(const std::string& codestream) {
    return JP2File(codestream, "jph ",
                   JP2Box("ihdr", std::string("\0\0\0\x08\0\0\0\x08\0\1\7\7\0\0", 14)) +
                       JP2Box("colr", std::string("\1\0\0\0\0\0\x11", 7)));
}

/// Of a codestream of one 8-bit component, `width` indices: a JP2 file that maps them to RGB colours of `bits`, or at
/// least stores them so, with a palette that declares `declaredBits`.
inline std::string JP2FileWithPalette(const std::string& codestream, int width, int declaredBits, int bits,
                                      const std::vector<uint64_t>& colours) {
    std::string palette;
    AppendU16BE(palette, colours.size());
    AppendU8(palette, 3);
    for (int column = 0; column < 3; ++column) AppendU8(palette, declaredBits - 1);
    for (const uint64_t colour : colours) {
        for (int shift = 2 * bits; shift >= 0; shift -= bits) {
            const uint64_t value = colour >> shift & ((uint64_t{1} << bits) - 1);
            bits > 8 ? AppendU16BE(palette, value) : AppendU8(palette, value);
        }
    }
    std::string size;
    AppendU16BE(size, 0);
    AppendU16BE(size, 1);
    AppendU16BE(size, 0);
    AppendU16BE(size, width);
    const std::string header = JP2Box("ihdr", size + std::string("\0\1\7\7\0\0", 6)) +
                               JP2Box("colr", std::string("\1\0\0\0\0\0\x10", 7)) + JP2Box("pclr", palette) +
                               JP2Box("cmap", std::string("\0\0\1\0\0\0\1\1\0\0\1\2", 12));
    return JP2File(codestream, "jp2 ", header);
}

}  // namespace quorio::testing
