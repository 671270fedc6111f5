// Opacity, blending and overprinting are set through a graphics state dictionary (ISO 32000, 8.4.5). The document makes
// one for each distinct setting, however many pages use it. Each function enters it on the selected page and has the
// painter apply it to what is drawn next. A new state throws as document.h says of random names, and the painter as it
// says on its first use (pages/page_painter.h); nothing else here throws.

#pragma once

#include "pdf/canvas/blend_modes.h"

namespace quorio::pdf {

class TPDFDocument;

/// `opacityPercent` holds for filling and stroking; 100 is opaque.
void AddTransparency(TPDFDocument& document, int opacityPercent);
/// A value outside the enumeration does nothing.
void AddBlendMode(TPDFDocument& document, platform::BlendMode blendMode);

struct Overprint {
    bool Stroking = false;
    bool Other = false;
    int Mode = 0;
};

void AddOverprint(TPDFDocument& document, const Overprint& overprint);

}  // namespace quorio::pdf
