// Paint that differs from pixel to pixel, computed for one part of the surface at a time.
//
// Gradients, tiles and pictures are all worked out here, in device pixels. No transformed source ever reaches the
// rasteriser, so no scale is too extreme for it, and only the visible part of a picture costs time.

#pragma once

#include <cstddef>
#include <memory>

#include "base/rect.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/paint.h"

namespace quorio::platform {

class PixelSource {
public:
    virtual ~PixelSource() = default;

    /// Writes the premultiplied colours of `area`, which is not empty, to rows that lie `stride` pixels apart.
    virtual void Paint(const TRect& area, Argb* pixels, ptrdiff_t stride) const = 0;

    virtual bool IsOpaque() const { return false; }
};

/// Null for a gradient that paints nothing.
std::unique_ptr<PixelSource> MakeGradientSource(const Gradient& gradient);

struct Sampling {
    bool Repeats = false;  ///< otherwise the edge pixels continue
    bool Filtered = true;
};

/// Looks each pixel up in a premultiplied 32-bit bitmap, which should not be finer than the device.
/// `toDevice` places the unit square. The source shares the bitmap. Null for an empty bitmap, and for a matrix that is
/// singular or whose inverse is not finite at every pixel.
std::unique_ptr<PixelSource> MakeSampledSource(std::shared_ptr<const TBitmap> bitmap, const Matrix& toDevice,
                                               Sampling sampling);

}  // namespace quorio::platform
