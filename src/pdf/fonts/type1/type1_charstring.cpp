/*
 * Runs the charstring of a Type 1 glyph and draws it with the shared pen. Step puts numbers on the
 * operand stack and handles calls and arithmetic itself; other operators go to Draw, and the stack
 * is cleared after those it knows. CallOtherSubr imitates the PostScript procedures and leaves
 * their results on a second stack, from which the pop operator fetches them. During a flex, moves
 * are gathered instead of carried out, and an accented letter runs the charstrings of its two
 * parts on the same pen.
 */
#include "pdf/fonts/type1/type1_charstring.h"

#include "pdf/fonts/type1/charstring_machine.h"

namespace quorio::pdf {
namespace {

// Two-byte operators lie above the one-byte range, so both kinds fit one switch: kDiv is 12 * 256
// + 12 = 3084.
enum Operator {
    kHStem = 1,
    kVStem = 3,
    kVMoveTo = 4,
    kRLineTo = 5,
    kHLineTo = 6,
    kVLineTo = 7,
    kRRCurveTo = 8,
    kClosePath = 9,
    kCallSubr = 10,
    kReturn = 11,
    kHsbw = 13,
    kEndChar = 14,
    kRMoveTo = 21,
    kHMoveTo = 22,
    kVHCurveTo = 30,
    kHVCurveTo = 31,
    kDotSection = Escaped(0),
    kVStem3 = Escaped(1),
    kHStem3 = Escaped(2),
    kSeac = Escaped(6),
    kSbw = Escaped(7),
    kDiv = Escaped(12),
    kCallOtherSubr = Escaped(16),
    kPop = Escaped(17),
    kSetCurrentPoint = Escaped(33),
};

/// The PostScript procedures that a charstring can call. Every font has the same ones, so we need not run them.
enum OtherSubr { kEndFlex = 0, kStartFlex = 1, kAddFlexPoint = 2, kReplaceHints = 3 };

/// The subroutine that does nothing, called in place of one that replaces the hints.
constexpr int kEmptySubroutine = 3;

/// A flex is a shallow pair of curves, written as seven moves: to a reference point, then through the six curve points.
struct Flex {
    std::array<PointF, 7> steps{};
    // The steps finished so far, and the index that the next move is written to. It may run past
    // 7, and then the flex is not drawn.
    size_t count = 0;
};

class Type1Machine final : public CharstringMachine {
public:
    explicit Type1Machine(const Type1Font& font) : FFont(font) {}

private:
    Flow Step(int firstByte, ByteReader& code) override {
        if (firstByte >= kFirstCompactInteger) {
            // Byte 255 is followed by a signed integer of four bytes.
            FStack.Push(firstByte <= kLastCompactInteger ? ReadCompactInteger(firstByte, code) : code.S32BE());
            return Flow::Continue;
        }
        switch (const int op = ReadOperator(firstByte, code)) {
            // The flow is passed on, so an "endchar" inside a subroutine ends the glyph. An
            // unknown number gives empty code, which does nothing.
            case kCallSubr: return Run(FFont.Subroutine(FStack.PopInteger()));
            case kReturn: return Flow::Return;
            case kEndChar: return Flow::EndChar;
            case kSeac: return DrawAccentedLetter();
            case kCallOtherSubr: CallOtherSubr(); break;
            case kPop: FStack.Push(FPostScriptStack.Pop()); break;
            case kDiv: {
                // Fractions are written as quotients: 1505 10 div leaves 150.5 for the operator
                // that follows, so the stack must not be cleared here.
                const auto [dividend, divisor] = FStack.Pop<2>();
                FStack.Push(divisor == 0 ? 0 : dividend / divisor);
                break;
            }
            default:
                // Hint operators count as known, so their operands are dropped although nothing is
                // drawn.
                if (Draw(op)) FStack.Clear();
        }
        return Flow::Continue;
    }

    /// False for an operator that has no meaning.
    bool Draw(int op) {
        switch (op) {
            case kHsbw: {
                const auto [bearing, advance] = FStack.Pop<2>();
                BeginGlyph({bearing, 0}, advance);
                break;
            }
            case kSbw: {
                // The advance was pushed last, so it comes off before the side bearing. Its
                // vertical part is not used.
                const PointF advance = PopPoint();
                BeginGlyph(PopPoint(), advance.X);
                break;
            }
            case kRMoveTo: Move(PopPoint()); break;
            case kHMoveTo: Move({FStack.Pop(), 0}); break;
            case kVMoveTo: Move({0, FStack.Pop()}); break;
            case kRLineTo: FPen.Line(PopPoint()); break;
            case kHLineTo: FPen.Line({FStack.Pop(), 0}); break;
            case kVLineTo: FPen.Line({0, FStack.Pop()}); break;
            case kRRCurveTo: {
                const auto [dx1, dy1, dx2, dy2, dx3, dy3] = FStack.Pop<6>();
                FPen.Curve({dx1, dy1}, {dx2, dy2}, {dx3, dy3});
                break;
            }
            case kVHCurveTo: {
                // The curve leaves vertically and arrives horizontally, so two of the six
                // coordinates are left out: 10 20 30 40 means the steps (0, 10), (20, 30) and (40,
                // 0).
                const auto [dy1, dx2, dy2, dx3] = FStack.Pop<4>();
                FPen.Curve({0, dy1}, {dx2, dy2}, {dx3, 0});
                break;
            }
            case kHVCurveTo: {
                const auto [dx1, dx2, dy2, dy3] = FStack.Pop<4>();
                FPen.Curve({dx1, 0}, {dx2, dy2}, {0, dy3});
                break;
            }
            case kClosePath: FPen.Close(); break;
            // The operands are absolute in the coordinates of the charstring being run, which for
            // an accent begin at FOrigin.
            case kSetCurrentPoint: FPen.SetPosition(PopPoint() * Translation(FOrigin.X, FOrigin.Y)); break;
            default: return op == kHStem || op == kVStem || op == kHStem3 || op == kVStem3 || op == kDotSection;
        }
        return true;
    }

