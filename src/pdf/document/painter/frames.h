// Changes of the coordinate system, for good or for the length of one drawing. Angles are degrees, counter-clockwise.
//
// A function that takes a `Drawing` runs it once, and passes on what it throws after leaving the frame all the same.

#pragma once

#include <array>
#include <functional>

#include "pdf/document/painter/painter.h"

namespace quorio::pdf {

/// The operands of "cm": eM11, eM12, eM21, eM22, eDx, eDy.
using PageMatrix = std::array<double, 6>;
using Drawing = std::function<void()>;

void Scale(TPDFPainter& painter, double scale);
/// Moves the origin to the offset and turns about it. Unlike `Scale`, it does not notify.
void Rotate(TPDFPainter& painter, double xOffset, double yOffset, double angle);

// The lines that placements are made of. None of them notifies.

void AddMatrix(TPDFPainter& painter, const PageMatrix& matrix);
void AddRotation(TPDFPainter& painter, PagePoint origin, double angle);
void AddScaling(TPDFPainter& painter, double xScale, double yScale, PagePoint origin = {});
/// Lays a box of that size on the unit square. Neither side may be 0.
void AddUnitScaling(TPDFPainter& painter, double width, double height);

/// Draws with the origin moved and the axes turned, and every number written at eight decimals meanwhile. The frame is
/// left through its inverse rather than "Q", also when the drawing fails, so the state lines that were written inside
/// stay in force.
void DrawInRotatedFrame(TPDFPainter& painter, PagePoint origin, double angle, const Drawing& draw);
/// Draws through the matrix, between "q" and "Q", after which every state line is pending again.
void DrawThroughMatrix(TPDFPainter& painter, const PageMatrix& matrix, const Drawing& draw);
/// The same for a drawing in a box of that size at the origin, which is first laid on the unit square. A box
/// without area draws nothing.
void DrawBoxThroughMatrix(TPDFPainter& painter, double width, double height, const PageMatrix& matrix,
                          const Drawing& draw);

}  // namespace quorio::pdf
