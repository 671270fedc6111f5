// Text that is wrapped into a box: cut off where the box ends, or set in the size at which it fits. The rotated
// forms turn the box counter-clockwise about its upper left corner, by degrees.

#pragma once

#include <string_view>

#include "pdf/document/painter/frames.h"
#include "pdf/document/painter/text_block.h"

namespace quorio::pdf {

enum class VerticalAlignment { Middle, Top, Bottom };

struct TextBoxOptions {
    VerticalAlignment Vertical = VerticalAlignment::Middle;
    /// A box keeps only its first line; fitting looks for a size at which the whole text is one line.
    bool SingleLine = false;
    LineMeasure Measure = LineMeasure::BoundingBox;
};

/// Each gives the number of lines that were drawn.
int DrawTextBox(TPDFPainter& painter, const PageBox& box, std::string_view text, const TextBoxOptions& options,
                std::string_view breakString);
int DrawWideTextBox(TPDFPainter& painter, const PageBox& box, std::u16string_view text, const TextBoxOptions& options,
                    std::u16string_view breakString);
/// The matrix places the box as it would the unit square.
int DrawWideTextBoxMatrix(TPDFPainter& painter, double width, double height, std::u16string_view text,
                          const TextBoxOptions& options, std::u16string_view breakString, const PageMatrix& matrix);
int DrawRotatedTextBox(TPDFPainter& painter, const PageBox& box, double angle, std::string_view text,
                       const TextBoxOptions& options, std::string_view breakString);
int DrawRotatedWideTextBox(TPDFPainter& painter, const PageBox& box, double angle, std::u16string_view text,
                           const TextBoxOptions& options, std::u16string_view breakString);

enum class BorderShape { None, Square, Rounded };

struct TextBoxBorder {
    BorderShape Shape = BorderShape::None;
    double Radius = 0;
    Paint Painting = Paint::Outline;
};

int DrawRotatedWideTextBoxEx(TPDFPainter& painter, const PageBox& box, double angle, std::u16string_view text,
                             const TextBoxOptions& options, std::u16string_view breakString,
                             const TextBoxBorder& border);

struct FitOptions {
    TextBoxOptions Box;
    bool KeepWordsWhole = false;
    /// Wide text may become larger than the selected size.
    bool MayGrow = false;
};

/// Each draws the text as large as fits, and then selects the former size again, which, as `SelectFont` does, sets the
/// underline's width to suit that size and its distance to 0.
void FitTextBox(TPDFPainter& painter, const PageBox& box, std::string_view text, const FitOptions& options,
                std::string_view breakString);
void FitWideTextBox(TPDFPainter& painter, const PageBox& box, std::u16string_view text, const FitOptions& options,
                    std::u16string_view breakString);
void FitRotatedTextBox(TPDFPainter& painter, const PageBox& box, double angle, std::string_view text,
                       const FitOptions& options, std::string_view breakString);
void FitRotatedWideTextBox(TPDFPainter& painter, const PageBox& box, double angle, std::u16string_view text,
                           const FitOptions& options, std::u16string_view breakString);

/// Fits one character into each of `blocks` equal cells, as in a form field. Right-aligned wide text takes the last
/// cells.
void Comb(TPDFPainter& painter, const PageBox& box, std::string_view text, int blocks);
void WideComb(TPDFPainter& painter, const PageBox& box, std::u16string_view text, int blocks);

}  // namespace quorio::pdf
