/*
 * Turns the bytes of a glyph's charstring into an outline, within fixed limits. Decode starts Run,
 * which passes the first byte of each number or operator to the subclass's Step; Step can call Run
 * again for a subroutine, on the same operand stack, pen and step count. The pen adds relative
 * steps to its position to get the points of the outline.
 */
#include "pdf/fonts/type1/charstring_machine.h"

#include "base/numbers.h"
#include "base/walk_guard.h"

namespace quorio::pdf {
namespace {

// The formats allow 10 levels of calls, 48 operands and 65,535 bytes; fonts in the wild go somewhat beyond that.
constexpr int kMaxCallDepth = 19;
constexpr size_t kMaxOperands = 512;
// Nested runs share this count, so it bounds subroutines that call others many times over, which a
// limit on depth alone would not.
constexpr int kMaxSteps = 1 << 17;

}  // namespace

// From byte 32 up, a single byte covers -107 to 107, with 139 as 0. Pairs go on from there: 247 0
// gives 108 and 251 0 gives -108.
int ReadCompactInteger(int firstByte, ByteReader& reader) {
    constexpr int kZero = 139;
    constexpr int kFirstPositivePair = 247;
    constexpr int kFirstNegativePair = 251;
    constexpr int kSmallestPair = 108;
    if (firstByte < kFirstPositivePair) return firstByte - kZero;
    if (firstByte < kFirstNegativePair) return (firstByte - kFirstPositivePair) * 256 + reader.U8() + kSmallestPair;
    return -((firstByte - kFirstNegativePair) * 256 + reader.U8() + kSmallestPair);
}

void OperandStack::Push(double value) {
    if (Size() < kMaxOperands) FItems.push_back(value);
}

double OperandStack::Pop() {
    if (FItems.empty()) return 0;
    const double value = FItems.back();
    FItems.pop_back();
    return value;
}

int OperandStack::PopInteger() {
    return TruncSaturated(Pop());
}

PointF GlyphPen::Advance(PointF step) {
    FPosition = {FPosition.X + step.X, FPosition.Y + step.Y};
    return FPosition;
}

void GlyphPen::Open() {
    // Waiting until something is drawn keeps several moves in a row from leaving empty contours.
    if (!FIsOpen) FShape.MoveTo(FPosition.X, FPosition.Y);
    FIsOpen = true;
}

void GlyphPen::Close() {
    if (FIsOpen) FShape.ClosePath();
    FIsOpen = false;
}

void GlyphPen::Move(PointF step) {
    Close();
    Advance(step);
}

void GlyphPen::Line(PointF step) {
    Open();
    const PointF end = Advance(step);
    FShape.AddLineToPath(end.X, end.Y);
}

void GlyphPen::Curve(PointF toFirstControl, PointF toSecondControl, PointF toEnd) {
    Open();
    // Each step starts where the last one ended: from (0, 0), the steps (1, 0), (2, 2) and (0, 3)
    // give (1, 0), (3, 2) and (3, 5).
    const PointF first = Advance(toFirstControl);
    const PointF second = Advance(toSecondControl);
    const PointF end = Advance(toEnd);
    FShape.AddBezierToPath(first.X, first.Y, second.X, second.Y, end.X, end.Y);
}

TPDFGenericShape GlyphPen::TakeShape() {
    Close();
    return std::move(FShape);
}

GlyphOutline CharstringMachine::Decode(std::string_view charstring) {
    const bool isComplete = Run(charstring) == Flow::EndChar;
    if (FIsBroken) return {.Advance = FAdvance};
    return {FPen.TakeShape(), FAdvance, isComplete};
}

CharstringMachine::Flow CharstringMachine::Run(std::string_view code) {
    if (FDepth >= kMaxCallDepth) return Flow::Continue;
    const DepthGuard level(FDepth);
    try {
        for (ByteReader reader(code); !reader.AtEnd() && FSteps < kMaxSteps;) {
            ++FSteps;
            const Flow flow = Step(reader.U8(), reader);
            if (flow == Flow::EndChar) return flow;
            // A return ends this level only, so the caller gets Continue and goes on after its
            // call.
            if (flow == Flow::Return) break;
        }
    } catch (const EReadError&) {
        // A number or an operator that is cut off ends the code.
    }
    return Flow::Continue;
}

}  // namespace quorio::pdf
