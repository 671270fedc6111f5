// Reads patterns and shadings (ISO 32000, 8.7), and reduces each to a brush that the canvas has.
//
// An axial shading becomes a few evenly spaced colours. The cell of a tiling pattern is rendered once, and the canvas
// repeats that picture. Any other kind of shading paints nothing.
//
// The picture of a cell can be as large as the page, and a page may have dozens of them. So the pictures that are alive
// are held to a number of bytes for the whole page, in the caches of the page and of the cells within it alike: the
// cache forgets the one used longest ago to make room for another, and a pattern asked for again after that is
// rendered again. A graphics state that still paints with a forgotten pattern keeps its picture, which still counts;
// when what the states keep leaves no room, the page refuses the next cell.

#pragma once

#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

#include "pdf/canvas/canvas_pattern.h"
#include "pdf/render/content_colours.h"

namespace quorio::pdf {

class NestedRuns;
class TPDFRenderer;

/// Reads each pattern once, and keeps it while it is used.
class PatternCache {
public:
    PatternCache(TPDFRenderer& renderer, ColorSpaceCache& spaces, TPDFColorManager& manager);

    /// `resource` is a pattern, a bare shading or a reference to one; null for anything else. `toDevice` decides how
    /// fine a cell is rendered when it is first asked for, and is null for a destination that paints no pixels.
    /// `runs` counts the time and the memory of the cells that it renders.
    std::shared_ptr<const CanvasPattern> FindPattern(TPDFObject* resource, const TPDFXForm* toDevice, NestedRuns& runs);

private:
    using Uses = std::list<const TPDFDictionary*>;

    struct Entry {
        std::shared_ptr<const CanvasPattern> Pattern;
        std::optional<Uses::iterator> Use;  ///< for a pattern with a picture
    };

    void MakeRoom(const NestedRuns& runs, int64_t room);

    CanvasPattern Populate(TPDFObject* resource, const TPDFDictionary& source, const TPDFXForm* toDevice,
                           NestedRuns& runs);
    void ReadAxialShading(const TPDFDictionary* shading, CanvasPattern& pattern);
    void RenderTile(TPDFObject* resource, const TPDFDictionary& source, const TPDFXForm& toDevice,
                    CanvasPattern& pattern, NestedRuns& runs);

    TPDFRenderer& FRenderer;
    const ObjectReader& FObjects;
    ColorSpaceCache& FSpaces;
    TPDFColorManager& FManager;
    std::unordered_map<const TPDFDictionary*, Entry> FPatterns;
    Uses FTileUses;  ///< the patterns with pictures, the one used last first
};

}  // namespace quorio::pdf
