// What paths are painted with: brushes, pens, and the modes that decide how paint meets the pixels.
// All lengths and positions are in device pixels.

#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/graphics/argb.h"
#include "platform/graphics/geometry.h"

namespace quorio::platform {

class TBitmap;

/// Colours that change along an axis and are constant across it.
struct Gradient {
    PointF Start;
    PointF End;
    std::vector<Argb> Stops;   ///< evenly spaced from start to end; fewer than two paint nothing
    bool ExtendStart = false;  ///< the first colour continues before the start; otherwise nothing is painted there
    bool ExtendEnd = false;
    Matrix ToDevice = kIdentityMatrix;
};

/// A tile that repeats in both directions.
struct Texture {
    std::shared_ptr<const TBitmap> Tile;  ///< none, or an empty one, paints nothing
    Matrix ToDevice = kIdentityMatrix;    ///< places one tile: the unit square, with the first row at y = 0
    uint8_t Opacity = kOpaque;            ///< fades every pixel of the tile
};

using Brush = std::variant<Argb, Gradient, Texture>;

/// A cap or join beyond these is drawn as the first.
enum class LineCap : uint8_t { Flat, Round, Square };
enum class LineJoin : uint8_t { Miter, Round, Bevel };

/// The width and the dashes are measured in the pen's own space, where the pen is round. `Shape` takes that space to
/// the device; only its linear part counts, and it must be invertible. Under a scaling that differs along the axes,
/// or a skew, the pen is an ellipse on the device, wide where the space is stretched most.
struct Pen {
    double Width = 1;
    LineCap Cap = LineCap::Flat;
    LineJoin Join = LineJoin::Miter;
    double MiterLimit = 10;
    std::vector<double> Dashes;  ///< on, off, on...; a line is solid without them, or when they make no sense
    double DashOffset = 0;
    Matrix Shape = kIdentityMatrix;
};

/// In the order of ISO 32000. A mode beyond these blends as `bmNormal`.
enum class BlendMode : uint8_t {
    bmNormal,
    bmMultiply,
    bmScreen,
    bmOverlay,
    bmDarken,
    bmLighten,
    bmColorDodge,
    bmColorBurn,
    bmHardLight,
    bmSoftLight,
    bmDifference,
    bmExclusion,
    bmHue,
    bmSaturation,
    bmColor,
    bmLuminosity,
};

// The numbers of these modes are public: drawing settings carry them as integers.

enum class SmoothingMode { Default, HighSpeed, HighQuality, None, AntiAlias };
enum class InterpolationMode {
    Default,
    LowQuality,
    HighQuality,
    Bilinear,
    Bicubic,
    NearestNeighbor,
    HighQualityBilinear,
    HighQualityBicubic,
};
enum class PixelOffsetMode { Default, HighSpeed, HighQuality, None, Half };
enum class CompositingMode { SourceOver, SourceCopy };

struct QualityModes {
    SmoothingMode Smoothing = SmoothingMode::Default;
    InterpolationMode Interpolation = InterpolationMode::Default;
    PixelOffsetMode PixelOffset = PixelOffsetMode::Default;

    bool AntiAliases() const {
        return Smoothing == SmoothingMode::HighQuality || Smoothing >= SmoothingMode::AntiAlias;
    }

    /// There is one filter, which serves every mode but the nearest neighbour.
    bool FiltersImages() const { return Interpolation != InterpolationMode::NearestNeighbor; }

    /// Whether whole coordinates lie between pixels, rather than at their centres.
    bool CountsFromCorners() const {
        return PixelOffset == PixelOffsetMode::HighQuality || PixelOffset == PixelOffsetMode::Half;
    }

    bool operator==(const QualityModes&) const = default;
};

}  // namespace quorio::platform
