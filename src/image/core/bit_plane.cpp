/*
 * Keeps one bit per pixel in 64-bit words, the leftmost pixel in the highest bit, so that rows are
 * counted, filled and searched a word at a time. `Matching` makes such a plane from an image and
 * `StoreInto` writes one back, while `AnyMatching` answers from the image's own bytes. Columns
 * given as `right` are included. `Matching` leaves the bits beyond the width zero, and
 * `Transposed` relies on no others being set there.
 */
#include "image/core/bit_plane.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/fast_loop.h"
#include "base/numbers.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

using Word = BitPlane::Word;
constexpr int kWordBits = BitPlane::kWordBits;
constexpr Word kAllBits = ~Word{0};

/// Turns a row's bytes into words, or back, and complements them when the pixels of interest are the zeros.
void SwapBytes(std::span<Word> words, int value) {
    // Both the swap and the complement undo themselves, and their order does not matter, so one
    // function serves both directions.
    const Word flip = value == 0 ? kAllBits : 0;
    for (Word& word : words) word = __builtin_bswap64(word) ^ flip;
}

template <class Row>
void PackMatches(Row row, int width, int value, std::span<Word> words) {
    for (int left = 0; left < width; left += kWordBits) {
        const int count = std::min(kWordBits, width - left);
        Word word = 0;
        for (int i = 0; i < count; ++i) word = word << 1 | (row.Get(left + i) == value);
        // Moves a short last word up to the high end. At width 70 the second word has 6 pixels and
        // is shifted by 58, which leaves zeros beyond the width.
        words[left / kWordBits] = word << (kWordBits - count);
    }
}

/// Calls `visit(word, mask)` for each word that the columns `left` to `right` touch.
template <class Words, class Visitor>
void ForEachWord(Words row, int left, int right, Visitor visit) {
    // Nothing is clipped here: apart from an empty range, the columns must lie within the row.
    if (right < left) return;
    const int last = right / kWordBits;
    Word mask = kAllBits >> left % kWordBits;
    for (int i = left / kWordBits; i < last; ++i, mask = kAllBits) visit(row[i], mask);
    // For columns 60 to 70, word 0 comes with its lowest 4 bits and word 1 with its highest 7. If
    // both ends share a word, `mask` still holds the left limit, and the two are combined.
    visit(row[last], mask & kAllBits << (kWordBits - 1 - right % kWordBits));
}

QUORIO_FAST_LOOP int CountBits(std::span<const Word> row, int left, int right) {
    int count = 0;
    ForEachWord(row, left, right, [&](Word word, Word mask) { count += std::popcount(word & mask); });
    return count;
}

}  // namespace

// Exchanges the off-diagonal halves of ever smaller squares.
void TransposeBlock(BitBlock& block) {
    Word mask = kAllBits >> kWordBits / 2;
    // `half` is halved before the mask is updated, so the mask again marks the right half of each
    // smaller square: the low 32 bits first, then the low 16 of every 32.
    for (int half = kWordBits / 2; half > 0; half /= 2, mask ^= mask << half) {
        for (int top = 0; top < kWordBits; top += 2 * half) {
            for (int i = top; i < top + half; ++i) {
                // The shift lays the lower left quarter over the upper right one. Applying their
                // difference to both exchanges them without a spare block.
                const Word difference = (block[i] ^ block[i + half] >> half) & mask;
                block[i] ^= difference;
                block[i + half] ^= difference << half;
            }
        }
    }
}

BitPlane::BitPlane(int width, int height)
    : FWidth(width), FHeight(height), FWordsPerRow(CeilDiv(width, kWordBits)), FWords(Offset(height)) {}

BitPlane BitPlane::Matching(const TDIB& image, int value) {
    BitPlane plane(image.Width(), image.Height());
    if (image.IsEmpty()) return plane;
    // Any other value takes the slower path, where no pixel of a 1-bit image equals it.
    const bool isPacked = image.PixelFormat() == pf1bit && (value == 0 || value == 1);
    for (int y = 0; y < image.Height(); ++y) {
        const std::span<Word> words = plane.Row(y);
        if (isPacked) {
            std::memcpy(words.data(), image.Row(y), image.UsedBytesPerLine());
            SwapBytes(words, value);
            // Clears what lies beyond the width: padding from the image, and ones that the
            // complement made from zeros.
            words.back() &= plane.LastWordMask();
        } else {
            VisitPixels(image, [&](auto pixels) { PackMatches(pixels.Row(y), image.Width(), value, words); });
        }
    }
    return plane;
}

