/*
 * Cuts each new range down to the codes that no earlier range holds, so that Find needs a single
 * lookup.
 */
#include "pdf/fonts/cmaps/code_range_map.h"

#include <algorithm>

namespace quorio::pdf {

void CodeRangeMap::Add(uint32_t first, uint32_t last, int value) {
    if (first > last) return;
    auto covered = FCovered.upper_bound(first);
    // A range that ends right before `first` is joined too; 64 bits keep the + 1 from wrapping at
    // 0xFFFFFFFF.
    if (covered != FCovered.begin() && uint64_t{std::prev(covered)->second} + 1 >= first) --covered;

    uint64_t gapStart = first;
    uint32_t unionFirst = first;
    uint32_t unionLast = last;
    for (; covered != FCovered.end() && covered->first <= last; covered = FCovered.erase(covered)) {
        // With 10 to 20 covered, adding 5 to 30 makes the pieces 5 to 9 and 21 to 30.
        if (gapStart < covered->first) FPieces.emplace(gapStart, Piece{covered->first - 1, value});
        gapStart = uint64_t{covered->second} + 1;
        unionFirst = std::min(unionFirst, covered->first);
        unionLast = std::max(unionLast, covered->second);
    }
    if (gapStart <= last) FPieces.emplace(gapStart, Piece{last, value});
    FCovered.emplace_hint(covered, unionFirst, unionLast);
}

std::optional<int> CodeRangeMap::Find(uint32_t code) const {
    const auto after = FPieces.upper_bound(code);
    if (after == FPieces.begin() || std::prev(after)->second.Last < code) return std::nullopt;
    return std::prev(after)->second.Value;
}

}  // namespace quorio::pdf
