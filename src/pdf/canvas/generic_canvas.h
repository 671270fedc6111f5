// The abstract drawing target that the content interpreter, the glyph rasterisers and the image code talk to.
//
// Every coordinate is in device space: callers transform their points themselves, or let `DrawShape` do it. The current
// transform only informs the canvas, which scales line widths by it. A canvas keeps nothing of what it is given beyond
// the call, but what it shares, and throws nothing of its own.

#pragma once

#include "pdf/canvas/generic_shape.h"
#include "pdf/canvas/xform.h"

namespace quorio::platform {
class TBitmap;
}

namespace quorio::pdf {

/// Where three corners of an image go. The fourth follows, so any turn, skew or mirroring can be said.
struct ImageCorners {
    PointF UpperLeft;
    PointF UpperRight;
    PointF LowerLeft;

    /// The corners of a PDF image, which fills the unit square with its first row at y = 1.
    static constexpr ImageCorners OfUnitSquare(const TPDFXForm& toDevice) {
        return {PointF{0, 1} * toDevice, PointF{1, 1} * toDevice, PointF{0, 0} * toDevice};
    }

    static constexpr ImageCorners OfRectangle(double left, double top, double width, double height) {
        return {{left, top}, {left + width, top}, {left, top + height}};
    }
};

class TPDFGenericCanvas {
public:
    TPDFGenericCanvas() = default;
    virtual ~TPDFGenericCanvas() = default;

    TPDFGenericCanvas(const TPDFGenericCanvas&) = delete;
    TPDFGenericCanvas& operator=(const TPDFGenericCanvas&) = delete;

    virtual void BeginPath() = 0;
    virtual void MoveTo(double newX, double newY) = 0;
    virtual void AddLineToPath(double endX, double endY) = 0;
    virtual void AddBezierToPath(double ctAX, double ctAY, double ctBX, double ctBY, double endX, double endY) = 0;
    virtual void AddQBezierToPath(double qX, double qY, double endX, double endY) = 0;
    virtual void ClosePath() = 0;

    virtual void StrokePath() = 0;
    virtual void FillPath() = 0;
    virtual void StrokeAndFillPath() = 0;

    virtual void DrawBitmap(const platform::TBitmap& bitmap, const ImageCorners& corners) = 0;

    virtual void SetCurrentXForm(const TPDFXForm& /*newCurrentXForm*/) {}
    virtual TPDFXForm GetCurrentXForm() const { return {}; }

    /// Replays the shape with every point moved by `matrix`. It begins and paints no path unless the shape says so.
    virtual void DrawShape(const TPDFGenericShape& shape, const TPDFXForm& matrix);
};

}  // namespace quorio::pdf
