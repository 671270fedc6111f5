/*
 * Keeps the best candidate of a placement search and counts the bits in which two planes differ,
 * comparing 64 pixels at a time at whatever alignment the placement gives.
 */
#include "image/registration/placement.h"

#include <bit>

#include "base/fast_loop.h"
#include "image/core/rect_relations.h"

namespace quorio {
namespace {

using Word = BitPlane::Word;
constexpr int kWordBits = BitPlane::kWordBits;

/// The 64 pixels from column x on, which may lie outside the row.
Word WordFrom(std::span<const Word> row, int64_t x) {
    const auto wordAt = [row](int64_t index) { return index >= 0 && index < std::ssize(row) ? row[index] : 0; };
    const int64_t shift = x & (kWordBits - 1);
    const int64_t index = (x - shift) / kWordBits;
    // The leftmost pixel is the highest bit. For x = -3 the shift is 61 and the index -1, which
    // yields three clear pixels followed by the start of the row. A shift of 0 is handled apart,
    // because shifting a word by its full width is undefined.
    return shift == 0 ? wordAt(index) : wordAt(index) << shift | wordAt(index + 1) >> (kWordBits - shift);
}

}  // namespace

void BestPlacement::Offer(TPoint position, double score) {
    if (score < Score) return;
    if (score == Score && SquaredDistance(position, Centre) >= SquaredDistance(Position, Centre)) return;
    Position = position;
    Score = score;
}

QUORIO_FAST_LOOP int64_t CountDifferingBits(const BitPlane& pattern, const TRect& part, const BitPlane& page,
                                            TPoint placement, int64_t limit) {
    int64_t count = 0;
    for (int y = part.Top; y <= part.Bottom && count <= limit; ++y) {
        const int pageY = placement.Y + y;
        const auto pageRow = pageY >= 0 && pageY < page.Height() ? page.Row(pageY) : std::span<const Word>();
        for (int64_t x = part.Left; x <= part.Right; x += kWordBits) {
            const Word differences = WordFrom(pattern.Row(y), x) ^ WordFrom(pageRow, placement.X + x);
            // Drops the pixels to the right of the part. If it ends at column 69, the word from
            // column 64 is shifted by 58, which leaves 6 pixels.
            count += std::popcount(differences >> std::max<int64_t>(x + kWordBits - 1 - part.Right, 0));
        }
    }
    return count;
}

}  // namespace quorio
