/*
 * Builds the brush for a pattern and the outline that limits a shading, taking both to the device
 * through one combined matrix.
 */
#include "pdf/canvas/canvas_pattern.h"

namespace quorio::pdf {

platform::Brush CreatePatternBrush(const CanvasPattern& pattern, const TPDFXForm& toDevice) {
    const TPDFXForm patternToDevice = pattern.PatternMatrix * toDevice;
    if (pattern.PatternType == TEnginePatternType::ptAxial) {
        return platform::Gradient{pattern.AxisStart, pattern.AxisEnd,   pattern.Stops,
                                  pattern.Extend[0], pattern.Extend[1], patternToDevice};
    }
    if (pattern.PatternType == TEnginePatternType::ptColorTile) {
        // The negative height turns the tile over, because its rows run down while the cell's Y
        // runs up. With `CellOrigin.Y` 5 and `CellHeight` 10, the top edge (0) lands at 15 and the
        // bottom edge (1) at 5.
        const TPDFXForm ontoCell = Scaling(pattern.CellWidth, -pattern.CellHeight) *
                                   Translation(pattern.CellOrigin.X, pattern.CellOrigin.Y + pattern.CellHeight);
        return platform::Texture{pattern.Tile, ontoCell * patternToDevice};
    }
    return platform::kTransparent;
}

std::optional<platform::Path> PatternBoxOutline(const CanvasPattern& pattern, const TPDFXForm& toDevice) {
    if (!pattern.ShadingBox) return std::nullopt;
    platform::Path outline;
    outline.Append(platform::Path::Rectangle(*pattern.ShadingBox), pattern.PatternMatrix * toDevice);
    return outline;
}

}  // namespace quorio::pdf
