/*
 * Compiles the text of a PDF calculator function into a flat list of steps and runs it on a stack
 * of doubles. The constructor compiles once, and RunFunction then pushes the inputs, executes the
 * steps and pops the outputs. Braces disappear in compiling: a condition becomes jumps to
 * positions in the list. Truth values share the stack with numbers, as 1 and 0. A mistake in the
 * text ends compiling without an error, and the steps before it still run.
 */
#include "pdf/colour/calculator_function.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "base/numbers.h"
#include "base/units.h"
#include "base/walk_guard.h"
#include "pdf/colour/function_allowance.h"
#include "pdf/objects/numbers.h"

namespace quorio::pdf {

/// An empty stack pops zeros. Every other misuse, and a result that is no number, is an arithmetic fault.
class CalculatorStack {
public:
    // Clearing keeps the vector's capacity, so repeated runs on the same vector need not allocate
    // again.
    explicit CalculatorStack(TPDFDoubleArray& values) : FValues(values) { FValues.clear(); }

    void Push(double value) {
        // Operators need no checks of their own for bad results: the logarithm of 0 or the root of
        // -1 is caught here when it is pushed.
        if (!std::isfinite(value) || FValues.size() == kMaxDepth) throw EInvalidOp();
        FValues.push_back(value);
    }

    double Pop() {
        if (FValues.empty()) return 0;
        const double value = FValues.back();
        FValues.pop_back();
        return value;
    }

    int PopInteger() { return static_cast<int>(Round64(Pop())); }

    template <class Operation>
    void Binary(Operation operation) {
        // The right operand is on top, so it must be popped first: 7 2 sub gives 5.
        const double right = Pop();
        Push(operation(Pop(), right));
    }

    template <class Operation>
    void OnIntegers(Operation operation) {
        const int right = PopInteger();
        Push(operation(PopInteger(), right));
    }

    /// The top `count` values, the topmost last.
    std::span<double> Top(int64_t count) {
        // The span looks into the vector itself, so writing to it changes the stack, and a push
        // may leave it invalid.
        if (count < 0 || count > std::ssize(FValues)) throw EInvalidOp();
        return std::span(FValues).last(count);
    }

private:
    static constexpr size_t kMaxDepth = 10'000;

