/*
 * Decodes and encodes whole strings, one filter per function, with no state kept between calls.
 * The Flate functions wrap the zlib codec, while ASCII85 and run lengths are worked out here byte
 * by byte. The decoding loops check the size as the output grows, so a small input cannot swell
 * without limit before it is noticed.
 */
#include "pdf/objects/filters.h"

#include <array>

#include "base/byte_reader.h"
#include "codecs/zlib.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

// ASCII85 writes four bytes as five digits from "!" to "u".
constexpr uint32_t kBase85 = 85;
constexpr int kGroupBytes = 4;
constexpr int kGroupDigits = 5;
constexpr char kLowestDigit = '!';
constexpr char kHighestDigit = 'u';
constexpr char kZeroGroup = 'z';
constexpr size_t kLineLength = 70;

constexpr size_t kEndOfRuns = 128;
constexpr size_t kRepeatBase = 257;

/// A group of one to four bytes takes one digit more than it has bytes.
void AppendBase85Group(std::string& text, std::string_view group) {
    // The length is given because the literal would otherwise end at its first zero. Two zero
    // bytes are not equal to it and become "!!!".
    if (group == std::string_view("\0\0\0\0", kGroupBytes)) return text.push_back(kZeroGroup);
    // A short group is filled with zero bytes on the right. "A" becomes 0x41000000, whose digits
    // begin with 20 and 75, and the first two are kept: "5l". Division yields the lowest digit
    // first, so the array is filled from its end.
    uint64_t value = ByteReader(group).UIntBE(group.size()) << (8 * (kGroupBytes - group.size()));
    std::array<char, kGroupDigits> digits{};
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value /= kBase85) {
        *digit = static_cast<char>(kLowestDigit + value % kBase85);
    }
    text.append(digits.data(), group.size() + 1);
}

}  // namespace

std::string FlateDecode(std::string_view data) {
    codecs::Inflated inflated = codecs::Inflate(data);
    // The extra byte stands for the rest that did not fit. Any other status, damage included,
    // returns what was inflated so far.
    if (inflated.Status == codecs::InflateStatus::TooLarge) CheckDecodedSize(inflated.Data.size() + 1);
    return std::move(inflated.Data);
}

std::string FlateDecodeWithPredictor(std::string_view data, const TPDFFlateParms& parms) {
    return UndoPredictor(FlateDecode(data), parms);
}

std::string FlateEncode(std::string_view data) {
    return data.empty() ? "" : codecs::Deflate(data);
}

std::string FlateEncodeStored(std::string_view data) {
    return data.empty() ? "" : codecs::Deflate(data, codecs::DeflateLevel::None);
}

std::string ASCII85Decode(std::string_view data) {
    std::string bytes;
    uint32_t group = 0;
    int digits = 0;
    for (const char byte : data) {
        if (byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t') continue;
        if (byte == kZeroGroup) {
            group = 0;
        } else if (byte >= kLowestDigit && byte <= kHighestDigit) {
            // Five digits can exceed 32 bits; the unsigned group then wraps around.
            group = group * kBase85 + static_cast<uint32_t>(byte - kLowestDigit);
            if (++digits < kGroupDigits) continue;
        } else {
            // Any other byte ends the data, and so does the "~" of the closing "~>".
            break;
        }
        AppendU32BE(bytes, group);
        CheckDecodedSize(bytes.size());
        group = 0;
        digits = 0;
    }
    if (digits > 0) {
        const int missing = kGroupDigits - digits;
        // Missing digits count as the highest one, which makes up for those the encoder cut off.
        // "5l" becomes 0x41028C2F, and its top byte is "A" again. A single digit yields no byte
        // but shifts by 32, which needs the 64-bit value.
        for (int i = 0; i < missing; ++i) group = group * kBase85 + (kHighestDigit - kLowestDigit);
        AppendBE(bytes, uint64_t{group} >> (8 * missing), digits - 1);
    }
    return bytes;
}

std::string ASCII85Encode(std::string_view data) {
    std::string text;
    size_t lineStart = 0;
    for (ByteReader reader(data); !reader.AtEnd();) {
        AppendBase85Group(text, reader.TakeUpTo(kGroupBytes));
        // Tested only after a whole group, so a group is never split and a line has at most 75
        // characters.
        if (text.size() - lineStart > kLineLength) {
            text += "\r\n";
            lineStart = text.size();
        }
    }
    return text.append("~>");
}

std::string ASCIIHexDecode(std::string_view data) {
    return DecodeAlphanumericHex(data);
}

std::string RunLengthDecode(std::string_view data) {
    std::string bytes;
    for (ByteReader reader(data); !reader.AtEnd();) {
        const size_t length = reader.U8();
        if (length == kEndOfRuns) break;
        if (length < kEndOfRuns) {
            bytes += reader.TakeUpTo(length + 1);
        } else if (!reader.AtEnd()) {
            // Lengths from 129 to 255 repeat the next byte 128 down to 2 times; those below 128
            // copy one byte more than they say.
            bytes.append(kRepeatBase - length, static_cast<char>(reader.U8()));
        }
        CheckDecodedSize(bytes.size());
    }
    return bytes;
}

}  // namespace quorio::pdf
