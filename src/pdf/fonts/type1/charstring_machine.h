// The parts that the Type 1 and the Type 2 charstring interpreters share: a stack of numbers, a pen that moves by
// relative steps, and the limits that keep a hostile font from running for ever.

#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"
#include "pdf/fonts/rasterizer.h"

namespace quorio::pdf {

/// The byte after which the next one names the operator; and the code that we give such a pair.
inline constexpr int kEscapeByte = 12;
constexpr int Escaped(int secondByte) {
    return kEscapeByte << 8 | secondByte;
}

/// The operator that starts with `firstByte`, reading its second byte if it has one. These two move `reader` past what
/// they read, and throw `EReadError` when the code ends first; `Run` takes that as the end of the code.
inline int ReadOperator(int firstByte, ByteReader& reader) {
    return firstByte == kEscapeByte ? Escaped(reader.U8()) : firstByte;
}

/// Bytes in this range start an integer of one or two bytes, in charstrings of both types and in CFF dictionaries.
inline constexpr int kFirstCompactInteger = 32;
inline constexpr int kLastCompactInteger = 254;
int ReadCompactInteger(int firstByte, ByteReader& reader);

/// Operands that are missing read as 0; beyond 512, pushed operands are dropped. A span of the items lasts until the
/// stack next changes.
class OperandStack {
public:
    size_t Size() const { return FItems.size(); }
    std::span<double> Items() { return FItems; }

    /// Counted from the bottom.
    double operator[](size_t index) const { return index < Size() ? FItems[index] : 0; }

    void Push(double value);
    double Pop();
    int PopInteger();
    void DropBottom() { FItems.erase(FItems.begin()); }
    void Clear() { FItems.clear(); }

    /// The top `N` operands, in the order in which they were pushed.
    template <size_t N>
    std::array<double, N> Pop() {
        std::array<double, N> values{};
        for (size_t i = N; i-- > 0;) values[i] = Pop();
        return values;
    }

private:
    std::vector<double> FItems;
};

/// Draws closed contours from steps that are relative to the current point.
class GlyphPen {
public:
    PointF Position() const { return FPosition; }
    void SetPosition(PointF position) { FPosition = position; }

    void Move(PointF step);
    void Line(PointF step);
    void Curve(PointF toFirstControl, PointF toSecondControl, PointF toEnd);
    void Close();

    /// Closes the last contour and gives up the drawing.
    TPDFGenericShape TakeShape();

private:
    PointF Advance(PointF step);
    void Open();

    TPDFGenericShape FShape;
    PointF FPosition;
    bool FIsOpen = false;
};

/// Runs the charstring of one glyph. A subclass gives the bytes their meaning.
class CharstringMachine {
public:
    virtual ~CharstringMachine() = default;

    /// The glyph as far as it could be drawn. It counts as served when its "endchar" was reached, and is empty and not
    /// served when it proved broken. A machine draws one glyph: its pen and its count of steps are spent on it.
    /// Nothing throws.
    GlyphOutline Decode(std::string_view charstring);

protected:
    /// What happens after an operator.
    enum class Flow { Continue, Return, EndChar };

    /// Runs a charstring or a subroutine; `EndChar` when it ended the glyph. Calls that nest too deeply are skipped.
    Flow Run(std::string_view code);

    OperandStack FStack;
    GlyphPen FPen;
    double FAdvance = 0;
    /// Set for a glyph that cannot be drawn at all, such as an accented letter whose parts the font does not have:
    /// what it drew before it found out is dropped too.
    bool FIsBroken = false;

private:
    /// Carries out the number or operator that starts with `firstByte`.
    virtual Flow Step(int firstByte, ByteReader& code) = 0;

    int FDepth = 0;
    int FSteps = 0;
};

}  // namespace quorio::pdf
