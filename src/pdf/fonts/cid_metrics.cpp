#include "pdf/fonts/cid_metrics.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <tuple>

#include "pdf/fonts/font_objects.h"
#include "pdf/fonts/standard_fonts.h"

namespace quorio::pdf {
namespace {

/// Reads an array whose entries give `N` numbers to each CID, into entries of first CID, last CID and those numbers.
template <class Entry, int N>
class MetricsReader {
public:
    explicit MetricsReader(const FontObjectReader& objects) : FObjects(objects) {}

    std::vector<Entry> Read(const TPDFArray* metrics) && {
        for (int position = 0; metrics && position + 1 < metrics->Count();) {
            const auto first = FObjects.Integer(metrics->GetItem(position));
            if (!first || *first < 0) break;
            TPDFObject* second = metrics->GetItem(position + 1);
            position += 2;
            if (const auto* list = FObjects.template Get<TPDFArray>(second)) {
                AddList(*first, *list);
                continue;
            }
            const auto last = FObjects.Integer(second);
            if (!last || !Add(*first, *last, *metrics, position)) break;
            position += N;
        }
        return std::move(FEntries);
    }

private:
    // Entries may all refer to one long list, so the array's own length does not bound the work.
    static constexpr int kMaxListedCIDs = 4 * (kLastCID + 1);

    void AddList(int first, const TPDFArray& list) {
        const int count = std::min({list.Count() / N, kLastCID - first + 1, kMaxListedCIDs - FListedCIDs});
        for (int i = 0; i < count; ++i, ++FListedCIDs) Add(first + i, first + i, list, i * N);
    }

    /// False when the items at `position` are not numbers.
    bool Add(int first, int last, const TPDFArray& items, int position) {
        std::array<int, N> values{};
        for (int& value : values) {
            const auto number = FObjects.Integer(items.GetItem(position++));
            if (!number) return false;
            value = *number;
        }
        last = std::min(last, kLastCID);
        const auto makeEntry = [&](auto... numbers) { return Entry{first, last, numbers...}; };
        if (first <= last) FEntries.push_back(std::apply(makeEntry, values));
        return true;
    }

    const FontObjectReader& FObjects;
    std::vector<Entry> FEntries;
    int FListedCIDs = 0;
};

/// Keeps, of the entries that start at one CID, the one listed last, and ends each where the next one starts.
template <class Entry>
void SettleEntries(std::vector<Entry>& entries) {
    const auto byFirst = [](const Entry& a, const Entry& b) { return a.StartCID < b.StartCID; };
    std::stable_sort(entries.begin(), entries.end(), byFirst);
    const auto startTogether = [](const Entry& a, const Entry& b) { return a.StartCID == b.StartCID; };
    // Reversed, the first of each run of equal starts is the one listed last.
    const auto kept = std::unique(entries.rbegin(), entries.rend(), startTogether);
    entries.erase(entries.begin(), kept.base());
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        entries[i].EndCID = std::min(entries[i].EndCID, entries[i + 1].StartCID - 1);
    }
}

}  // namespace

std::vector<CIDWidthRange> ReadCIDWidths(const TPDFArray* widths, const FontObjectReader& objects) {
    return MetricsReader<CIDWidthRange, 1>(objects).Read(widths);
}

std::vector<TPDFW2Entry> ReadVerticalMetrics(const TPDFArray* metrics, const FontObjectReader& objects) {
    return MetricsReader<TPDFW2Entry, 3>(objects).Read(metrics);
}

void SettleOverlaps(std::vector<CIDWidthRange>& ranges) {
    SettleEntries(ranges);
}

void SettleOverlaps(std::vector<TPDFW2Entry>& entries) {
    SettleEntries(entries);
}

const TPDFW2Entry* FindVerticalMetrics(std::span<const TPDFW2Entry> entries, int cid) {
    const auto after = std::upper_bound(entries.begin(), entries.end(), cid,
                                        [](int value, const TPDFW2Entry& entry) { return value < entry.StartCID; });
    if (after == entries.begin() || cid > std::prev(after)->EndCID) return nullptr;
    return &*std::prev(after);
}

std::vector<CIDWidthRange> LoadBuiltInCIDWidths() {
    constexpr int kHalfWidth = 500;
    constexpr int kHelveticaColumn = static_cast<int>(StandardFontIndex::Helvetica) - 1;
    std::vector<CIDWidthRange> ranges = {{u'\u2002', u'\u2002', kHalfWidth},   // the en space
                                         {u'\uFF61', u'\uFFA0', kHalfWidth}};  // half-width katakana
    for (const LatinGlyph& glyph : LatinCharacterSet()) {
        ranges.push_back({glyph.Unicode, glyph.Unicode, glyph.Widths[kHelveticaColumn]});
    }
    return ranges;
}

CIDWidthTable::CIDWidthTable(std::span<const CIDWidthRange> ranges, int defaultWidth) : FDefault(defaultWidth) {
    for (const CIDWidthRange& range : ranges) FWidths.Add(range.StartCID, range.EndCID, range.Width);
}

}  // namespace quorio::pdf
