// What the PDF functions evaluated for one task may cost together.
//
// A function is cheap to describe and may be dear to evaluate: a table of 16 inputs interpolates between 65,536
// samples for each result, and a program may run a million steps. Every colour of an image, a shading or a fill can
// call one, so a small file could keep us busy for days. Caching keeps sound files far below the allowance; a task
// that uses it up fails with a text that says why, rather than seem to hang.
//
// The allowance belongs to the thread. A page render or an image decode opens one; one opened inside another adds
// nothing, so that a page with its patterns, glyphs and images shares the outermost. Outside any, evaluating is free.

#pragma once

#include <cstdint>

#include "base/errors.h"

namespace quorio::pdf {

/// The allowance is used up.
class EFunctionCost : public ELimitError {
public:
    EFunctionCost() : ELimitError("The colour functions take too long to evaluate") {}
};

class FunctionAllowance {
public:
    /// Under ten seconds of work: enough for a picture of 2000 x 2000 pixels in eight inks, each pixel of its own
    /// colour, through a table of eight inputs.
    static constexpr int64_t kTaskSteps = int64_t{1} << 32;

    explicit FunctionAllowance(int64_t steps = kTaskSteps);
    ~FunctionAllowance();

    FunctionAllowance(const FunctionAllowance&) = delete;
    FunctionAllowance& operator=(const FunctionAllowance&) = delete;

    /// Pays for `steps` of about a nanosecond each, such as reading a sample or running a step of a program. Throws
    /// `EFunctionCost` once the open allowance is used up.
    static void Spend(int64_t steps);

    /// What the open allowance has left; 0 outside any, where evaluating is free.
    static int64_t Left();

private:
    int64_t FLeft;
    bool FIsOutermost;
};

}  // namespace quorio::pdf
