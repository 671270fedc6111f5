/*
 * Stores black and white pixels in 64-bit words and draws one bitmap onto another a word at a
 * time. Sizes are checked and paid for before memory grows. Filling and loading rows write whole
 * words and then clear the padding beyond the width, because readers count on zeros there. Slicing
 * is drawing into a new white bitmap, and all drawing goes through `CombineBy`, which clips,
 * aligns the source words by one shift and masks the two ends.
 */
#include "pdf/images/jbig2/bitmap.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "base/bit_reader.h"
#include "base/numbers.h"
#include "pdf/images/fax/changing_elements.h"

namespace quorio::pdf::jbig2 {
namespace {

constexpr uint64_t kAllBlack = ~uint64_t{0};

int CheckedSide(int64_t length) {
    if (length < 0 || length > fax::kMaxColumns) throw EJBIG2Error("A JBIG2 bitmap has an impossible size.");
    return static_cast<int>(length);
}

/// The bits of a row's last word that lie left of column `end`.
uint64_t MaskBefore(int64_t end) {
    // For column 70 the shift is -70 & 63 = 58, which keeps the top 6 bits. A multiple of 64
    // shifts by 0 and keeps the whole word.
    return kAllBlack << (-end & (kWordBits - 1));
}

}  // namespace

TJBIG2Bitmap::TJBIG2Bitmap(int64_t width, int64_t height, Budget& budget)
    : FWidth(CheckedSide(width)), FStride(CeilDiv(FWidth, kWordBits)) {
    budget.SpendSteps(Budget::kItemSteps);
    budget.SpendBytes(2 * sizeof *this);  // with what the allocator and a dictionary add
    Expand(CheckedSide(height), false, budget);
}

void TJBIG2Bitmap::Expand(int64_t height, bool black, Budget& budget) {
    if (height <= FHeight) return;
    const int oldHeight = FHeight;
    // Even rows of no width are looped over, so they are not free.
    const auto addedWords = static_cast<int64_t>(std::max<size_t>(FStride, 1)) * (CheckedSide(height) - oldHeight);
    // Paid before the resize, so a refusal leaves the bitmap as it was.
    budget.SpendBytes(addedWords * static_cast<int64_t>(sizeof(uint64_t)));
    // Rows lie one after another with a fixed stride, so the old ones keep their place and the new
    // ones start white.
    FWords.resize(FStride * height);
    FHeight = static_cast<int>(height);
    if (black) FillFrom(oldHeight, black);
}

void TJBIG2Bitmap::FillFrom(int firstRow, bool black) {
    for (int y = firstRow; y < FHeight; ++y) {
        const std::span<uint64_t> row = MutableRow(y);
        std::fill(row.begin(), row.end(), black ? kAllBlack : 0);
        ClearPadding(y);
    }
}

void TJBIG2Bitmap::ClearPadding(int y) {
    if (FStride > 0) MutableRow(y).back() &= MaskBefore(FWidth);
}

void TJBIG2Bitmap::SetPixel(int x, int y, bool black) {
    if (x < 0 || x >= FWidth || y < 0 || y >= FHeight) return;
    const uint64_t bit = uint64_t{1} << (kWordBits - 1 - x % kWordBits);
    uint64_t& word = MutableRow(y)[x / kWordBits];
    word = black ? word | bit : word & ~bit;
}

void TJBIG2Bitmap::GetRow(int y, MutableByteSpan bytes) const {
    for (const uint64_t word : Row(y)) {
        // On a little-endian machine the swap puts the leftmost pixels in the first byte.
        const uint64_t highByteFirst = __builtin_bswap64(word);
        if (bytes.size() < sizeof word) {
            std::copy_n(reinterpret_cast<const uint8_t*>(&highByteFirst), bytes.size(), bytes.begin());
            return;
        }
        std::memcpy(bytes.data(), &highByteFirst, sizeof word);
        bytes = bytes.subspan(sizeof word);
    }
    std::fill(bytes.begin(), bytes.end(), 0);
}

void TJBIG2Bitmap::SetRow(int y, ByteSpan bytes) {
    constexpr int kHalfWord = kWordBits / 2;
    BitReader bits(bytes);
    for (uint64_t& word : MutableRow(y)) {
        word = uint64_t{bits.Read(kHalfWord)} << kHalfWord;
        word |= bits.Read(kHalfWord);
    }
    ClearPadding(y);
}

TJBIG2Bitmap TJBIG2Bitmap::GetSlice(int64_t x, int64_t y, int64_t width, int64_t height, Budget& budget) const {
    TJBIG2Bitmap slice(width, height, budget);
    // The offsets are negated so that column `x` lands on column 0. `Or` onto white copies, and
    // what lies outside this bitmap stays white.
    slice.Combine(*this, -x, -y, CombinationOperator::Or, budget);
    return slice;
}

template <class Operation>
void TJBIG2Bitmap::CombineBy(const TJBIG2Bitmap& source, int64_t x, int64_t y, Budget& budget, Operation operation) {
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t right = std::min<int64_t>(x + source.FWidth, FWidth);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t bottom = std::min<int64_t>(y + source.FHeight, FHeight);
    if (left >= right || top >= bottom) return;

    const int64_t firstWord = left / kWordBits;
    const int64_t lastWord = (right - 1) / kWordBits;
    budget.SpendSteps((lastWord - firstWord + 1) * (bottom - top));
    // Each word of the destination takes the end of one source word and the start of the next, at the same shift.
    const int64_t firstColumn = firstWord * kWordBits - x;
    // A source drawn at x = 10 has first column -10, so the word index is -1 and the shift 54:
    // source word 0 comes in 10 pixels to the right.
    const int64_t firstSourceWord = firstColumn >> 6;  // rounded down
    const auto shift = static_cast<int>(firstColumn & (kWordBits - 1));
    const uint64_t firstMask = kAllBlack >> left % kWordBits;
    const uint64_t lastMask = MaskBefore(right);
    for (int64_t row = top; row < bottom; ++row) {
        const std::span<const uint64_t> from = source.Row(row - y);
        const std::span<uint64_t> to = MutableRow(static_cast<int>(row));
        // A negative index becomes a huge unsigned one, so columns past either end read as white.
        const auto wordAt = [from](int64_t index) {
            return static_cast<size_t>(index) < from.size() ? from[index] : 0;
        };
        uint64_t current = wordAt(firstSourceWord);
        int64_t next = firstSourceWord + 1;
        const auto nextDrawn = [&] {
            const uint64_t following = wordAt(next++);
            // Shifting by 1 and then by 63 - `shift` avoids a shift by 64 when `shift` is 0, which
            // C++ leaves undefined.
            const uint64_t drawn = current << shift | following >> 1 >> (kWordBits - 1 - shift);
            current = following;
            return drawn;
        };
        const auto drawMasked = [&](int64_t i, uint64_t mask) {
            // Takes the new bits where the mask is 1 and keeps the old ones elsewhere. Without the
            // mask `Replace` would wipe pixels beside the source, and `Xnor` would blacken the
            // padding.
            to[i] ^= (to[i] ^ operation(to[i], nextDrawn())) & mask;
        };
        // One call with both masks, since each call of `nextDrawn` moves on by a source word.
        if (firstWord == lastWord) {
            drawMasked(firstWord, firstMask & lastMask);
            continue;
        }
        drawMasked(firstWord, firstMask);
        for (int64_t i = firstWord + 1; i < lastWord; ++i) to[i] = operation(to[i], nextDrawn());
        drawMasked(lastWord, lastMask);
    }
}

void TJBIG2Bitmap::Combine(const TJBIG2Bitmap& source, int64_t x, int64_t y, CombinationOperator operation,
                           Budget& budget) {
    // The operation is chosen once here, not again for every word.
    const auto combineBy = [&](auto function) { CombineBy(source, x, y, budget, function); };
    using enum CombinationOperator;
    switch (operation) {
        case Or: return combineBy(std::bit_or{});
        case And: return combineBy(std::bit_and{});
        case Xor: return combineBy(std::bit_xor{});
        case Xnor: return combineBy([](uint64_t old, uint64_t drawn) { return ~(old ^ drawn); });
        case Replace: return combineBy([](uint64_t, uint64_t drawn) { return drawn; });
    }
}

}  // namespace quorio::pdf::jbig2