    TPDFDoubleArray& FValues;
};

namespace {

using Stack = CalculatorStack;

/// A step of a program takes about as long as reading four samples of a table.
constexpr int64_t kStepCost = 4;
using enum CalculatorStep::Kind;

// Gives degrees from 0 up to 360, where atan2 gives negative angles for the lower half: -1 0 atan
// yields 270, not -90.
double Atan(double numerator, double denominator) {
    const double degrees = std::atan2(numerator, denominator) / kRadiansPerDegree;
    return degrees < 0 ? degrees + 360 : degrees;
}

int BitShift(int value, int shift) {
    // C++ leaves shifts by 32 or more undefined, so they are answered here. This also bounds the
    // negation below.
    if (shift <= -32 || shift >= 32) return 0;
    // Unsigned, so a right shift brings in zeros even for a negative value.
    const auto bits = static_cast<uint32_t>(value);
    return static_cast<int>(shift >= 0 ? bits << shift : bits >> -shift);
}

void Copy(Stack& stack) {
    const int count = stack.PopInteger();
    // Called for its check alone: a negative count would otherwise pass unnoticed, since the loop
    // below would not run.
    stack.Top(count);
    // The window of count values moves up with each push, so its front is the next value to copy:
    // a b becomes a b a, then a b a b.
    for (int i = 0; i < count; ++i) stack.Push(stack.Top(count).front());
}

void Exchange(Stack& stack) {
    const double top = stack.Pop();
    const double below = stack.Pop();
    stack.Push(top);
    stack.Push(below);
}

void Index(Stack& stack) {
    const int depth = stack.PopInteger();
    // Depth 0 means the top value, hence the 1, added in 64 bits so that the largest int does not
    // overflow. A negative depth goes on unchanged for Top to reject; -1 plus 1 would ask for the
    // front of an empty span.
    stack.Push(stack.Top(depth < 0 ? depth : int64_t{depth} + 1).front());
}

void Not(Stack& stack) {
    const int value = stack.PopInteger();
    // Values carry no type, so 0 and 1 are taken as truth values and swapped; other integers have
    // their bits inverted, and 5 becomes -6.
    stack.Push(value == 0 || value == 1 ? 1 - value : ~value);
}

void Roll(Stack& stack) {
    const int places = stack.PopInteger();
    const std::span<double> values = stack.Top(stack.PopInteger());
    const int64_t count = std::ssize(values);
    // Adding the count makes a negative remainder positive. For 1 2 3, one place gives 3 1 2, and
    // -1 becomes 2 places and gives 2 3 1. The test for an empty span avoids a division by zero.
    if (count > 0) std::rotate(values.begin(), values.end() - (places % count + count) % count, values.end());
}

// Searched from front to back, so the order carries no meaning. The words if and ifelse are absent
// because CompileCondition consumes them after a block; anywhere else they count as mistakes.
constexpr std::pair<std::string_view, void (*)(Stack&)> kOperators[] = {
    {"abs", [](Stack& stack) { stack.Push(std::abs(stack.Pop())); }},
    {"add", [](Stack& stack) { stack.Binary(std::plus()); }},
    {"and", [](Stack& stack) { stack.OnIntegers(std::bit_and()); }},
    {"atan", [](Stack& stack) { stack.Binary(Atan); }},
    {"bitshift", [](Stack& stack) { stack.OnIntegers(BitShift); }},
    {"ceiling", [](Stack& stack) { stack.Push(std::ceil(stack.Pop())); }},
    {"copy", Copy},
    {"cos", [](Stack& stack) { stack.Push(std::cos(stack.Pop() * kRadiansPerDegree)); }},
    {"cvi", [](Stack& stack) { stack.Push(std::trunc(stack.Pop())); }},
    {"cvr", [](Stack& stack) { stack.Push(stack.Pop()); }},
    {"div", [](Stack& stack) { stack.Binary(CheckedRatio); }},
    {"dup", [](Stack& stack) { stack.Push(stack.Top(1).front()); }},
    {"eq", [](Stack& stack) { stack.Binary(std::equal_to()); }},
    {"exch", Exchange},
    {"exp", [](Stack& stack) { stack.Binary([](double base, double exponent) { return std::pow(base, exponent); }); }},
    {"false", [](Stack& stack) { stack.Push(0); }},
    {"floor", [](Stack& stack) { stack.Push(std::floor(stack.Pop())); }},
    {"ge", [](Stack& stack) { stack.Binary(std::greater_equal()); }},
    {"gt", [](Stack& stack) { stack.Binary(std::greater()); }},
    {"idiv", [](Stack& stack) { stack.OnIntegers(CheckedDiv<int>); }},
    {"index", Index},
    {"le", [](Stack& stack) { stack.Binary(std::less_equal()); }},
    {"ln", [](Stack& stack) { stack.Push(std::log(stack.Pop())); }},
    {"log", [](Stack& stack) { stack.Push(std::log10(stack.Pop())); }},
    {"lt", [](Stack& stack) { stack.Binary(std::less()); }},
    {"mod", [](Stack& stack) { stack.OnIntegers(CheckedMod<int>); }},
    {"mul", [](Stack& stack) { stack.Binary(std::multiplies()); }},
    {"ne", [](Stack& stack) { stack.Binary(std::not_equal_to()); }},
    {"neg", [](Stack& stack) { stack.Push(-stack.Pop()); }},
    {"not", Not},
    {"or", [](Stack& stack) { stack.OnIntegers(std::bit_or()); }},
    {"pop", [](Stack& stack) { stack.Pop(); }},
    {"roll", Roll},
    {"round", [](Stack& stack) { stack.Push(std::rint(stack.Pop())); }},
    {"sin", [](Stack& stack) { stack.Push(std::sin(stack.Pop() * kRadiansPerDegree)); }},
    {"sqrt", [](Stack& stack) { stack.Push(std::sqrt(stack.Pop())); }},
    {"sub", [](Stack& stack) { stack.Binary(std::minus()); }},
    {"true", [](Stack& stack) { stack.Push(1); }},
    {"truncate", [](Stack& stack) { stack.Push(std::trunc(stack.Pop())); }},
    {"xor", [](Stack& stack) { stack.OnIntegers(std::bit_xor()); }},
};

// A recursive descent over the text: CompileBlock reads words up to a closing brace, and
// CompileCondition calls it again for each nested block. The steps are appended to the caller's
// vector.
class Compiler {
public:
    Compiler(std::string_view text, std::vector<CalculatorStep>& steps) : FText(text), FSteps(steps) {}

    void CompileProgram() {
        // A program without its opening brace is read again from the start.
        if (const std::string_view whole = FText; NextWord() != "{") FText = whole;
        // The result is ignored on purpose of keeping the steps compiled so far.
        CompileBlock();
    }

private:
    // The lengths are given because the leading zero byte would otherwise end the strings at once.
    static constexpr std::string_view kBlanks{"\0\t\n\f\r ", 6};
    static constexpr std::string_view kWordEnds{"\0\t\n\f\r {}", 8};
    static constexpr size_t kMostSteps = 1 << 20;
    /// Each level of braces stacks up the frames of a block and its condition, nearly 2 KiB of them with the
    /// sanitizers; sound programs nest a few levels, and this many fit in a quarter of a small stack.
    static constexpr int kDeepestBlocks = 32;

