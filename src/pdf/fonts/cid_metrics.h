// The metrics of a CID font. Its W array lists widths in two forms, `first [w w ...]` and `first last w`; its W2 array
// does the same for vertical writing, with three numbers in place of each width.
//
// Writers sometimes list a CID twice, or a range that runs over CIDs listed before or after it. Readers of documents
// agree on one reading of such an array, and a document is drawn as they draw it: a CID takes the entry that starts
// nearest below or at it, the one listed last where several start there, and the default when that entry ends before
// the CID, even where an entry that starts lower still reaches it. So in `[32 [500] 0 60 500]` CIDs 0 to 32 are 500
// wide and 33 to 60 take the default.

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

/// Makes entries as read from a document's array disjoint, by the reading above, and sorts them by first CID.
void SettleOverlaps(std::vector<CIDWidthRange>& ranges);
void SettleOverlaps(std::vector<TPDFW2Entry>& entries);

/// The entry that holds `cid` among disjoint entries sorted by first CID; null for none. Borrowed from `entries`.
const TPDFW2Entry* FindVerticalMetrics(std::span<const TPDFW2Entry> entries, int cid);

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
