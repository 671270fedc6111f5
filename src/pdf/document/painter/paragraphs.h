// Text of several lines: wrapped to a width (see line_breaker.h), or cut at a delimiter by the caller. The lines go
// down from the first, each by TextHeight and the line spacing. Where a function takes `flags` as a pointer, it
// replaces what is there with how each line ended; null asks for nothing.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/painter/frames.h"
#include "pdf/document/painter/text_block.h"

namespace quorio::pdf {

int GetWrappedTextLineCount(const TPDFPainter& painter, double width, std::string_view text,
                            std::string_view breakString);
int GetWrappedWideTextLineCount(const TPDFPainter& painter, double width, std::u16string_view text,
                                std::u16string_view breakString);

double GetWrappedTextHeight(const TPDFPainter& painter, double width, std::string_view text,
                            std::string_view breakString, TPDFTextBlockFlags* flags = nullptr);
double GetWrappedWideTextHeight(const TPDFPainter& painter, double width, std::u16string_view text,
                                std::u16string_view breakString, LineMeasure measure = LineMeasure::BoundingBox,
                                TPDFTextBlockFlags* flags = nullptr);

/// Every line followed by the delimiter.
std::string GetWrappedText(const TPDFPainter& painter, double width, std::string_view text, std::string_view delimiter,
                           std::string_view breakString, TPDFTextBlockFlags* flags = nullptr);
std::u16string GetWrappedWideText(const TPDFPainter& painter, double width, std::u16string_view text,
                                  std::u16string_view delimiter, std::u16string_view breakString,
                                  TPDFTextBlockFlags* flags = nullptr);
/// The same, but the text keeps its break strings.
std::string GetWrappedTextBreakString(const TPDFPainter& painter, double width, std::string_view text,
                                      std::string_view delimiter, std::string_view breakString);
std::u16string GetWrappedWideTextBreakString(const TPDFPainter& painter, double width, std::u16string_view text,
                                             std::u16string_view delimiter, std::u16string_view breakString);

/// Aligned within the width that begins at `start`. The first baseline of byte text passes through that point; wide
/// text lies about a fifth of a line lower.
void DrawWrappedText(TPDFPainter& painter, PagePoint start, double width, std::string_view text,
                     std::string_view breakString);
void DrawWrappedWideText(TPDFPainter& painter, PagePoint start, double width, std::u16string_view text,
                         std::u16string_view breakString);

/// Each line starts, or has its middle or its end, below the anchor. `width` and `flags` serve justification only.
void DrawMultiLineText(TPDFPainter& painter, PagePoint anchor, std::string_view delimiter, std::string_view text,
                       double width = 0, const TPDFTextBlockFlags& flags = {});
void DrawMultiLineWideText(TPDFPainter& painter, PagePoint anchor, std::u16string_view delimiter,
                           std::u16string_view text, double width = 0, const TPDFTextBlockFlags& flags = {});
/// From the top of a box of that size, which the matrix places as it would the unit square.
void DrawMultiLineWideTextMatrix(TPDFPainter& painter, double width, double height, std::u16string_view delimiter,
                                 std::u16string_view text, const PageMatrix& matrix);
void DrawRotatedMultiLineWideText(TPDFPainter& painter, PagePoint anchor, double angle, std::u16string_view delimiter,
                                  std::u16string_view text);

}  // namespace quorio::pdf
