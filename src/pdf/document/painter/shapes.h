// Lines, rectangles, ellipses and arcs, in the painter's colours and line style. Angles are degrees. Every curve is
// made of cubic Bézier segments of at most a quarter turn, which stray from a true circle by 0.03% of its radius.
//
// Each shape is painted and notifies at once. `Arc` and `EllipticArc` are built as the painter's path, and so take the
// place of one that is under construction; the other shapes are written straight into the buffer, and leave that path
// alone.

#pragma once

#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

void DrawLine(TPDFPainter& painter, PagePoint start, PagePoint end);

void Rectangle(TPDFPainter& painter, const PageBox& box, Paint paint);
void RoundedRectangle(TPDFPainter& painter, const PageBox& box, double radius, Paint paint);
/// The corners are quarter ellipses, no larger than half the box.
void RoundedRect(TPDFPainter& painter, const PageBox& box, double xRadius, double yRadius, Paint paint);

/// A box that is turned counter-clockwise about its lower left corner.
struct RotatedBox {
    double Left = 0;
    double Bottom = 0;
    double Width = 0;
    double Height = 0;
    double Angle = 0;
};

void RotatedRectangle(TPDFPainter& painter, const RotatedBox& box, Paint paint);
void RoundedRotatedRectangle(TPDFPainter& painter, const RotatedBox& box, double radius, Paint paint);

void Circle(TPDFPainter& painter, PagePoint center, double radius, Paint paint);
void Ellipse(TPDFPainter& painter, PagePoint center, double width, double height, Paint paint);

/// Whether the ends of an arc are joined: not at all, with each other, or through the centre.
enum class ArcClosure { Open, Chord, Pie };

struct ArcSpan {
    double StartAngle = 0;
    double EndAngle = 0;
    ArcClosure Closure = ArcClosure::Open;
};

/// The angles count clockwise from the top; equal ones sweep nothing.
void Arc(TPDFPainter& painter, PagePoint center, double radius, const ArcSpan& span, Paint paint);
/// The angles count counter-clockwise from the right; equal ones give the whole ellipse.
void EllipticArc(TPDFPainter& painter, PagePoint center, double width, double height, const ArcSpan& span, Paint paint);
/// Extends the painter's path from its current point around the centre; clockwise for a positive angle. Paints nothing,
/// and does not notify.
void AddArcToPath(TPDFPainter& painter, PagePoint center, double totalAngle);

}  // namespace quorio::pdf
