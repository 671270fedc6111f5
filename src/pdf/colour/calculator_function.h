// Functions of type 4: programs in the part of PostScript that has arithmetic, a stack and conditions, but no loops.
//
// The text is compiled once into a flat list of steps, with the conditions turned into forward jumps. All values are
// numbers; true and false are 1 and 0.

#pragma once

#include <string_view>
#include <vector>

#include "pdf/colour/function.h"

namespace quorio::pdf {

class CalculatorStack;

struct CalculatorStep {
    enum class Kind { Push, Apply, Jump, JumpUnlessTrue, Stop };

    Kind What = Kind::Stop;
    double Number = 0;
    void (*Operator)(CalculatorStack&) = nullptr;
    size_t Target = 0;
};

class TPDFType4Function final : public TPDFFunction {
public:
    /// A program with a mistake keeps the steps before it. Throws `ELimitError` "The function is too long" beyond about
    /// a million steps, and "The data is nested too deeply" for braces nested too deeply; FunctionFactory catches both.
    TPDFType4Function(const TPDFDictionary& dictionary, std::string_view program);

    void RunFunction(std::span<const double> inputs, TPDFDoubleArray& outputs) override;

private:
    std::vector<CalculatorStep> FProgram;
    TPDFDoubleArray FStack;
};

}  // namespace quorio::pdf
