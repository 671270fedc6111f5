// Keeping only the inside of a convex quadrilateral, such as a page that was photographed at an angle.

#pragma once

#include "image/core/dib.h"

namespace quorio {

struct Quadrilateral {
    TPoint TopLeft;
    TPoint TopRight;
    TPoint BottomRight;
    TPoint BottomLeft;

    bool operator==(const Quadrilateral&) const = default;

    /// From the outer of the two corners on each side.
    TRect Bounds() const;

    Quadrilateral Scaled(int factor) const;
};

/// Paints everything outside with the pixel value `background`. Corners may lie beyond the image. Both throw
/// `EIntOverflow` for an image without pixels.
void CleanTrapezoid(TDIB& image, const Quadrilateral& corners, int background);

/// The same, and crops the image to the corners' bounds.
void CropTrapezoid(TDIB& image, const Quadrilateral& corners, int background);

}  // namespace quorio
