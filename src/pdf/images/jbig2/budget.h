// What decoding may spend.
//
// Coded data never runs out (it is followed by zeros), and a few bytes can announce billions of pixels, symbols or
// instances. So whatever takes time or memory by a number from the file is paid for here first.
//
// Time is granted to a whole call, one page render or one load of an image, however many images it decodes: a page
// that shows one small stream a hundred times must not take a hundred times as long as the stream is worth. The grant
// grows with the data, and memory is granted to each decode by itself, since a decode gives its memory back.
//
// What every decoding step of this folder shares: data that ends early reads as zeros; data that contradicts itself
// throws `EJBIG2Error`, or `EIntOverflow` where a size that it gives fits no integer; and the budget throws
// `ELimitError` once the time or memory that it grants is spent. A step changes the bitmap, the contexts, the decoders
// and the readers that it is given, and spends the budget, but keeps none of them.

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

/// How the time granted grows with the data.
struct AllowanceRates {
    int64_t BaseSteps;     ///< for any data, however short
    int64_t StepsPerByte;  ///< for each byte of data
    int64_t MostSteps;     ///< for the whole call, however much data it has
};

/// What has been added to an allowance, and spent of it; the difference of two is what the decodes between them used.
struct AllowanceUse {
    size_t Bytes = 0;
    int64_t Steps = 0;

    AllowanceUse operator-(const AllowanceUse& earlier) const { return {Bytes - earlier.Bytes, Steps - earlier.Steps}; }
};

/// The time of one call, shared by all its decodes. `Spend` throws `ELimitError` when it is used up.
class Allowance {
public:
    /// The base is enough for an A3 page at 600 dpi whose data is cut off at once, and the cap for an A0 page at 600
    /// dpi in full: some nine seconds of the slowest decoding. The arithmetic coder can pack up to 2^18 pixels into a
    /// byte, but only while it repeats the likelier colour without end. Real pages hold some hundred pixels a byte
    /// where they show anything, so a byte buys 2^14 pixels, and the base pays for what stays white.
    static constexpr AllowanceRates kRates{int64_t{1} << 27, int64_t{1} << 14, int64_t{1} << 30};

    explicit Allowance(const AllowanceRates& rates = kRates);

    /// Grows the grant by what `bytes` more of data are worth.
    void AddData(size_t bytes);

    /// A step is about the time that one arithmetically coded pixel takes.
    void Spend(int64_t steps);

    int64_t Spent() const { return FSpent; }
    AllowanceUse Use() const { return {FBytes, FSpent}; }

    /// Adds and spends what a decode used whose result is taken instead of decoding again, so that the decodes after
    /// it find the allowance as they would have. Throws `ELimitError` where that decode would have run out.
    void Charge(const AllowanceUse& use);

private:
    AllowanceRates FRates;
    int64_t FGranted;
    int64_t FSpent = 0;
    size_t FBytes = 0;
};

/// What one decode may spend: the time of its call, and memory of its own. Both operations throw `ELimitError` when
/// the allowance is used up ("The JBIG2 image would take too long to decode.", "The JBIG2 image is too large."). The
/// budget keeps a reference to the allowance, which must outlive it.
class Budget {
public:
    /// The price of decoding a few numbers, or of starting on a bitmap however small.
    static constexpr int64_t kItemSteps = 64;

    /// Adds the size of the data to the time of the call, for good.
    Budget(Allowance& time, size_t dataSize);

    void SpendSteps(int64_t steps) { FTime.Spend(steps); }

    /// Memory is never given back to the budget.
    void SpendBytes(int64_t bytes);

private:
    Allowance& FTime;
    int64_t FBytes;
};

}  // namespace quorio::pdf::jbig2
