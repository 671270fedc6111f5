#include "pdf/render/nested_runs.h"

#include <algorithm>

#include "base/errors.h"

namespace quorio::pdf {
namespace {

constexpr size_t kDeepestNesting = 64;

/// A dense map or scatter plot draws a form some hundred thousand times.
constexpr int kMostRuns = 1'000'000;

}  // namespace

NestedRuns::Entry::Entry(NestedRuns& runs, const void* source) : FRuns(runs) {
    auto& open = runs.FOpenSources;
    if (std::find(open.begin(), open.end(), source) != open.end()) throw ELimitError("The content draws itself");
    if (open.size() == kDeepestNesting) throw ELimitError("The content is nested too deeply");
    if (runs.FRunCount == kMostRuns) throw ELimitError("The content draws too many forms and glyphs");
    ++runs.FRunCount;
    open.push_back(source);
}

}  // namespace quorio::pdf
