/*
 * Turns each kind of colour into the content operators that select it. FillingLine does the work
 * through a visitor, and StrokingLine derives its result from that line by changing the case of
 * the operators.
 */
#include "pdf/document/painter/colors.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "pdf/document/painter/painter.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

/// Not-a-number becomes 0.
double Clamped(double component) {
    return component > 0 ? std::min(component, 1.0) : 0;
}

// Needs an overload for each kind in PaintColor, or std::visit does not compile.
struct FillingLineMaker {
    const TPDFPainter& Painter;

    std::string operator()(const RGBColor& color) const {
        return Painter.FormatOperator({Clamped(color.Red), Clamped(color.Green), Clamped(color.Blue)}, "rg");
    }
    std::string operator()(const CMYKColor& color) const {
        return Painter.FormatOperator(
            {Clamped(color.Cyan), Clamped(color.Magenta), Clamped(color.Yellow), Clamped(color.Black)}, "k");
    }
    std::string operator()(const TintColor& color) const {
        // The colour space is selected first, because "scn" reads its operands in the current one.
        // The tint is written unclamped.
        return FormatName(color.ColorSpace) + " cs " + Painter.FormatOperator({color.Tint}, "scn");
    }
    std::string operator()(const PatternColor& color) const { return "/Pattern cs " + FormatName(color.Name) + " scn"; }
    std::string operator()(const ColorOperators& color) const { return std::string(color.Text); }
};

}  // namespace

std::string FillingLine(const TPDFPainter& painter, const PaintColor& color) {
    return std::visit(FillingLineMaker{painter}, color);
}

std::string StrokingLine(const TPDFPainter& painter, const PaintColor& color) {
    const std::string line = FillingLine(painter, color);
    return std::holds_alternative<ColorOperators>(color) ? line : StrokingForm(line);
}

std::string StrokingForm(std::string_view fillingLine) {
    // Each stroking operator is its filling twin in capitals; of the operands only names have letters.
    std::string line(fillingLine);
    // A name runs from its slash to the next delimiter or white space and keeps its case, as names
    // are case-sensitive: "/Cs1 cs 0.5 scn" becomes "/Cs1 CS 0.5 SCN".
    bool inName = false;
    for (char& byte : line) {
        if (!IsPDFRegular(byte)) inName = byte == '/';
        if (!inName) byte = ToUpper(byte);
    }
    return line;
}

std::string HexColorText(const RGBColor& color) {
    std::string text = "#";
    for (const double component : {color.Red, color.Green, color.Blue}) {
        // Clamping keeps the value within 0 to 255, so two digits are enough: 0.2 gives 51,
        // written as 33.
        text += IntToHex(static_cast<uint64_t>(Round(Clamped(component) * 255)), 2);
    }
    return text;
}

}  // namespace quorio::pdf
