// A rule on the 3 x 3 neighbourhood, applied to 64 pixels at a time: each neighbour is a word whose bits line up with
// the centre's, so "all four sides are set" is `North & South & West & East`.

#pragma once

#include <span>
#include <vector>

#include "image/core/bit_plane.h"

namespace quorio {

/// Whatever lies outside the plane is clear.
struct BitNeighbours {
    BitPlane::Word NorthWest, North, NorthEast;
    BitPlane::Word West, Centre, East;
    BitPlane::Word SouthWest, South, SouthEast;

    BitPlane::Word AnySide() const { return North | South | West | East; }
    BitPlane::Word AllSides() const { return North & South & West & East; }
    BitPlane::Word AnyCorner() const { return NorthWest | NorthEast | SouthWest | SouthEast; }

    /// The pixels that have their own value in at least `count` of their side, or corner, neighbours.
    BitPlane::Word SidesAgree(int count) const { return Agree(count, North, South, West, East); }
    BitPlane::Word CornersAgree(int count) const { return Agree(count, NorthWest, NorthEast, SouthWest, SouthEast); }

private:
    BitPlane::Word Agree(int count, BitPlane::Word a, BitPlane::Word b, BitPlane::Word c, BitPlane::Word d) const {
        for (BitPlane::Word* neighbour : {&a, &b, &c, &d}) *neighbour ^= ~Centre;
        switch (count) {
            case 1: return a | b | c | d;
            case 2: return (a & b) | (c & d) | ((a | b) & (c | d));
            case 3: return (a & b & (c | d)) | (c & d & (a | b));
            case 4: return a & b & c & d;
            default: return count < 1 ? ~BitPlane::Word{0} : 0;
        }
    }
};

/// Gives the outermost pixels of `target` the values that they have in `source`, a plane of the same size with at
/// least one row and one column; neither is checked.
void CopyBorder(const BitPlane& source, BitPlane& target);

/// Flips the pixels that are set in `flips`, and tells how many those are. `flips` must have the plane's size, which
/// is not checked.
int FlipPixels(BitPlane& plane, const BitPlane& flips);

/// The plane whose words are `rule(neighbours)`.
template <class Rule>
BitPlane MapNeighbourhoods(const BitPlane& plane, Rule rule) {
    using Word = BitPlane::Word;
    BitPlane result(plane.Width(), plane.Height());
    const size_t words = plane.WordsPerRow();
    if (words == 0) return result;

    // Three rows in turn, each with a clear word at either end.
    std::vector<Word> above(words + 2), row(words + 2), below(words + 2);
    const auto west = [](const std::vector<Word>& line, size_t i) { return line[i] >> 1 | line[i - 1] << 63; };
    const auto east = [](const std::vector<Word>& line, size_t i) { return line[i] << 1 | line[i + 1] >> 63; };
    for (int y = -1; y < plane.Height(); ++y) {
        above.swap(row);
        row.swap(below);
        for (size_t i = 0; i < words; ++i) below[i + 1] = y + 1 < plane.Height() ? plane.Row(y + 1)[i] : 0;
        if (y < 0) continue;
        const std::span<Word> target = result.Row(y);
        for (size_t i = 1; i <= words; ++i) {
            target[i - 1] = rule(BitNeighbours{west(above, i), above[i], east(above, i), west(row, i), row[i],
                                               east(row, i), west(below, i), below[i], east(below, i)});
        }
        target.back() &= plane.LastWordMask();
    }
    return result;
}

}  // namespace quorio
