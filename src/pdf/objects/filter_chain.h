// The filters that a stream's dictionary names, each paired with its parameters.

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

/// In the order in which they are undone.
std::vector<FilterStep> ReadFilterChain(const TPDFDictionary& dictionary, const TPDFFindObjectEvent& lookup);

/// Nothing for an image codec or an unknown filter.
std::optional<std::string> UndoFilter(const FilterStep& step, std::string_view data);

}  // namespace quorio::pdf