bool BitPlane::AnyMatching(const TDIB& image, int value, const TRect& rect) {
    RequireFormat(image, pf1bit);
    const TRect area{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, image.Width() - 1),
                     std::min(rect.Bottom, image.Height() - 1)};
    // Only the columns need this test, since the loop below does not run for an empty range of
    // rows.
    if ((value != 0 && value != 1) || area.Left > area.Right) return false;
    // A byte in which no pixel matches. XOR with it leaves a one for each matching pixel.
    const uint8_t other = value == 1 ? 0 : UINT8_MAX;
    const int first = area.Left / 8;
    const int last = area.Right / 8;
    const auto firstMask = static_cast<uint8_t>(UINT8_MAX >> area.Left % 8);
    // For columns 3 to 10, the first mask is 0x1F on byte 0 and this one 0xE0 on byte 1.
    const auto lastMask = static_cast<uint8_t>(UINT8_MAX << (7 - area.Right % 8));
    const std::vector<uint8_t> between(static_cast<size_t>(std::max(last - first - 1, 0)), other);
    for (int y = area.Top; y <= area.Bottom; ++y) {
        const ByteSpan row = image.RowBytes(y);
        if (first == last) {
            if ((row[first] ^ other) & firstMask & lastMask) return true;
        } else if ((row[first] ^ other) & firstMask || (row[last] ^ other) & lastMask ||
                   (!between.empty() && std::memcmp(&row[first + 1], between.data(), between.size()) != 0)) {
            return true;
        }
    }
    return false;
}

void BitPlane::StoreInto(TDIB& image, int value) const {
    RequireFormat(image, pf1bit);
    if (image.Width() != FWidth || image.Height() != FHeight) throw ERangeError();
    if (image.IsEmpty()) return;

    // Marks the unused low bits of the last byte: 2 bits, so 3, at width 70. The image keeps its
    // own bits there.
    const int padding = (1 << (-FWidth & 7)) - 1;
    std::vector<Word> words(FWordsPerRow);
    for (int y = 0; y < FHeight; ++y) {
        std::copy(Row(y).begin(), Row(y).end(), words.begin());
        SwapBytes(words, value);
        const MutableByteSpan bytes = image.RowBytes(y);
        const uint8_t oldLastByte = bytes.back();
        std::memcpy(bytes.data(), words.data(), bytes.size());
        bytes.back() = static_cast<uint8_t>((bytes.back() & ~padding) | (oldLastByte & padding));
    }
}

int BitPlane::Count(int y, int left, int right) const {
    return CountBits(Row(y), left, right);
}

void BitPlane::Fill(int y, int left, int right, bool set) {
    ForEachWord(Row(y), left, right, [&](Word& word, Word mask) { word = set ? word | mask : word & ~mask; });
}

// Looks for a set bit when `flip` is 0 and for a clear one when it is all ones. `x` must not be
// negative; the width means that none was found.
int BitPlane::Next(int y, int x, Word flip) const {
    if (x >= FWidth) return FWidth;
    const std::span<const Word> row = Row(y);
    size_t index = WordOf(x);
    Word word = (row[index] ^ flip) & kAllBits >> x % kWordBits;
    while (word == 0) {
        if (++index == row.size()) return FWidth;
        word = row[index] ^ flip;
    }
    // With `flip`, the zeros beyond the width look like finds, so the result is limited.
    return std::min(static_cast<int>(index) * kWordBits + std::countl_zero(word), FWidth);
}

BitPlane BitPlane::Transposed() const {
    BitPlane turned(FHeight, FWidth);
    for (int band = 0; band < turned.FWordsPerRow; ++band) {
        const int top = band * kWordBits;
        for (int column = 0; column < FWordsPerRow; ++column) {
            const int left = column * kWordBits;
            // Starts as zeros, so rows missing from a partial band become zero padding in the
            // turned plane. A plane of 70 by 100 takes four blocks.
            BitBlock block{};
            for (int i = 0; i < std::min(kWordBits, FHeight - top); ++i) block[i] = Row(top + i)[column];
            TransposeBlock(block);
            for (int i = 0; i < std::min(kWordBits, FWidth - left); ++i) turned.Row(left + i)[band] = block[i];
        }
    }
    return turned;
}

}  // namespace quorio
