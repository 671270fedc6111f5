// The metrics of a CID font. Its W array lists widths in two forms, `first [w w ...]` and `first last w`; its W2 array
// does the same for vertical writing, with three numbers in place of each width.

#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pdf/fonts/cmaps/code_range_map.h"

namespace quorio::pdf {

class TPDFArray;
struct FontObjectReader;

inline constexpr int kLastCID = 0xFFFF;
inline constexpr int kDefaultCIDWidth = 1000;

struct CIDWidthRange {
    int StartCID = 0;
    int EndCID = 0;
    int Width = 0;
};

struct TPDFW2Entry {
    int StartCID = 0;
    int EndCID = 0;
    int w1y = 0;  ///< the advance
    int v1x = 0;  ///< from the horizontal to the vertical origin
    int v1y = 0;

    bool operator==(const TPDFW2Entry&) const = default;
};

/// The entries in their order, cut to the CIDs 0 to 65535, up to the first that fits neither form. Null gives none.
std::vector<CIDWidthRange> ReadCIDWidths(const TPDFArray* widths, const FontObjectReader& objects);
std::vector<TPDFW2Entry> ReadVerticalMetrics(const TPDFArray* metrics, const FontObjectReader& objects);

/// The widths of the proportional characters of HeiseiKakuGo-W5, by Unicode value.
std::vector<CIDWidthRange> LoadBuiltInCIDWidths();

/// Widths in thousandths of the em. Of several entries for a CID the first counts.
class CIDWidthTable {
public:
    /// Copies the ranges.
    CIDWidthTable(std::span<const CIDWidthRange> ranges, int defaultWidth);

    /// Nothing for a CID that has no entry and so takes the default.
    std::optional<int> Find(int cid) const { return FWidths.Find(cid); }
    int Default() const { return FDefault; }

private:
    CodeRangeMap FWidths;
    int FDefault;
};

}  // namespace quorio::pdf