    PointF PopPoint() {
        const auto [x, y] = FStack.Pop<2>();
        return {x, y};
    }

    void BeginGlyph(PointF sideBearing, double advance) {
        FSideBearing = sideBearing;
        // An accented letter keeps the advance from its own charstring; those of its parts are
        // ignored.
        if (FPart == Part::Whole) FAdvance = advance;
        if (FPart == Part::Accent) {
            // The accent starts where it was put, which moves the origin of its own coordinates.
            FOrigin = {FPen.Position().X - sideBearing.X, FPen.Position().Y - sideBearing.Y};
        } else {
            FPen.SetPosition(sideBearing);
        }
    }

    void Move(PointF step) {
        // Moving the pen during a flex would close the contour that the flex belongs to.
        if (!FFlex) {
            FPen.Move(step);
        } else if (FFlex->count < FFlex->steps.size()) {
            FFlex->steps[FFlex->count] = step;
        }
    }

    void CallOtherSubr() {
        // The procedure's number is on top, then the count of its arguments, then the arguments
        // themselves.
        const int number = FStack.PopInteger();
        FStack.Pop();  // the number of arguments
        if (number == kStartFlex) FFlex.emplace();
        if (number == kAddFlexPoint && FFlex) ++FFlex->count;
        if (number == kEndFlex) EndFlex();
        // The font goes on with "pop callsubr", and this is the number that the call then takes.
        if (number == kReplaceHints) FPostScriptStack.Push(kEmptySubroutine);
    }

    void EndFlex() {
        const PointF end = PopPoint();
        FStack.Pop();  // the height below which a device may draw a straight line instead
        if (FFlex && FFlex->count == FFlex->steps.size()) {
            const auto& steps = FFlex->steps;
            // The reference point is not on the curve, so the first two steps are added up: (50,
            // 0) and (-40, 2) lead to the control point (10, 2).
            FPen.Curve({steps[0].X + steps[1].X, steps[0].Y + steps[1].Y}, steps[2], steps[3]);
            FPen.Curve(steps[4], steps[5], steps[6]);
        }
        FFlex.reset();
        // The font goes on with "pop pop setcurrentpoint".
        FPostScriptStack.Push(end.Y);
        // X goes on last so that it is popped first; the two then lie on the operand stack as x,
        // y, the order that PopPoint expects.
        FPostScriptStack.Push(end.X);
    }

    Flow DrawAccentedLetter() {
        // The operand below these four, the accent's side bearing, is not needed, because
        // BeginGlyph gets it from the accent's own charstring.
        const auto [accentX, accentY, baseCode, accentCode] = FStack.Pop<4>();
        FStack.Clear();
        const auto base = FFont.FindStandardGlyph(baseCode);
        const auto accent = FFont.FindStandardGlyph(accentCode);
        // Both parts are looked up before anything is drawn; if either is missing, Decode returns
        // the advance alone.
        FIsBroken = !base || !accent;
        if (FIsBroken) return Flow::EndChar;

        FPart = Part::Base;
        // The flow is ignored, since the base's "endchar" must not end the letter before its
        // accent is drawn.
        Run(FFont.Charstring(*base));
        FPart = Part::Accent;
        // Otherwise a contour that the base left open could run on into the accent.
        FPen.Close();
        // FSideBearing is now the one that the base set. With a bearing of 50 and an accent at
        // 120, 200, the pen goes to (170, 200); an accent whose own bearing is 30 then has its
        // origin at (140, 200).
        FPen.SetPosition({FSideBearing.X + accentX, FSideBearing.Y + accentY});
        Run(FFont.Charstring(*accent));
        return Flow::EndChar;
    }

    enum class Part { Whole, Base, Accent };

    const Type1Font& FFont;
    // Kept apart from FStack, which Draw's operators clear, so that results last until they are
    // popped.
    OperandStack FPostScriptStack;
    // Set from the start of a flex to its end; while it is set, Move records steps.
    std::optional<Flex> FFlex;
    Part FPart = Part::Whole;
    PointF FSideBearing;
    PointF FOrigin;
};

}  // namespace

GlyphOutline DecodeType1Charstring(const Type1Font& font, int glyph) {
    // Each glyph gets a new machine, because the pen, the step count and the state of a flex or
    // accent are not reset.
    return Type1Machine(font).Decode(font.Charstring(glyph));
}

}  // namespace quorio::pdf
