// A picture whose edges run along the pixel grid: as it stands, mirrored, or turned by right angles. Nearly every image
// on a page is one, and it is scaled straight from its own format, row by row.
//
// It is stretched over all pixels that it touches, so that strips leave no seams and a hairline of an image shows. A
// picture that already has the resolution of the device is the exception: it is copied pixel for pixel, and a black and
// white scan stays black and white.

#pragma once

#include <optional>

#include "platform/graphics/picture.h"
#include "platform/graphics/pixel_source.h"
#include "platform/graphics/resampler.h"

namespace quorio::platform {

class KeptScalings;

class UprightPicture final : public PixelSource {
public:
    /// `toDevice` is finite and places the unit square, with the first row at y = 0. Nothing when it slants the
    /// picture. The picture must not be empty, and must outlive the result.
    static std::optional<UprightPicture> Place(const Picture& picture, const Matrix& toDevice, bool filtered);

    /// The pixels that it covers.
    TRect Bounds() const;

    /// From now on its scaled rows are looked for in `kept`, and kept there, which must outlive it; null keeps none.
    void KeepScalingsIn(KeptScalings* kept) { FKept = kept; }

    void Paint(const TRect& area, Argb* pixels, ptrdiff_t stride) const override;
    bool IsOpaque() const override;

private:
    UprightPicture(const Picture& picture, const AxisPlacement& across, const AxisPlacement& down, bool turned)
        : FPicture(&picture), FAcross(across), FDown(down), FTurned(turned) {}

    /// Paints a 1-bit picture that is neither scaled, turned nor mirrored across, with no mask and no opacity of its
    /// own, over an area that it covers whole; says whether it did.
    bool CopiesBits(const TRect& area, Argb* pixels, ptrdiff_t stride) const;

    const Picture* FPicture;
    AxisPlacement FAcross;  ///< of the picture's rows
    AxisPlacement FDown;
    bool FTurned;  ///< its rows are the device's columns
    KeptScalings* FKept = nullptr;
};

/// The picture as a premultiplied 32-bit bitmap that is no finer than the device under `toDevice`.
TBitmap ReduceForDevice(const Picture& picture, const Matrix& toDevice, bool filtered);

}  // namespace quorio::platform
