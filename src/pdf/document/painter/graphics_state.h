// The colours and the line style of shapes, and saving and restoring the graphics state. The setters only prepare state
// lines; SetGS, SaveState and LoadState write at once, and the last two notify. LoadState marks every state line
// pending, since nothing is known of what "Q" brings back.

#pragma once

#include <string_view>

#include "pdf/document/painter/colors.h"
#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

/// Makes the text colour pending too, since the two share one colour of the stream.
void SetFillColor(TPDFPainter& painter, const PaintColor& color);
void SetLineColor(TPDFPainter& painter, const PaintColor& color);
/// See TPDFPainter::kOpaqueBackground.
void SetBkColor(TPDFPainter& painter, const RGBColor& color);

inline void SetFillPattern(TPDFPainter& painter, std::string_view name) {
    SetFillColor(painter, PatternColor{name});
}
inline void SetFillShader(TPDFPainter& painter, std::string_view name) {
    SetFillColor(painter, PatternColor{name});
}
inline void SetLineShader(TPDFPainter& painter, std::string_view name) {
    SetLineColor(painter, PatternColor{name});
}

void SetLineWidth(TPDFPainter& painter, double width);
inline double GetLineWidth(const TPDFPainter& painter) {
    return painter.State().Pen.Width;
}
/// In thousandths of a point.
int LineWidthThou(const TPDFPainter& painter);
void SetMiterLimit(TPDFPainter& painter, double limit);
void SetLineCap(TPDFPainter& painter, int cap);
void SetLineJoin(TPDFPainter& painter, int join);

/// A length below 0.1 gives a solid line.
void SetLineDash(TPDFPainter& painter, double dashOn, double dashOff);
/// Takes a whole dash line, "[3 2] 0 d".
void SetLineDash(TPDFPainter& painter, std::string_view dashLine);
/// Takes the lengths, "3 2". False, with nothing changed, when the text holds anything but numbers.
bool SetLineDashEx(TPDFPainter& painter, std::string_view dashValues);
/// Takes the operands, "[3 2] 0".
void SetCustomLineDash(TPDFPainter& painter, std::string_view dashArray);

/// Lets the next shapes inherit the colours and the line style that the stream carries.
void HideLineProperties(TPDFPainter& painter);

/// Applies a graphics state among the page's resources.
void SetGS(TPDFPainter& painter, std::string_view name);
void SaveState(TPDFPainter& painter);
void LoadState(TPDFPainter& painter);

}  // namespace quorio::pdf
