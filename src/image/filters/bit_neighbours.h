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
    BitPlane::Word AllCorners() const { return NorthWest & NorthEast & SouthWest & SouthEast; }
};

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
