/*
 * Replays a recorded shape on a canvas by turning each command, in order, into the matching call
 * of the canvas's own path interface, so a canvas that implements those calls can draw shapes
 * without overriding anything more.
 */
#include "pdf/canvas/generic_canvas.h"

namespace quorio::pdf {

void TPDFGenericCanvas::DrawShape(const TPDFGenericShape& shape, const TPDFXForm& matrix) {
    using enum TPDFGenericShapeCommandType;
    for (const TPDFGenericShapeCommand& command : shape.Commands()) {
        // All three points are transformed whatever the command is. Points that a command does not
        // use are simply not read below.
        const PointF first = PointF{command.X1, command.Y1} * matrix;
        const PointF second = PointF{command.X2, command.Y2} * matrix;
        const PointF third = PointF{command.X3, command.Y3} * matrix;
        switch (command.CommandType) {
            case ctBegin: BeginPath(); break;
            case ctMove: MoveTo(first.X, first.Y); break;
            case ctLine: AddLineToPath(first.X, first.Y); break;
            case ctBezier: AddBezierToPath(first.X, first.Y, second.X, second.Y, third.X, third.Y); break;
            case ctQBezier: AddQBezierToPath(first.X, first.Y, second.X, second.Y); break;
            case ctClose: ClosePath(); break;
            case ctStroke: StrokePath(); break;
            case ctFill: FillPath(); break;
            case ctStrokeAndFill: StrokeAndFillPath(); break;
        }
    }
}

}  // namespace quorio::pdf
