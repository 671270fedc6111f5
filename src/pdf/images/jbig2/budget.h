// What one load may spend.
//
// Coded data never runs out (it is followed by zeros), and a few bytes can announce billions of pixels, symbols or
// instances. So whatever takes time or memory by a number from the file is paid for here first. The allowance grows
// with the size of the data, by as much as the arithmetic coder can pack into a byte.

#pragma once

#include <cstddef>
#include <cstdint>

#include "base/errors.h"

namespace quorio::pdf::jbig2 {

/// Data that contradicts itself or uses what we do not support.
class EJBIG2Error : public Exception {
public:
    using Exception::Exception;
};

/// Both operations throw `ELimitError` when the allowance is used up.
class Budget {
public:
    /// The price of decoding a few numbers, or of starting on a bitmap however small.
    static constexpr int64_t kItemSteps = 64;

    explicit Budget(size_t dataSize);

    /// A step is about the time that one arithmetically coded pixel takes.
    void SpendSteps(int64_t steps);

    /// Memory is never given back to the budget.
    void SpendBytes(int64_t bytes);

private:
    int64_t FSteps;
    int64_t FBytes;
};

}  // namespace quorio::pdf::jbig2
