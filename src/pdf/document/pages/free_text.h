// Text boxes that lie on the selected page as annotations (ISO 32000, 12.5.6.6). See annotations.h.
//
// A box takes its look from the page's painter: the colours of fill, line and text, the width and dash of the line,
// the font, its size and the alignment. Nothing is added while the painter has no font. The painter throws as it says
// on its first use (page_painter.h); nothing else here throws.

#pragma once

#include <string_view>

#include "pdf/document/pages/annotations.h"

namespace quorio::pdf {

/// The numbers are those that callers pass; any other gives the text alone.
enum class FreeTextFrame { Outline, Fill, FillAndOutline };

struct FreeTextStyle {
    FreeTextFrame Frame = FreeTextFrame::Outline;
    int Angle = 0;  ///< of the text within the box, counter-clockwise: 0, 90, 180 or 270
};

void AddFreeTextAnnotation(TPDFPageTree& pages, const PageBox& box, std::u16string_view text,
                           const FreeTextStyle& style);
/// The page shows through by `transparency` percent.
void AddFreeTextAnnotationEx(TPDFPageTree& pages, const PageBox& box, std::u16string_view text,
                             const FreeTextStyle& style, int transparency);

}  // namespace quorio::pdf
