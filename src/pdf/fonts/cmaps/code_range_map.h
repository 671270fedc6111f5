// Finds what a character code or CID maps to among many ranges that may overlap. Of the ranges that hold a code, the
// one added first counts. Adding and finding take logarithmic time however the ranges lie and however wide they are.

#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace quorio::pdf {

class CodeRangeMap {
public:
    /// Gives `value` to the codes from `first` to `last` that have none yet. A reversed range is empty.
    void Add(uint32_t first, uint32_t last, int value);

    std::optional<int> Find(uint32_t code) const;

private:
    struct Piece {
        uint32_t Last;
        int Value;
    };

    std::map<uint32_t, Piece> FPieces;      ///< disjoint, by first code
    std::map<uint32_t, uint32_t> FCovered;  ///< their union as first and last codes, so that none is walked twice
};

}  // namespace quorio::pdf
