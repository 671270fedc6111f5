// Lays marked-up text (html_markup.h) out in a width, and draws it with a painter's text operations.
//
// The fonts are those of the painter's HTML settings; the size, the colour, the line spacing and the alignment of the
// lines are the painter's own. Lines break at blanks only, so a word that is too wide sticks out.
//
// The layout keeps the fonts, which the document owns, and must not outlive them. Measuring a word counts its
// characters as used in its font (`TPDFFont::FixWideText`), so even a layout that is only measured changes the fonts,
// though it changes nothing of the painter.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/document/painter/html_markup.h"

namespace quorio::pdf {

class THTMLRenderer {
public:
    /// Does the layout. With a `maxHeight` above 0 it stops before the first line that would reach below that.
    THTMLRenderer(const TPDFPainter& painter, std::u16string_view markup, double width, double maxHeight = 0);

    /// Leaves the painter's settings as they were, with every state line pending again, also when `OnChange` throws.
    void Draw(TPDFPainter& painter, PagePoint topLeft) const;

    /// From the top to the last baseline, and from there to the bottom of that line.
    double Height() const { return FLines.empty() ? 0 : FLines.back().Baseline; }
    double LastMaxDescent() const { return FLines.empty() ? 0 : FLines.back().Descent; }
    /// Of the widest line.
    double RenderedWidth() const;
    int RenderedLineCount() const { return static_cast<int>(FLines.size()); }
    /// The markup that did not fit, after the tags that were open there.
    const std::u16string& Rest() const { return FRest; }

private:
    struct Run {
        std::u16string Text;
        TPDFFont* Font = nullptr;
        bool IsUnderlined = false;
        double Width = 0;
    };

    struct Line {
        std::vector<Run> Runs;
        double Width = 0;
        double Ascent = 0;
        double Descent = 0;
        double Baseline = 0;  ///< below the top

        void Append(const Line& other);
    };

    Line Measure(std::span<const HTMLPiece> pieces);
    Line TakeLine(std::span<const HTMLPiece>& pieces);

    /// Has the painter's settings, so that measuring changes nothing there.
    TPDFPainter FRuler;
    double FWidth;
    std::vector<Line> FLines;
    std::u16string FRest;
};

}  // namespace quorio::pdf
