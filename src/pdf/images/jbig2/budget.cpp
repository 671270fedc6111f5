#include "pdf/images/jbig2/budget.h"

#include <algorithm>

#include "base/limits.h"

namespace quorio::pdf::jbig2 {
namespace {

/// Enough for an A3 page at 600 dpi whose data is cut off at once.
constexpr int64_t kBaseSteps = int64_t{1} << 27;
constexpr int64_t kStepsPerByte = int64_t{1} << 18;
constexpr int64_t kMaxSteps = int64_t{1} << 31;

}  // namespace

Budget::Budget(size_t dataSize)
    : FSteps(std::min(kBaseSteps + kStepsPerByte * static_cast<int64_t>(dataSize), kMaxSteps)),
      FBytes(kMaxStreamBytes / 2) {}

void Budget::SpendSteps(int64_t steps) {
    if (steps > FSteps) throw ELimitError("The JBIG2 image would take too long to decode.");
    FSteps -= steps;
}

void Budget::SpendBytes(int64_t bytes) {
    if (bytes > FBytes) throw ELimitError("The JBIG2 image is too large.");
    FBytes -= bytes;
}

}  // namespace quorio::pdf::jbig2
