#include "pdf/fonts/type1/type2_charstring.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/numbers.h"
#include "pdf/fonts/type1/charstring_machine.h"

namespace quorio::pdf {
namespace {

enum Operator {
    kHStem = 1,
    kVStem = 3,
    kVMoveTo = 4,
    kRLineTo = 5,
    kHLineTo = 6,
    kVLineTo = 7,
    kRRCurveTo = 8,
    kCallSubr = 10,
    kReturn = 11,
    kEndChar = 14,
    kHStemHM = 18,
    kHintMask = 19,
    kCntrMask = 20,
    kRMoveTo = 21,
    kHMoveTo = 22,
    kVStemHM = 23,
    kRCurveLine = 24,
    kRLineCurve = 25,
    kVVCurveTo = 26,
    kHHCurveTo = 27,
    kShortInteger = 28,
    kCallGSubr = 29,
    kVHCurveTo = 30,
    kHVCurveTo = 31,
    kFixedNumber = 255,
    kAnd = Escaped(3),
    kOr = Escaped(4),
    kNot = Escaped(5),
    kAbs = Escaped(9),
    kAdd = Escaped(10),
    kSub = Escaped(11),
    kDiv = Escaped(12),
    kNeg = Escaped(14),
    kEq = Escaped(15),
    kDrop = Escaped(18),
    kPut = Escaped(20),
    kGet = Escaped(21),
    kIfElse = Escaped(22),
    kRandom = Escaped(23),
    kMul = Escaped(24),
    kSqrt = Escaped(26),
    kDup = Escaped(27),
    kExch = Escaped(28),
    kIndex = Escaped(29),
    kRoll = Escaped(30),
    kHFlex = Escaped(34),
    kFlex = Escaped(35),
    kHFlex1 = Escaped(36),
    kFlex1 = Escaped(37),
};

constexpr size_t kLineOperands = 2;
constexpr size_t kCurveOperands = 6;
constexpr size_t kAlignedCurveOperands = 4;  ///< For a curve that starts and ends along an axis.

enum class Direction { Horizontal, Vertical };

Direction Turned(Direction direction) {
    return direction == Direction::Horizontal ? Direction::Vertical : Direction::Horizontal;
}

PointF Along(Direction direction, double distance, double sideways = 0) {
    return direction == Direction::Horizontal ? PointF{distance, sideways} : PointF{sideways, distance};
}

/// Subroutine numbers are stored less a bias, so that more of them fit the short forms of a number.
int64_t SubroutineBias(size_t count) {
    return count < 1240 ? 107 : count < 33900 ? 1131 : 32768;
}

double Combine(int op, double left, double right) {
    switch (op) {
        case kAnd: return left != 0 && right != 0;
        case kOr: return left != 0 || right != 0;
        case kEq: return left == right;
        case kAdd: return left + right;
        case kSub: return left - right;
        case kMul: return left * right;
        default: return right == 0 ? 0 : left / right;
    }
}

class Type2Machine final : public CharstringMachine {
public:
    Type2Machine(const CffFont& font, int glyph) : FFont(font), FPrivate(font.PrivateOf(glyph)) {
        FAdvance = FPrivate.defaultWidthX;
    }

private:
    Flow Step(int firstByte, ByteReader& code) override {
        constexpr double kFixedOne = 65536;
        switch (const int op = ReadOperator(firstByte, code)) {
            case kShortInteger: FStack.Push(code.S16BE()); break;
            case kFixedNumber: FStack.Push(code.S32BE() / kFixedOne); break;
            case kCallSubr: return Call(FPrivate.Subrs);
            case kCallGSubr: return Call(FFont.GlobalSubrs());
            case kReturn: return Flow::Return;
            case kEndChar: return EndChar();
            case kHStem:
            case kVStem:
            case kHStemHM:
            case kVStemHM: CountStems(); break;
            case kHintMask:
            case kCntrMask:
                CountStems();
                code.Skip(std::max<size_t>(CeilDiv<size_t>(FHintCount, 8), op == kHintMask));
                break;
            default:
                if (firstByte >= kFirstCompactInteger) {
                    FStack.Push(ReadCompactInteger(firstByte, code));
                } else if (Draw(op)) {
                    FStack.Clear();
                } else {
                    Calculate(op);
                }
        }
        return Flow::Continue;
    }