    std::string_view NextWord() {
        FText.remove_prefix(std::min(FText.find_first_not_of(kBlanks), FText.size()));
        // A brace ends a word and is also a word by itself, hence the minimum of 1: 2{ gives 2 and
        // then {. At the end of the text the word is empty.
        const std::string_view word = FText.substr(0, std::max<size_t>(FText.find_first_of(kWordEnds), 1));
        FText.remove_prefix(word.size());
        return word;
    }

    /// Up to its closing brace. False at a mistake.
    bool CompileBlock() {
        const DepthGuard guard(FDepth, kDeepestBlocks);
        for (std::string_view word = NextWord(); word != "}"; word = NextWord()) {
            if (FSteps.size() > kMostSteps) throw ELimitError("The function is too long");
            // An empty word means that the text ended before the closing brace.
            if (word.empty() || !(word == "{" ? CompileCondition() : CompileWord(word))) return false;
        }
        return true;
    }

    bool CompileWord(std::string_view word) {
        // Whatever does not begin with a lower-case letter is read as a number, which covers signs
        // and leading points.
        if (word.front() < 'a' || word.front() > 'z') {
            FSteps.push_back({.What = Push, .Number = PDFStrToFloat(word)});
            return true;
        }
        const auto* found = std::find_if(std::begin(kOperators), std::end(kOperators),
                                         [&](const auto& known) { return known.first == word; });
        if (found == std::end(kOperators)) return false;
        FSteps.push_back({.What = Apply, .Operator = found->second});
        return true;
    }

    /// The test stays a `Stop` until the whole construct has proved sound.
    bool CompileCondition() {
        // Positions are kept instead of references, because the vector may move as it grows. For
        // one-step blocks in {a} {b} ifelse, the test is at 0, a at 1, the jump at 2 and b at 3;
        // an untrue test goes to 3, and the jump goes to 4.
        const size_t test = FSteps.size();
        FSteps.emplace_back();
        if (!CompileBlock()) return false;
        size_t otherwise = FSteps.size();
        if (const std::string_view word = NextWord(); word == "{") {
            // With a second block, the untrue case must begin after this jump, so otherwise moves
            // on by one.
            const size_t skip = otherwise++;
            FSteps.emplace_back();
            if (!CompileBlock() || NextWord() != "ifelse") return false;
            FSteps[skip] = {.What = Jump, .Target = FSteps.size()};
        } else if (word != "if") {
            return false;
        }
        FSteps[test] = {.What = JumpUnlessTrue, .Target = otherwise};
        return true;
    }

    std::string_view FText;
    std::vector<CalculatorStep>& FSteps;
    int FDepth = 0;
};

void Execute(const std::vector<CalculatorStep>& program, Stack& stack) {
    for (size_t next = 0; next < program.size();) {
        // The position advances before the step runs, so a jump can simply overwrite it. A target
        // may equal the program's size, which ends the loop.
        const CalculatorStep& step = program[next++];
        switch (step.What) {
            case Push: stack.Push(step.Number); break;
            case Apply: step.Operator(stack); break;
            case Jump: next = step.Target; break;
            // Only 1 counts as true; the value is popped either way.
            case JumpUnlessTrue: next = stack.PopInteger() == 1 ? next : step.Target; break;
            case Stop: return;
        }
    }
}

}  // namespace

TPDFType4Function::TPDFType4Function(const TPDFDictionary& dictionary, std::string_view program)
    : TPDFFunction(dictionary) {
    Compiler(program, FProgram).CompileProgram();
}

void TPDFType4Function::RunFunction(std::span<const double> inputs, TPDFDoubleArray& outputs) {
    // Jumps lead forward only, so no step runs twice and the program's length bounds the cost of a
    // run, which is charged in advance.
    FunctionAllowance::Spend(kStepCost * std::ssize(FProgram));
    // The values live in FStack, so runs that share it must not overlap.
    Stack stack(FStack);
    for (int i = 0; i < InputValueCount(); ++i) stack.Push(InputAt(inputs, i));
    Execute(FProgram, stack);
    outputs.resize(FOutputValueCount);
    // The last output is on top, so the outputs are filled from the end. Missing values pop as 0
    // and are then limited like the others; surplus values below are ignored.
    for (size_t k = outputs.size(); k-- > 0;) outputs[k] = Limited(stack.Pop(), FRange, k);
}

}  // namespace quorio::pdf
