/*
 * Offers drawing and measuring as single calls, each of which builds a fresh THTMLRenderer and
 * asks it for one result. Nothing is kept between calls, so measuring and then drawing lays the
 * text out twice. The matrix variants run the plain ones inside a callback, in coordinates that
 * start at the origin.
 */
#include "pdf/document/painter/html_text.h"

#include "pdf/document/painter/html_renderer.h"

namespace quorio::pdf {

void SetHTMLTagEquivalent(TPDFPainter& painter, std::string_view newTag, std::string_view existingTag) {
    painter.HTMLSettings.EquivalentTags.push_back({std::string(newTag), std::string(existingTag)});
}

void DrawHTMLText(TPDFPainter& painter, PagePoint topLeft, double width, std::u16string_view markup) {
    THTMLRenderer(painter, markup, width).Draw(painter, topLeft);
}

std::u16string DrawHTMLTextBox(TPDFPainter& painter, const PageBox& box, std::u16string_view markup) {
    // A box height of 0 or less sets no limit, so all lines are drawn.
    const THTMLRenderer renderer(painter, markup, box.Width, box.Height);
    renderer.Draw(painter, {box.Left, box.Top});
    return renderer.Rest();
}

void DrawHTMLTextMatrix(TPDFPainter& painter, double width, std::u16string_view markup, const PageMatrix& matrix) {
    DrawThroughMatrix(painter, matrix, [&] { DrawHTMLText(painter, {}, width, markup); });
}

std::u16string DrawHTMLTextBoxMatrix(TPDFPainter& painter, double width, double height, std::u16string_view markup,
                                     const PageMatrix& matrix) {
    // Starts as the whole markup, which is what the caller gets back if the callback is not run.
    std::u16string rest(markup);
    DrawBoxThroughMatrix(painter, width, height, matrix, [&] {
        // The top is at `height`, so the box reaches down to 0.
        rest = DrawHTMLTextBox(painter, {0, height, width, height}, markup);
    });
    return rest;
}

double GetHTMLTextHeight(const TPDFPainter& painter, double width, std::u16string_view markup) {
    return THTMLRenderer(painter, markup, width).Height();
}

double GetHTMLTextHeightWithDescent(const TPDFPainter& painter, double width, std::u16string_view markup) {
    const THTMLRenderer renderer(painter, markup, width);
    return renderer.Height() + renderer.LastMaxDescent();
}

double GetHTMLLimitedTextHeight(const TPDFPainter& painter, double width, double height, std::u16string_view markup) {
    // A line counts if its descent fits too, though the result ends at the baseline: a last line
    // with baseline 23 and descent 3 needs a limit of 26 and gives 23.
    return THTMLRenderer(painter, markup, width, height).Height();
}

double GetHTMLTextWidth(const TPDFPainter& painter, double maxWidth, std::u16string_view markup) {
    return THTMLRenderer(painter, markup, maxWidth).RenderedWidth();
}

int GetHTMLTextLineCount(const TPDFPainter& painter, double width, std::u16string_view markup) {
    return THTMLRenderer(painter, markup, width).RenderedLineCount();
}

}  // namespace quorio::pdf
