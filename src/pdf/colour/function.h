// PDF functions: maps from m numbers to n numbers, which turn a tint into ink amounts or a position into a colour.
//
// There are four kinds: a table of samples (type 0), a power curve (2), curves joined end to end (3), and a program in
// a small part of PostScript (4). A function is checked when it is built, so that evaluating it, which may happen for
// each pixel of an image, needs neither checks nor memory. It is used by one thread at a time.

#pragma once

#include <memory>
#include <span>
#include <vector>

#include "pdf/objects/object.h"

namespace quorio::pdf {

class TPDFDictionary;

using TPDFDoubleArray = std::vector<double>;

class TPDFFunction {
public:
    virtual ~TPDFFunction() = default;

    /// Null for anything that is not a sound function, for a tree of functions too large to build, and when
    /// reading the source fails: it throws nothing else. The function copies what it needs, and keeps nothing of
    /// `source`.
    static std::unique_ptr<TPDFFunction> FunctionFactory(TPDFObject* source);

    int InputValueCount() const { return static_cast<int>(FDomain.size() / 2); }
    int OutputValueCount() const { return FOutputValueCount; }

    /// How many evenly spaced samples represent the function well. It comes from the file and may be anything.
    int Steps() const { return FSteps; }

    /// Missing inputs count as 0. `outputs` is resized; keep it between calls. A program's arithmetic fault throws
    /// `EMathError`, and every kind throws `EFunctionCost` once the open allowance is used up (function_allowance.h).
    virtual void RunFunction(std::span<const double> inputs, TPDFDoubleArray& outputs) = 0;

protected:
    explicit TPDFFunction(const TPDFDictionary& dictionary);

    /// Empty when the entry is no array; an item that is no number reads as 0.
    static TPDFDoubleArray Numbers(const TPDFDictionary& dictionary, std::string_view key,
                                   TPDFDoubleArray whenEmpty = {});

    /// Ends the building of a function that could not be evaluated.
    static void Require(bool isSound);

    static double InputAt(std::span<const double> inputs, size_t index) {
        return index < inputs.size() ? inputs[index] : 0;
    }

    /// Into the pair of bounds at `index`, which need not be in order. NaN gives the low bound.
    static double Limited(double value, const TPDFDoubleArray& bounds, size_t index);

    /// Maps `from` to `to` onto the pair of numbers at `index`.
    static double Encoded(double value, double from, double to, const TPDFDoubleArray& pairs, size_t index);

    TPDFDoubleArray FDomain;
    TPDFDoubleArray FRange;
    int FOutputValueCount;
    int FSteps = 2;
};

}  // namespace quorio::pdf
