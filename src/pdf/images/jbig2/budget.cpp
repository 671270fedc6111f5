/*
 * Keeps the running totals of time and memory, and refuses whatever would pass them before it is
 * counted as spent.
 */
#include "pdf/images/jbig2/budget.h"

#include <algorithm>

#include "base/limits.h"

namespace quorio::pdf::jbig2 {

Allowance::Allowance(const AllowanceRates& rates)
    : FRates(rates), FGranted(std::min(rates.BaseSteps, rates.MostSteps)) {}

void Allowance::AddData(size_t bytes) {
    FBytes += bytes;
    if (FRates.StepsPerByte <= 0) return;
    const int64_t room = FRates.MostSteps - FGranted;
    // Dividing instead of multiplying keeps a huge size from overflowing. At the default rates the
    // first room, 2^30 - 2^27 steps, is filled by 57344 bytes.
    const bool fills = bytes >= static_cast<uint64_t>(room / FRates.StepsPerByte);
    FGranted = fills ? FRates.MostSteps : FGranted + static_cast<int64_t>(bytes) * FRates.StepsPerByte;
}

void Allowance::Spend(int64_t steps) {
    if (steps > FGranted - FSpent) throw ELimitError("The JBIG2 image would take too long to decode.");
    FSpent += steps;
}

void Allowance::Charge(const AllowanceUse& use) {
    // The grant must grow first, or steps that this data pays for could be refused.
    AddData(use.Bytes);
    Spend(use.Steps);
}

Budget::Budget(Allowance& time, size_t dataSize) : FTime(time), FBytes(kMaxStreamBytes / 2) {
    FTime.AddData(dataSize);
}

void Budget::SpendBytes(int64_t bytes) {
    if (bytes > FBytes) throw ELimitError("The JBIG2 image is too large.");
    FBytes -= bytes;
}

}  // namespace quorio::pdf::jbig2