    Flow Call(const CffIndex& subroutines) {
        return Run(subroutines[FStack.PopInteger() + SubroutineBias(subroutines.Count())]);
    }

    /// The first operator of a glyph may find one operand more than it needs: the advance.
    void TakeAdvance(size_t operandsNeeded) {
        if (FStack.Size() > operandsNeeded && (FStack.Size() - operandsNeeded) % 2 == 1) {
            if (FAdvanceMayFollow) FAdvance = FPrivate.nominalWidthX + FStack[0];
            FStack.DropBottom();
        }
        FAdvanceMayFollow = false;
    }

    void CountStems() {
        TakeAdvance(0);
        FHintCount += FStack.Size() / 2;
        FStack.Clear();
    }

    /// With four operands more, the glyph is an accented letter made of two others, which the codes name.
    Flow EndChar() {
        constexpr size_t kAccentOperands = 4;
        TakeAdvance(0);
        if (FStack.Size() >= kAccentOperands) {
            const auto [accentX, accentY, baseCode, accentCode] = FStack.Pop<kAccentOperands>();
            const auto base = FFont.FindStandardGlyph(baseCode);
            const auto accent = FFont.FindStandardGlyph(accentCode);
            FIsBroken = !base || !accent;
            if (!FIsBroken) {
                DrawPart(*base, {0, 0});
                DrawPart(*accent, {accentX, accentY});
            }
        }
        return Flow::EndChar;
    }

    void DrawPart(int glyph, PointF origin) {
        FStack.Clear();
        FHintCount = 0;
        FPen.Close();
        FPen.SetPosition(origin);
        Run(FFont.Charstring(glyph));
    }

    /// False for an operator that does not draw.
    bool Draw(int op) {
        using enum Direction;
        switch (op) {
            case kRMoveTo:
                TakeAdvance(2);
                FPen.Move(Pair(0));
                break;
            case kHMoveTo:
            case kVMoveTo:
                TakeAdvance(1);
                FPen.Move(Along(op == kHMoveTo ? Horizontal : Vertical, FStack[0]));
                break;
            case kRLineTo: Lines(0); break;
            case kHLineTo: AlternatingLines(Horizontal); break;
            case kVLineTo: AlternatingLines(Vertical); break;
            case kRRCurveTo: Curves(0); break;
            case kRCurveLine: FPen.Line(Pair(Curves(kLineOperands))); break;
            case kRLineCurve: Curve(Lines(kCurveOperands)); break;
            case kHHCurveTo: ParallelCurves(Horizontal); break;
            case kVVCurveTo: ParallelCurves(Vertical); break;
            case kHVCurveTo: AlternatingCurves(Horizontal); break;
            case kVHCurveTo: AlternatingCurves(Vertical); break;
            default: return DrawFlex(op);
        }
        return true;
    }

    PointF Pair(size_t first) const { return {FStack[first], FStack[first + 1]}; }
    void Curve(size_t first) { FPen.Curve(Pair(first), Pair(first + 2), Pair(first + 4)); }

    /// These two draw until `reserved` operands are left, and tell where those begin.
    size_t Lines(size_t reserved) {
        size_t next = 0;
        for (; next + kLineOperands + reserved <= FStack.Size(); next += kLineOperands) FPen.Line(Pair(next));
        return next;
    }
    size_t Curves(size_t reserved) {
        size_t next = 0;
        for (; next + kCurveOperands + reserved <= FStack.Size(); next += kCurveOperands) Curve(next);
        return next;
    }

    void AlternatingLines(Direction direction) {
        for (const double distance : FStack.Items()) {
            FPen.Line(Along(direction, distance));
            direction = Turned(direction);
        }
    }

    /// Curves that start and end in one direction. An odd operand in front lets the first start at a slant.
    void ParallelCurves(Direction direction) {
        size_t next = FStack.Size() % 2;
        double slant = next == 1 ? FStack[0] : 0;
        for (; next + kAlignedCurveOperands <= FStack.Size(); next += kAlignedCurveOperands, slant = 0) {
            FPen.Curve(Along(direction, FStack[next], slant), Pair(next + 1), Along(direction, FStack[next + 3]));
        }
    }

