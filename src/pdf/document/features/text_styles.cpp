/*
 * Saves the painter's state under a name and applies the text part of it again later. The styles
 * are a plain list in a feature of the document, and FindStyle is the one lookup, by exact name,
 * that saving and applying share. ApplyStyle goes through the painter's setters, step by step,
 * instead of putting the saved state back whole, since the page may be another one by then.
 */
#include "pdf/document/features/text_styles.h"

#include <algorithm>

#include "pdf/document/document.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/document/pages/resources.h"
#include "pdf/document/painter/graphics_state.h"
#include "pdf/document/painter/text_state.h"
#include "pdf/fonts/writing/font.h"

namespace quorio::pdf {
namespace {

struct TPDFStyle {
    std::string StyleName;
    PainterState State;
};

struct TextStyles final : DocumentFeature {
    bool HoldsObjects() const override { return false; }

    std::vector<TPDFStyle> List;
};

std::vector<TPDFStyle>& StylesOf(TPDFDocument& document) {
    return document.Feature<TextStyles>().List;
}

bool OutlinesGlyphs(int textMode) {
    // The PDF rendering modes that stroke the outline: 1 and 2, and their counterparts 5 and 6
    // that also clip. Modes 0 and 4 only fill, 3 is invisible and 7 only clips.
    return textMode == 1 || textMode == 2 || textMode == 5 || textMode == 6;
}

void ApplyTextFormat(TPDFPainter& painter, const TextFormat& format) {
    painter.State().Text = format;
    // These five have state lines, which the setters prepare.
    SetTextScaling(painter, format.Scaling);
    SetTextCharSpacing(painter, format.CharSpacing);
    SetTextWordSpacing(painter, format.WordSpacing);
    SetTextMode(painter, format.Mode);
    SetTextRise(painter, format.Rise);
}

}  // namespace

void SaveStyle(TPDFDocument& document, std::string_view style) {
    // A new name first gets an empty entry at the end, so that the next line can fill new and old
    // entries alike.
    if (FindStyle(document, style) < 0) StylesOf(document).push_back({std::string(style), {}});
    StylesOf(document)[FindStyle(document, style)].State = Painter(document.PageTree()).GetState();
}

bool ApplyStyle(TPDFDocument& document, std::string_view style) {
    const int index = FindStyle(document, style);
    if (index < 0) return false;
    // A reference into the list, which holds as long as nothing below adds or removes a style.
    const PainterState& saved = StylesOf(document)[index].State;
    TPDFPainter& painter = Painter(document.PageTree());
    // A style saved before any font was chosen leaves the painter's present font and size alone.
    if (saved.Font != nullptr) {
        UseFont(document.PageTree(), saved.Font->Name(), saved.Font->IndRef());
        SelectFont(painter, saved.Font, saved.TextSize);
    }
    // The colour was kept as finished operators, so it returns in whatever colour space it was
    // set.
    SetTextColor(painter, ColorOperators{saved.Line(StateLine::FontColor)});
    ApplyTextFormat(painter, saved.Text);
    painter.State().UseKerning = saved.UseKerning;
    if (OutlinesGlyphs(saved.Text.Mode)) {
        SetLineColor(painter, ColorOperators{saved.Line(StateLine::LineColor)});
        SetLineWidth(painter, saved.Pen.Width);
        SetLineDash(painter, saved.Line(StateLine::LineDash));
    }
    return true;
}

bool RemoveStyle(TPDFDocument& document, std::string_view style) {
    // Later styles move down a place, so an index from FindStyle does not outlast a removal.
    return std::erase_if(StylesOf(document), [&](const TPDFStyle& entry) { return entry.StyleName == style; }) > 0;
}

int FindStyle(TPDFDocument& document, std::string_view style) {
    const std::vector<TPDFStyle>& styles = StylesOf(document);
    const auto found =
        std::find_if(styles.begin(), styles.end(), [&](const TPDFStyle& entry) { return entry.StyleName == style; });
    return found != styles.end() ? static_cast<int>(found - styles.begin()) : -1;
}

}  // namespace quorio::pdf
