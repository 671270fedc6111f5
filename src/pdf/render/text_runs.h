// Turns shown glyphs into the runs of Unicode text that the text funnel collects.

#pragma once

#include "pdf/render/text_funnel.h"
#include "pdf/render/text_layout.h"

namespace quorio::pdf {

/// `layout` is that of the selected font under `state`. A run ends wherever the glyphs may have been moved apart, and
/// at the blanks that the funnel splits at. Adds the runs to `funnel`, and tells it whether the next may continue the
/// last piece. Nothing here throws.
void ShowTextToFunnel(const TextLayout& layout, const TPDFFontCollection& fonts, const TPDFGraphicsState& state,
                      TPDFTextFunnel& funnel);

}  // namespace quorio::pdf
