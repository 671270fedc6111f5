#include "pdf/colour/function_allowance.h"

namespace quorio::pdf {
namespace {

thread_local FunctionAllowance* openAllowance = nullptr;

}  // namespace

FunctionAllowance::FunctionAllowance(int64_t steps) : FLeft(steps), FIsOutermost(openAllowance == nullptr) {
    if (FIsOutermost) openAllowance = this;
}

FunctionAllowance::~FunctionAllowance() {
    if (FIsOutermost) openAllowance = nullptr;
}

void FunctionAllowance::Spend(int64_t steps) {
    if (openAllowance == nullptr) return;
    openAllowance->FLeft -= steps;
    if (openAllowance->FLeft < 0) throw EFunctionCost();
}

int64_t FunctionAllowance::Left() {
    return openAllowance ? openAllowance->FLeft : 0;
}

}  // namespace quorio::pdf
