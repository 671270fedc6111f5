// Reads patterns and shadings (ISO 32000, 8.7), and reduces each to a brush that the canvas has.
//
// An axial shading becomes a few evenly spaced colours. The cell of a tiling pattern is rendered once, and the canvas
// repeats that picture. Any other kind of shading paints nothing.

#pragma once

#include <unordered_map>

#include "pdf/canvas/canvas_pattern.h"
#include "pdf/render/content_colours.h"

namespace quorio::pdf {

class TPDFRenderer;

/// Reads each pattern once, and owns it.
class PatternCache {
public:
    PatternCache(TPDFRenderer& renderer, ColorSpaceCache& spaces, TPDFColorManager& manager);

    /// `resource` is a pattern, a bare shading or a reference to one; null for anything else. `toDevice` decides how
    /// fine a cell is rendered when it is first asked for, and is null for a destination that paints no pixels.
    const CanvasPattern* FindPattern(TPDFObject* resource, const TPDFXForm* toDevice);

private:
    CanvasPattern Populate(TPDFObject* resource, const TPDFDictionary& source, const TPDFXForm* toDevice);
    void ReadAxialShading(const TPDFDictionary* shading, CanvasPattern& pattern);
    void RenderTile(TPDFObject* resource, const TPDFDictionary& source, const TPDFXForm& toDevice,
                    CanvasPattern& pattern);

    TPDFRenderer& FRenderer;
    const ObjectReader& FObjects;
    ColorSpaceCache& FSpaces;
    TPDFColorManager& FManager;
    std::unordered_map<const TPDFDictionary*, CanvasPattern> FPatterns;
};

}  // namespace quorio::pdf
