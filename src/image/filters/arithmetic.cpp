/*
 * Supplies the rules that turn two bytes into one, while CombineBytes checks the images and runs
 * the loop. Cheap integer rules are passed to it directly, and those that need floating point are
 * worked out beforehand into tables. The constant operations combine the image with itself through
 * a single table. AddDiv2 has a loop of its own because it reads three images, and KeepExtreme has
 * one for images of different depths.
 */
#include "image/filters/arithmetic.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "base/numbers.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

using ByteTable = std::array<uint8_t, 256>;

uint8_t RoundedByte(double value) {
    return ClampToByte(RoundSaturated(value));
}

/// Beyond this a term saturates every result, so the sums below can stay small.
int Limited(int term) {
    // AddAvg halves the term, so the limit must be this wide: for s and a of 255, -1024 gives 255
    // - 384, still below 0, while -512 would give 127.
    return std::clamp(term, -1024, 1024);
}

template <class Map>
ByteTable TableOf(Map map) {
    ByteTable table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = map(byte);
    return table;
}

template <class Map>
void MapBytes(TDIB& image, Map map) {
    const ByteTable table = TableOf(map);
    // The image can be both operands because each byte is read before it is overwritten.
    CombineBytes(image, image, [&](uint8_t byte, uint8_t /*same*/) { return table[byte]; });
}

/// For a rule that is too slow to work out for each byte.
template <class Combine>
void CombineByTable(TDIB& image, const TDIB& other, Combine combine) {
    // The rule runs 65536 times whatever the size of the image, giving one table for each a,
    // indexed by s.
    std::vector<ByteTable> tables(256);
    for (int a = 0; a < 256; ++a) tables[a] = TableOf([&](int s) { return combine(s, a); });
    CombineBytes(image, other, [&](uint8_t s, uint8_t a) { return tables[a][s]; });
}

template <class Pick>
void KeepExtreme(TDIB& image, const TDIB& other, Pick pick) {
    RequireSameSize(image, other);
    RequirePixels(image);
    // With equal formats each byte is picked by itself, so the maximum of the 24-bit pixels 10,
    // 200, 30 and 20, 100, 40 is 20, 200, 40.
    if (image.PixelFormat() == other.PixelFormat()) return CombineBytes(image, other, pick);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixelValue(x, y, pick(image.GetPixelValue(x, y), other.GetPixelValue(x, y)));
    }
}

}  // namespace

void RequireSameLayout(const TDIB& image, const TDIB& other) {
    RequireSameDepth(image, other);
    // Widths may differ while the rows use equally many bytes: 1-bit images 9 and 16 pixels wide
    // both use 2 and are accepted.
    if (image.UsedBytesPerLine() != other.UsedBytesPerLine() || image.Height() != other.Height())
        RequireSameSize(image, other);
    RequirePixels(image);
}

void AddOr(TDIB& image, const TDIB& other) {
    CombineBytes(image, other, std::bit_or());
}

void AddXor(TDIB& image, const TDIB& other) {
    CombineBytes(image, other, std::bit_xor());
}

void AddAnd(TDIB& image, const TDIB& other) {
    CombineBytes(image, other, std::bit_and());
}

void AddDiv(TDIB& image, const TDIB& other, int normalizer) {
    // As a double, s times a large normalizer cannot overflow, and the quotient keeps its fraction
    // until it is rounded: 50 x 255 / 200 = 63.75 gives 64.
    CombineByTable(image, other, [&](double s, int a) {
        return RoundedByte(s == 0 ? 0 : a == 0 ? 255 : s * normalizer / a);
    });
}

void AddMul(TDIB& image, const TDIB& other, int normalizer) {
    if (normalizer == 0) throw EZeroDivide();
    CombineByTable(image, other, [&](double s, int a) { return RoundedByte(s * a / normalizer); });
}

void AddDiv2(TDIB& image, const TDIB& other, const TDIB& offset) {
    RequireSameLayout(image, other);
    RequireSameDepthAndRoom(image, offset);
    for (int y = 0; y < image.Height(); ++y) {
        const MutableByteSpan row = image.RowBytes(y);
        for (size_t i = 0; i < row.size(); ++i) {
            // Clamping waits until the offset is taken off: 200 over 150 gives 340, and less 100
            // that is 240, not 155.
            row[i] = ClampToByte(RoundedQuotient(row[i] * 255, std::max<int>(other.Row(y)[i], 1)) - offset.Row(y)[i]);
        }
    }
}

void AddSub(TDIB& image, const TDIB& other, int normalizer) {
    CombineBytes(image, other, [term = Limited(normalizer)](int s, int a) { return ClampToByte(s + term - a); });
}

void AddSum(TDIB& image, const TDIB& other, int normalizer) {
    CombineBytes(image, other, [term = Limited(normalizer)](int s, int a) { return ClampToByte(s + a - term); });
}

void AddAvg(TDIB& image, const TDIB& other, int normalizer) {
    CombineBytes(image, other, [term = Limited(normalizer)](int s, int a) { return ClampToByte(s + (a + term) / 2); });
}

void AddMix(TDIB& image, const TDIB& other, int destPercentage, int sourcePercentage) {
    // Rounding each share first can lose a little: 25 percent of 101 and 75 percent of 99 give 25
    // + 74 = 99, not 99.5.
    const auto shares = [](int percent) {
        return TableOf([&](double byte) { return RoundedByte(byte * percent / 100); });
    };
    const ByteTable own = shares(destPercentage);
    const ByteTable others = shares(sourcePercentage);
    CombineBytes(image, other, [&](uint8_t s, uint8_t a) { return ClampToByte(own[s] + others[a]); });
}

void AddMax(TDIB& image, const TDIB& other) {
    KeepExtreme(image, other, [](int s, int a) { return std::max(s, a); });
}

void AddMin(TDIB& image, const TDIB& other) {
    KeepExtreme(image, other, [](int s, int a) { return std::min(s, a); });
}

void AddConst(TDIB& image, int term) {
    MapBytes(image, [&](int byte) { return ClampToByte(byte + Limited(term)); });
}

void MulConst(TDIB& image, double factor) {
    MapBytes(image, [&](int byte) { return RoundedByte(byte * factor); });
}

}  // namespace quorio
