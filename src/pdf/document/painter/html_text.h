// Draws and measures text that is marked up with a little HTML. html_markup.h lists the tags, and html_renderer.h tells
// how the lines are laid out. The caller lists the fonts among the page's resources.
//
// Measuring, like drawing, counts the characters of the text as used in the HTML fonts, as html_renderer.h says; the
// painter's own settings stay as they were.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/painter/frames.h"

namespace quorio::pdf {

/// The fonts are borrowed from the document.
inline void SetHTMLNormalFont(TPDFPainter& painter, TPDFFont* font) {
    painter.HTMLSettings.NormalFont = font;
}
inline void SetHTMLBoldFont(TPDFPainter& painter, TPDFFont* font) {
    painter.HTMLSettings.BoldFont = font;
}
inline void SetHTMLItalicFont(TPDFPainter& painter, TPDFFont* font) {
    painter.HTMLSettings.ItalicFont = font;
}
inline void SetHTMLBoldItalicFont(TPDFPainter& painter, TPDFFont* font) {
    painter.HTMLSettings.BoldItalicFont = font;
}
/// From now on `newTag` means what `existingTag` does. Both are given without their brackets.
void SetHTMLTagEquivalent(TPDFPainter& painter, std::string_view newTag, std::string_view existingTag);

void DrawHTMLText(TPDFPainter& painter, PagePoint topLeft, double width, std::u16string_view markup);
/// Gives the markup that did not fit, ready for the next box.
std::u16string DrawHTMLTextBox(TPDFPainter& painter, const PageBox& box, std::u16string_view markup);
/// The text hangs from the matrix's origin.
void DrawHTMLTextMatrix(TPDFPainter& painter, double width, std::u16string_view markup, const PageMatrix& matrix);
/// The matrix places the box as it would the unit square.
std::u16string DrawHTMLTextBoxMatrix(TPDFPainter& painter, double width, double height, std::u16string_view markup,
                                     const PageMatrix& matrix);

/// Down to the last baseline.
double GetHTMLTextHeight(const TPDFPainter& painter, double width, std::u16string_view markup);
double GetHTMLTextHeightWithDescent(const TPDFPainter& painter, double width, std::u16string_view markup);
/// Of the lines that fit into that height.
double GetHTMLLimitedTextHeight(const TPDFPainter& painter, double width, double height, std::u16string_view markup);
double GetHTMLTextWidth(const TPDFPainter& painter, double maxWidth, std::u16string_view markup);
int GetHTMLTextLineCount(const TPDFPainter& painter, double width, std::u16string_view markup);

}  // namespace quorio::pdf
