// A pattern, reduced to what the canvas can paint. The renderer reads it from the document and keeps it. The picture of
// a tile is shared, by the pattern and by every brush that is made of it. Nothing here throws.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pdf/canvas/xform.h"
#include "platform/graphics/paint.h"
#include "platform/graphics/path.h"

namespace quorio::pdf {

/// Only axial shadings and tiles paint anything.
enum class TEnginePatternType : uint8_t { ptUnknown, ptAxial, ptRadial, ptColorTile };

struct CanvasPattern {
    TEnginePatternType PatternType = TEnginePatternType::ptUnknown;
    TPDFXForm PatternMatrix = kIdentityXForm;

    PointF AxisStart;
    PointF AxisEnd;
    std::vector<platform::Argb> Stops;  ///< evenly spaced along the axis
    std::array<bool, 2> Extend{};       ///< whether the colours continue before the start and beyond the end
    std::optional<BoxF> ShadingBox;     ///< in pattern space; outside it a shading paints nothing

    /// The picture of one cell, in any format and with or without transparency. Its last row lies at `CellOrigin`.
    std::shared_ptr<const platform::TBitmap> Tile;
    PointF CellOrigin;  ///< in pattern space, like the size
    double CellWidth = 0;
    double CellHeight = 0;
};

/// `toDevice` follows the pattern's own matrix. A pattern that paints nothing gives a transparent brush.
platform::Brush CreatePatternBrush(const CanvasPattern& pattern, const TPDFXForm& toDevice);

/// The outline of the pattern's shading box on the device; none for a pattern without a box.
std::optional<platform::Path> PatternBoxOutline(const CanvasPattern& pattern, const TPDFXForm& toDevice);

}  // namespace quorio::pdf
