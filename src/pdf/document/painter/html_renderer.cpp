/*
 * Breaks parsed markup into lines in the constructor and draws them later, as often as wanted. The
 * constructor alternates between skipping the blanks and paragraph breaks before a line and taking
 * the line itself, then sets its baseline from the line above. All measuring goes through FRuler,
 * a second painter given a copy of the state, whose selected font and size decide the widths. Draw
 * needs nothing but the finished lines and the size kept in FRuler.
 */
#include "pdf/document/painter/html_renderer.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "pdf/document/painter/text.h"
#include "pdf/document/painter/text_measure.h"
#include "pdf/document/painter/text_state.h"
#include "pdf/fonts/writing/font.h"

namespace quorio::pdf {
namespace {

using Role = HTMLPiece::Role;
using Pieces = std::span<const HTMLPiece>;

/// For a painter that has never had a font selected.
constexpr double kDefaultTextSize = 12;

// Falls back step by step: bold italic text without a font of its own takes the bold font, then
// the italic, then the normal one. The constructor sees to it that the normal font is not null
// before anything is measured.
TPDFFont* FontFor(const THTMLSettings& fonts, const HTMLStyle& style) {
    const bool isBold = style.Bold > 0;
    const bool isItalic = style.Italic > 0;
    if (isBold && isItalic && fonts.BoldItalicFont != nullptr) return fonts.BoldItalicFont;
    if (isBold && fonts.BoldFont != nullptr) return fonts.BoldFont;
    return isItalic && fonts.ItalicFont != nullptr ? fonts.ItalicFont : fonts.NormalFont;
}

size_t CountLeading(Pieces pieces, Role role) {
    size_t count = 0;
    while (count < pieces.size() && pieces[count].Kind == role) ++count;
    return count;
}

/// Removes the blanks and paragraph breaks before a line, and tells whether there was one of the latter.
bool SkipToLine(Pieces& pieces) {
    bool startsParagraph = false;
    while (!pieces.empty() && (pieces.front().Kind == Role::Blank || pieces.front().Kind == Role::ParagraphBreak)) {
        startsParagraph |= pieces.front().Kind == Role::ParagraphBreak;
        pieces = pieces.subspan(1);
    }
    return startsParagraph;
}

}  // namespace

THTMLRenderer::THTMLRenderer(const TPDFPainter& painter, std::u16string_view markup, double width, double maxHeight)
    : FWidth(width) {
    FRuler.SetState(painter.GetState());
    FRuler.HTMLSettings = painter.HTMLSettings;
    TPDFFont*& normalFont = FRuler.HTMLSettings.NormalFont;
    // The reference points into the ruler's settings, so the fallback does not reach the caller's
    // painter. With no font at all there are no lines, and the whole markup is the rest.
    if (normalFont == nullptr) normalFont = painter.State().Font;
    if (normalFont == nullptr) {
        FRest = markup;
        return;
    }
    // Gives the ruler a text size, which Measure and Draw reuse for each font they select.
    if (painter.State().Font == nullptr) SelectFont(FRuler, normalFont, kDefaultTextSize);

    const std::vector<HTMLPiece> parsed = ParseHTML(markup, painter.HTMLSettings.EquivalentTags);
    const double spacing = painter.State().Text.LineSpacing;
    Pieces pieces = parsed;
    for (bool startsParagraph = SkipToLine(pieces); !pieces.empty(); startsParagraph = SkipToLine(pieces)) {
        // Refers into `parsed`, so it stays valid while TakeLine moves `pieces` on.
        const HTMLPiece& first = pieces.front();
        Line line = TakeLine(pieces);
        line.Baseline = line.Ascent;
        if (!FLines.empty()) {
            // With ascent 9, descent 3 and spacing 2, the first baseline is at 9 and the second at
            // 9 + 9 + 3 + 2 = 23. A paragraph adds an empty line of 14, giving 37. A paragraph
            // break before the first line adds nothing.
            line.Baseline += Height() + LastMaxDescent() + spacing;
            if (startsParagraph) line.Baseline += line.Ascent + line.Descent + spacing;
        }
        if (maxHeight > 0 && line.Baseline + line.Descent > maxHeight) {
            // The piece begins after its tags, so these are put back in front: "<b>one two</b>"
            // cut before "two" leaves "<b>two</b>". If even the first line is too tall, no line is
            // kept and all the text is the rest.
            FRest = first.Style.OpeningTags().append(markup.substr(first.Offset));
            break;
        }
        FLines.push_back(std::move(line));
    }
}

void THTMLRenderer::Line::Append(const Line& other) {
    for (const Run& run : other.Runs) {
        // Neighbours that look alike become one run and are drawn in one call.
        if (!Runs.empty() && Runs.back().Font == run.Font && Runs.back().IsUnderlined == run.IsUnderlined) {
            Runs.back().Text += run.Text;
            Runs.back().Width += run.Width;
        } else {
            Runs.push_back(run);
        }
    }
    Width += other.Width;
    Ascent = std::max(Ascent, other.Ascent);
    Descent = std::max(Descent, other.Descent);
}

THTMLRenderer::Line THTMLRenderer::Measure(Pieces pieces) {
    Line line;
    for (const HTMLPiece& piece : pieces) {
        TPDFFont* font = FontFor(FRuler.HTMLSettings, piece.Style);
        // Must come before the width and the bounds are asked for, since they are measured with
        // the ruler's selected font.
        SelectFont(FRuler, font, FRuler.State().TextSize);
        const std::u16string text = font->FixWideText(piece.Text);
        const double width = WideTextWidth(FRuler, text);
        line.Append({{{text, font, piece.Style.Underline > 0, width}},
                     width,
                     TextBound(FRuler, FontEdge::Top),
                     -TextBound(FRuler, FontEdge::Bottom)});
    }
    return line;
}

THTMLRenderer::Line THTMLRenderer::TakeLine(Pieces& pieces) {
    Line line;
    while (!pieces.empty() && pieces.front().Kind != Role::ParagraphBreak) {
        if (pieces.front().Kind == Role::LineBreak) {
            // Measuring the break itself gives an empty run with the font's ascent and descent, so
            // that "<br><br>" leaves a line with height.
            if (line.Runs.empty()) line = Measure(pieces.first(1));
            pieces = pieces.subspan(1);
            break;
        }
        const size_t blanks = CountLeading(pieces, Role::Blank);
        const size_t wordParts = CountLeading(pieces.subspan(blanks), Role::Text);
        if (wordParts > 0) {
            // The word is measured together with its blank and with all its differently styled
            // parts, so no line breaks inside "<b>a</b>b".
            const Line word = Measure(pieces.first(blanks + wordParts));
            // With a width of 100, a line of 70 does not take a word of 35. The pieces are left in
            // place for the next line, where SkipToLine drops the blank. The first word is taken
            // at any width, so each call makes progress.
            if (!line.Runs.empty() && line.Width + word.Width > FWidth) break;
            line.Append(word);
        }
        pieces = pieces.subspan(blanks + wordParts);
    }
    return line;
}

double THTMLRenderer::RenderedWidth() const {
    double width = 0;
    for (const Line& line : FLines) width = std::max(width, line.Width);
    return width;
}

void THTMLRenderer::Draw(TPDFPainter& painter, PagePoint topLeft) const {
    PainterState former = painter.GetState();
    const ScopeExit restore([&] { painter.SetState(std::move(former)); });
    TextFormat& format = painter.State().Text;
    // Each run gets its own left edge below, so the painter must not align it again. The alignment
    // asked for is read from `former` and shifts the line as a whole.
    format.Align = TPDFAlignment::paLeft;

    for (const Line& line : FLines) {
        double x = topLeft.X + (FWidth - line.Width) * AnchorShare(former.Text.Align);
        for (const Run& run : line.Runs) {
            if (run.Text.empty()) continue;
            if (run.Font != painter.State().Font) SelectFont(painter, run.Font, FRuler.State().TextSize);
            // Text outside "<u>" keeps the underline style that the painter had.
            format.Underline.Style = run.IsUnderlined ? TPDFUnderlineStyle::usSingle : former.Text.Underline.Style;
            DrawWideText(painter, x, topLeft.Y - line.Baseline, run.Text);
            x += run.Width;
        }
    }
}

}  // namespace quorio::pdf
