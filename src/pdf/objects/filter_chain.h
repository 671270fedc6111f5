// The filters that a stream's dictionary names, each paired with its parameters.
//
// A step's name and parameters are borrowed from the objects of the dictionary's store, and last as long as those.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/objects/dictionary.h"

namespace quorio::pdf {

struct FilterStep {
    std::string_view Name;
    const TPDFDictionary* Parms = nullptr;
};

/// In the order in which they are undone. References under /Filter are followed through `lookup`, those under
/// /DecodeParms through the store; either passes on what the lookup throws.
std::vector<FilterStep> ReadFilterChain(const TPDFDictionary& dictionary, const TPDFFindObjectEvent& lookup);

/// Nothing for an image codec or an unknown filter. Throws `ELimitError` as the filters do (see filters.h).
std::optional<std::string> UndoFilter(const FilterStep& step, std::string_view data);

}  // namespace quorio::pdf
