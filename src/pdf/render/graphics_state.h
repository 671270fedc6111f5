// The graphics state (ISO 32000, 8.4): all that `q` saves and `Q` restores.
//
// Operators only change this record. The canvas is told of it right before something is painted, so saving and
// restoring is a plain copy. Fonts and colour spaces are pointers into caches that outlive the rendering; a pattern is
// shared, so that a saved state keeps its picture alive, and counting among the page's pattern cells, for as long as
// the state lives. Nothing here throws.

#pragma once

#include <array>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "pdf/canvas/drawing_canvas.h"

namespace quorio::pdf {

class TPDFDeviceNColorSpace;
class TPDFIndexedColorSpace;
class TPDFLabColorSpace;
class TPDFSeparationColorSpace;
struct TPDFFontCollectionData;

/// The colour spaces that need no parameters. Calibrated and ICC-based spaces count as their device equivalents.
enum class PlainColorSpace : uint8_t { DeviceGray, DeviceRGB, DeviceCMYK, Pattern };

using ContentColorSpace = std::variant<PlainColorSpace, TPDFSeparationColorSpace*, TPDFDeviceNColorSpace*,
                                       TPDFLabColorSpace*, TPDFIndexedColorSpace*>;

/// What fills, or strokes, are painted with.
struct PaintState {
    ContentColorSpace ColorSpace = PlainColorSpace::DeviceGray;
    uint32_t Color = 0;                            ///< 0x00BBGGRR
    std::optional<std::array<double, 4>> CMYK;     ///< the inks that the colour was made from, if it was
    std::shared_ptr<const CanvasPattern> Pattern;  ///< replaces the colour
    TPDFXForm PatternToDevice;
    double Alpha = 1;
};

struct TextState {
    TPDFXForm TM = kIdentityXForm;
    TPDFXForm TLM = kIdentityXForm;              ///< the text matrix at the start of the line
    TPDFFontCollectionData* TextFont = nullptr;  ///< null until the content chooses one
    double TextSize = 12;
    double TextScaling = 100;  ///< in percent
    double TextLeading = 0;
    double CharSpacing = 0;
    double WordSpacing = 0;
    double TextRise = 0;
    int TextRenderingMode = 0;
};

struct TPDFGraphicsState {
    explicit TPDFGraphicsState(const TPDFXForm& toDevice) : CTM(toDevice) {}

    TPDFXForm CTM;        ///< from user space to device pixels
    PointF CurrentPoint;  ///< in device pixels
    ClipRegion Clip;      ///< the clip that `Q` returns to
    PaintState Fill;
    PaintState Stroke;
    TextState Text;

    double LineWidth = 1;
    int LineCap = 0;
    int LineJoin = 0;
    double MiterLimit = 10;
    std::vector<double> DashArray;
    double DashPhase = 0;
    TPDFBlendMode BlendMode = TPDFBlendMode::bmNormal;

    /// The fill alpha of the groups around the content that the canvas could not draw as a whole: it fades each of
    /// their objects instead, over the alpha of its side.
    double GroupAlpha = 1;

    /// Tells the canvas how to paint. The canvas borrows the pattern, so this state, or another that shares it, must
    /// live until the canvas is told of another paint.
    void ApplyFillState(DEZORoredez& canvas, TPDFFillMode fillMode) const;
    void ApplyStrokeState(DEZORoredez& canvas) const;
};

/// Saves the canvas's clip, and puts it back when the scope ends. The canvas is borrowed, and must outlive the scope.
class ClipScope {
public:
    explicit ClipScope(DEZORoredez& canvas);

    /// Until then, the clip is narrowed to a box of user space.
    ClipScope(DEZORoredez& canvas, const std::optional<BoxF>& box, const TPDFXForm& toDevice);
    ~ClipScope();

    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    DEZORoredez& FCanvas;
    ClipRegion FRegion;
};

/// Adds a closed figure to the canvas's current path that starts at `corner` and runs along the width first, as `re`
/// does.
void AddRectangleToPath(DEZORoredez& canvas, PointF corner, PointF opposite, const TPDFXForm& toDevice);

}  // namespace quorio::pdf
