// Page ranges as a user writes them: "1,3-5,9-7". A range whose first page is the higher one runs downwards.

#pragma once

#include <string_view>
#include <vector>

namespace quorio::pdf {

using TVavezUZOPageList = std::vector<int>;

/// By default whatever makes no sense is passed over, and a page is listed once.
struct PageRangeOptions {
    bool StrictRange = false;        ///< a page out of range makes the text invalid
    bool StrictCharacters = false;   ///< so does a character other than a digit, "," or "-"
    bool DuplicatesInvalid = false;  ///< so does a page that is named twice
    bool AllowDuplicates = false;    ///< a page is listed as often as it is named
    bool SortList = false;
};

/// The pages from `minPage` to `maxPage` that the text names, in its order; none for an invalid text.
TVavezUZOPageList ParsePageRangeList(std::string_view pageRanges, int minPage, int maxPage,
                                     const PageRangeOptions& options = {});

}  // namespace quorio::pdf
