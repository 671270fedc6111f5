/*
 * Cleans the text, splits it at commas and expands each item into pages, clipped to the allowed
 * span. An item that does not parse is skipped, whereas a broken strict rule discards the pages
 * gathered so far and returns an empty list.
 */
#include "pdf/objects/page_ranges.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "base/text.h"

namespace quorio::pdf {
namespace {

struct PageRange {
    int Low = 0;
    int High = 0;
    bool RunsDownwards = false;
};

std::optional<PageRange> ParseRange(std::string_view item) {
    const size_t dash = item.find('-');
    // -1 marks a part that does not parse; either one drops the whole item.
    const int first = ParseInt(item.substr(0, dash)).value_or(-1);
    const int last = dash != std::string_view::npos ? ParseInt(item.substr(dash + 1)).value_or(-1) : first;
    if (first < 0 || last < 0) return std::nullopt;
    return PageRange{std::min(first, last), std::max(first, last), last < first};
}

}  // namespace

TVavezUZOPageList ParsePageRangeList(std::string_view pageRanges, int minPage, int maxPage,
                                     const PageRangeOptions& options) {
    std::string text(pageRanges);
    // Blanks go too, before the split, so "1 2" becomes page 12.
    const size_t dropped = std::erase_if(text, [](char byte) { return !IsDigit(byte) && byte != ',' && byte != '-'; });
    if (dropped > 0 && options.StrictCharacters) return {};

    TVavezUZOPageList pages;
    std::unordered_set<int> listed;
    for (const std::string_view item : Split(text, ',')) {
        const std::optional<PageRange> range = ParseRange(item);
        if (!range) continue;
        if (options.StrictRange && (range->Low < minPage || range->High > maxPage)) return {};

        // A range wholly outside gives low > high and no steps. With 64 bits, `step` can pass a
        // `high` of 2147483647 without overflow.
        const int64_t low = std::max(range->Low, minPage);
        const int64_t high = std::min(range->High, maxPage);
        for (int64_t step = 0; step <= high - low; ++step) {
            const auto page = static_cast<int>(range->RunsDownwards ? high - step : low + step);
            const bool isNew = listed.insert(page).second;
            // Tested first, so DuplicatesInvalid wins over AllowDuplicates.
            if (!isNew && options.DuplicatesInvalid) return {};
            if (isNew || options.AllowDuplicates) pages.push_back(page);
        }
    }
    if (options.SortList) std::sort(pages.begin(), pages.end());
    return pages;
}

}  // namespace quorio::pdf
