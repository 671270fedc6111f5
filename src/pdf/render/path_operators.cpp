// The operators that build, paint and clip to paths. Points are taken to the device as they are read.

#include <cmath>

#include "pdf/render/interpreter.h"

namespace quorio::pdf {
namespace {

using enum TPDFFillMode;

/// A line of no length is stretched by this share of its width, so that its caps still make a dot.
constexpr double kDotLength = 0.01;

}  // namespace

// A line or a curve goes on from the current point. Without one, after damage has taken its `m`, it is left out.
bool ContentInterpreter::RunPathOperator(uint32_t code) {
    switch (code) {
        case Op("m"):
            BeginFigure(PopDevicePoint());
            FCanvas.MoveTo(FFigureStart.X, FFigureStart.Y);
            break;
        case Op("l"):
            if (FPathOpen) AddLine();
            break;
        case Op("c"):
        case Op("v"):
        case Op("y"):
            if (FPathOpen) AddCurve(code);
            break;
        case Op("re"): AddRectangle(); break;
        case Op("h"):
            FCanvas.ClosePath();
            FState.CurrentPoint = FFigureStart;
            break;
        case Op("W"): FCanvas.SetClippingPath(pfWinding); break;
        case Op("W*"): FCanvas.SetClippingPath(pfAlternate); break;
        case Op("S"): PaintPath({.Strokes = true}); break;
        case Op("s"): PaintPath({.Closes = true, .Strokes = true}); break;
        case Op("f"):
        case Op("F"): PaintPath({.FillMode = pfWinding}); break;
        case Op("f*"): PaintPath({.FillMode = pfAlternate}); break;
        case Op("B"): PaintPath({.Strokes = true, .FillMode = pfWinding}); break;
        case Op("B*"): PaintPath({.Strokes = true, .FillMode = pfAlternate}); break;
        case Op("b"): PaintPath({.Closes = true, .Strokes = true, .FillMode = pfWinding}); break;
        case Op("b*"): PaintPath({.Closes = true, .Strokes = true, .FillMode = pfAlternate}); break;
        case Op("n"): PaintPath({}); break;
        default: return false;
    }
    return true;
}

void ContentInterpreter::BeginFigure(PointF start) {
    if (!FPathOpen) FCanvas.BeginPath();
    FPathOpen = true;
    FState.CurrentPoint = FFigureStart = start;
}

void ContentInterpreter::AddLine() {
    const PointF end = PopDevicePoint();
    const double stretch = end == FState.CurrentPoint ? FState.LineWidth * kDotLength : 0;
    FCanvas.AddLineToPath(end.X - stretch, end.Y - stretch);
    FState.CurrentPoint = end;
}

void ContentInterpreter::AddCurve(uint32_t code) {
    const PointF end = PopDevicePoint();
    const PointF second = code == Op("y") ? end : PopDevicePoint();
    const PointF first = code == Op("v") ? FState.CurrentPoint : PopDevicePoint();
    FCanvas.AddBezierToPath(first.X, first.Y, second.X, second.Y, end.X, end.Y);
    FState.CurrentPoint = end;
}

void ContentInterpreter::AddRectangle() {
    const PointF size = FOperands.PopPoint();
    const PointF corner = FOperands.PopPoint();
    BeginFigure(corner * FState.CTM);
    AddRectangleToPath(FCanvas, corner, {corner.X + size.X, corner.Y + size.Y}, FState.CTM);
}

// A matrix that flattens the page leaves a path no area and its lines no width, though the canvas would stroke them.
void ContentInterpreter::PaintPath(const Painting& painting) {
    FPathOpen = false;
    if (painting.Closes) FCanvas.ClosePath();
    const TPDFXForm& matrix = FState.CTM;
    const bool isFlat = !(std::abs(matrix.eM11 * matrix.eM22 - matrix.eM12 * matrix.eM21) > 0);
    PaintCanvasPath(FContentVisible && !isFlat ? painting : Painting{});
}

void ContentInterpreter::PaintCanvasPath(const Painting& painting) {
    const bool fills = painting.FillMode != pfUnknown;
    if (fills) FState.ApplyFillState(FCanvas, painting.FillMode);
    if (painting.Strokes) {
        FState.ApplyStrokeState(FCanvas);
        fills ? FCanvas.StrokeAndFillPath() : FCanvas.StrokePath();
    } else {
        fills ? FCanvas.FillPath() : FCanvas.NullPath();
    }
}

}  // namespace quorio::pdf
