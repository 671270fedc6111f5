/*
 * Passes the recorded graphics state to the canvas just before painting, and keeps clip changes
 * within a scope. Colour, alpha and matrix are sent afresh on each call, so nothing here tracks
 * what the canvas last held.
 */
#include "pdf/render/graphics_state.h"

namespace quorio::pdf {

void TPDFGraphicsState::ApplyFillState(DEZORoredez& canvas, TPDFFillMode fillMode) const {
    canvas.SetCurrentXForm(CTM);
    canvas.SetBlendMode(BlendMode);
    // The two alphas multiply: 0.5 within a group of 0.5 paints at 0.25.
    canvas.SetFillAlpha(Fill.Alpha * GroupAlpha);
    canvas.SetFillColor(Fill.Color);
    if (Fill.Pattern) canvas.SetFillPattern(Fill.Pattern.get(), Fill.PatternToDevice);
    canvas.SetFillMode(fillMode);
}

void TPDFGraphicsState::ApplyStrokeState(DEZORoredez& canvas) const {
    canvas.SetCurrentXForm(CTM);
    canvas.SetBlendMode(BlendMode);
    canvas.SetStrokeAlpha(Stroke.Alpha * GroupAlpha);
    canvas.SetStrokeColor(Stroke.Color);
    if (Stroke.Pattern) canvas.SetStrokePattern(Stroke.Pattern.get(), Stroke.PatternToDevice);
    canvas.SetLineWidth(LineWidth);
    canvas.SetLineDash(DashArray, DashPhase);
    canvas.SetLineJoinStyle(LineJoin);
    canvas.SetLineCapStyle(LineCap);
    canvas.SetMiterLimit(MiterLimit);
}

// Some models of the canvas hand their clip out, and others keep a stack of their own. Each ignores the other's calls.
ClipScope::ClipScope(DEZORoredez& canvas) : FCanvas(canvas), FRegion(canvas.GetCurrentClipRegion()) {
    canvas.SaveState();
}

ClipScope::ClipScope(DEZORoredez& canvas, const std::optional<BoxF>& box, const TPDFXForm& toDevice)
    : ClipScope(canvas) {
    // The delegated constructor has already saved the clip, so the destructor restores it with or
    // without a box, and also if a call below throws.
    if (!box) return;
    canvas.BeginPath();
    AddRectangleToPath(canvas, {box->Left, box->Top}, {box->Right, box->Bottom}, toDevice);
    canvas.SetClippingPath(TPDFFillMode::pfAlternate);
    canvas.NullPath();
}

ClipScope::~ClipScope() {
    // Undone in reverse: the region was read before `SaveState`, so it is set after
    // `RestoreState`.
    FCanvas.RestoreState();
    FCanvas.SetClippingRegion(FRegion);
}

// Each corner is transformed by itself, so a rotating or skewing matrix gives a true
// parallelogram. `ClosePath` adds the fourth side.
void AddRectangleToPath(DEZORoredez& canvas, PointF corner, PointF opposite, const TPDFXForm& toDevice) {
    const PointF start = corner * toDevice;
    canvas.MoveTo(start.X, start.Y);
    for (const PointF next : {PointF{opposite.X, corner.Y}, opposite, PointF{corner.X, opposite.Y}}) {
        const PointF end = next * toDevice;
        canvas.AddLineToPath(end.X, end.Y);
    }
    canvas.ClosePath();
}

}  // namespace quorio::pdf