    /// Curves that each turn by a right angle. An odd operand at the end lets the last end at a slant.
    void AlternatingCurves(Direction direction) {
        if (FStack.Size() % kAlignedCurveOperands > 1) return;
        for (size_t next = 0; next + kAlignedCurveOperands <= FStack.Size(); next += kAlignedCurveOperands) {
            const size_t after = next + kAlignedCurveOperands;
            const double slant = after + 1 == FStack.Size() ? FStack[after] : 0;
            FPen.Curve(Along(direction, FStack[next]), Pair(next + 1),
                       Along(Turned(direction), FStack[next + 3], slant));
            direction = Turned(direction);
        }
    }

    /// A flex is a shallow pair of curves. Its short forms leave out what brings it back to the height of its start.
    bool DrawFlex(int op) {
        switch (op) {
            case kFlex:
                Curve(0);
                Curve(kCurveOperands);
                return true;
            case kHFlex:
                FPen.Curve({FStack[0], 0}, Pair(1), {FStack[3], 0});
                FPen.Curve({FStack[4], 0}, {FStack[5], -FStack[2]}, {FStack[6], 0});
                return true;
            case kHFlex1:
                FPen.Curve(Pair(0), Pair(2), {FStack[4], 0});
                FPen.Curve({FStack[5], 0}, Pair(6), {FStack[8], -(FStack[1] + FStack[3] + FStack[7])});
                return true;
            case kFlex1: {
                constexpr size_t kLast = 10;
                PointF sum;
                for (size_t i = 0; i < kLast; i += 2) sum = {sum.X + FStack[i], sum.Y + FStack[i + 1]};
                const bool isLevel = std::abs(sum.X) > std::abs(sum.Y);
                Curve(0);
                FPen.Curve(Pair(6), Pair(8), isLevel ? PointF{FStack[kLast], -sum.Y} : PointF{-sum.X, FStack[kLast]});
                return true;
            }
            default: return false;
        }
    }

    void Calculate(int op) {
        switch (op) {
            case kAnd:
            case kOr:
            case kEq:
            case kAdd:
            case kSub:
            case kMul:
            case kDiv: {
                const auto [left, right] = FStack.Pop<2>();
                return FStack.Push(Combine(op, left, right));
            }
            case kNot: return FStack.Push(FStack.Pop() == 0);
            case kAbs: return FStack.Push(std::abs(FStack.Pop()));
            case kNeg: return FStack.Push(-FStack.Pop());
            case kSqrt: return FStack.Push(std::sqrt(std::max(FStack.Pop(), 0.0)));
            case kRandom: return FStack.Push(static_cast<double>(FRandom()) / std::minstd_rand::max());
            case kIfElse: {
                const auto [ifAtMost, ifAbove, value, limit] = FStack.Pop<4>();
                return FStack.Push(value <= limit ? ifAtMost : ifAbove);
            }
            default: return Rearrange(op);
        }
    }

    void Rearrange(int op) {
        switch (op) {
            case kDrop: FStack.Pop(); break;
            case kDup: CopyToTop(0); break;
            case kIndex: CopyToTop(std::max(FStack.PopInteger(), 0)); break;
            case kExch: Roll(2, 1); break;
            case kRoll: {
                const int shift = FStack.PopInteger();
                Roll(FStack.PopInteger(), shift);
                break;
            }
            case kPut: {
                const size_t index = FStack.PopInteger();
                const double value = FStack.Pop();
                if (index < FStorage.size()) FStorage[index] = value;
                break;
            }
            case kGet:
                if (const size_t index = FStack.PopInteger(); index < FStorage.size()) FStack.Push(FStorage[index]);
                break;
            default: break;
        }
    }

    void CopyToTop(size_t placesBelow) {
        FStack.Push(placesBelow < FStack.Size() ? FStack[FStack.Size() - 1 - placesBelow] : 0);
    }

    /// Moves the top operand to the bottom of the top `count`, `shift` times.
    void Roll(int count, int shift) {
        if (count < 1 || count > std::ssize(FStack.Items())) return;
        const std::span<double> group = FStack.Items().last(count);
        std::rotate(group.begin(), group.end() - (shift % count + count) % count, group.end());
    }

    const CffFont& FFont;
    const CffPrivate& FPrivate;
    bool FAdvanceMayFollow = true;
    size_t FHintCount = 0;
    std::array<double, 33> FStorage{};
    std::minstd_rand FRandom;  ///< Never seeded, so that a page always renders alike.
};

}  // namespace

GlyphOutline DecodeType2Charstring(const CffFont& font, int glyph) {
    return Type2Machine(font, glyph).Decode(font.Charstring(glyph));
}

}  // namespace quorio::pdf
