// The settings with which a painter draws.
//
// A setting that PDF keeps in its graphics state is held as a ready *state line* such as "1 0 0 rg", next to the plain
// values that measuring needs. Change those through the setters of graphics_state.h and text_state.h, which keep the
// two in step. The others (alignment, underline, highlight, kerning) may simply be assigned.

#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace quorio::pdf {

class TPDFFont;

enum class TPDFAlignment { paLeft, paCenter, paRight, paJustified, paForceJustified, paLastJustified };
enum class TPDFUnderlineStyle { usNone, usSingle, usDouble, usStrikeout, usOver };
enum class TPDFHighlightStyle { hsNone, hsSquare, hsRounded };

enum class StateLine {
    LineColor,
    FillColor,
    LineWidth,  ///< with the miter limit, the cap and the join
    LineDash,
    TextMode,
    Font,
    FontColor,
    FontScaling,
    FontRise,
    FontSpacing,  ///< character and word spacing
};
inline constexpr size_t kStateLineCount = static_cast<size_t>(StateLine::FontSpacing) + 1;

inline constexpr const char* kSolidDashLine = "[] 0 d";

struct PenSettings {
    double Width = 1;
    double MiterLimit = 10;
    int Cap = 0;
    int Join = 0;
};

struct UnderlineSettings {
    TPDFUnderlineStyle Style = TPDFUnderlineStyle::usNone;
    std::string ColorLine = "0 0 0 RG";
    double Width = 0;
    double Distance = 0;  ///< added to the usual distance from the text
    /// In line widths; the line is solid while either is 0.
    double DashOn = 0;
    double DashOff = 0;
    std::string CustomDash;  ///< a whole dash line that takes the place of the two lengths
};

struct HighlightSettings {
    TPDFHighlightStyle Style = TPDFHighlightStyle::hsNone;
    std::string ColorLine = "0.5 0.5 0.5 rg";
};

/// What ClearTextFormatting undoes.
struct TextFormat {
    TPDFAlignment Align = TPDFAlignment::paLeft;
    int Mode = 0;          ///< the rendering mode; 3 is invisible
    double Scaling = 100;  ///< horizontal, in percent
    double Rise = 0;
    double CharSpacing = 0;
    double WordSpacing = 0;
    double LineSpacing = 0;  ///< extra space between the lines of a block
    UnderlineSettings Underline;
    HighlightSettings Highlight;
};

struct PainterState {
    /// In the order of StateLine.
    std::array<std::string, kStateLineCount> Lines{"0 0 0 RG", "1 1 1 rg", "1 w",    kSolidDashLine, "0 Tr",
                                                   "",         "0 0 0 rg", "100 Tz", "0 Ts",         "0 Tw 0 Tc"};
    PenSettings Pen;
    TPDFFont* Font = nullptr;  ///< belongs to the document
    double TextSize = 0;
    TextFormat Text;
    bool UseKerning = false;
    std::string HexColorLine;  ///< the last red-green-blue text colour, as "#RRGGBB"

    /// Only kept, for whoever replays the drawing of a device context.
    int MetaTextAlign = 0;
    int TextAngle = 0;
    int FillMode = 1;

    std::string& Line(StateLine line) { return Lines[static_cast<size_t>(line)]; }
    const std::string& Line(StateLine line) const { return Lines[static_cast<size_t>(line)]; }
};

}  // namespace quorio::pdf
