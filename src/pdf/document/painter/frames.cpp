/*
 * Writes "cm" operators that move, turn or scale the axes, and wraps drawings in such changes.
 * Frames are left either through the inverse matrices or by restoring the saved state, and
 * DrawAndLeave sees to it that this happens when the drawing fails too.
 */
#include "pdf/document/painter/frames.h"

#include <cmath>
#include <utility>

#include "base/scope_exit.h"
#include "base/units.h"
#include "pdf/document/painter/graphics_state.h"

namespace quorio::pdf {
namespace {

/// For factors whose rounding error grows with the coordinates that they multiply.
constexpr int kFineDecimals = 8;

void WithFineDecimals(TPDFPainter& painter, const Drawing& draw) {
    const int decimals = std::exchange(painter.PDFPrecNum, kFineDecimals);
    const ScopeExit restore([&] { painter.PDFPrecNum = decimals; });
    draw();
}

/// Runs `leave` after `draw` even when that fails. No destructor could, since writing may fail as well.
void DrawAndLeave(const Drawing& draw, const Drawing& leave) {
    try {
        draw();
    } catch (...) {
        leave();
        throw;
    }
    // Stands outside the try block, so that a failure in `leave` does not run it a second time.
    leave();
}

std::string RotationOperands(const TPDFPainter& painter, PagePoint origin, double angle) {
    const double cosine = std::cos(DegToRad(angle));
    const double sine = std::sin(DegToRad(angle));
    // The operands must end with a separator, since AddRotation appends "cm" directly.
    return painter.FormatOperator({cosine, sine, -sine, cosine}, " ") +
           painter.FormatOperator({origin.X, origin.Y}, "");
}

}  // namespace

void Scale(TPDFPainter& painter, double scale) {
    AddScaling(painter, scale, scale);
    painter.Changed();
}

void Rotate(TPDFPainter& painter, double xOffset, double yOffset, double angle) {
    painter.Add(RotationOperands(painter, {xOffset, yOffset}, angle));
    painter.Add("cm");
}

void AddMatrix(TPDFPainter& painter, const PageMatrix& matrix) {
    for (const double operand : matrix) painter.AddNumber(operand);
    painter.Add("cm");
}

void AddRotation(TPDFPainter& painter, PagePoint origin, double angle) {
    painter.Add(RotationOperands(painter, origin, angle) + "cm");
}

void AddScaling(TPDFPainter& painter, double xScale, double yScale, PagePoint origin) {
    AddMatrix(painter, {xScale, 0, 0, yScale, origin.X, origin.Y});
}

void AddUnitScaling(TPDFPainter& painter, double width, double height) {
    // A width of 300 gives 0.00333333, which maps 300 to 0.999999; at two decimals the factor
    // would be 0.
    WithFineDecimals(painter, [&] { AddScaling(painter, 1 / width, 1 / height); });
}

void DrawInRotatedFrame(TPDFPainter& painter, PagePoint origin, double angle, const Drawing& draw) {
    WithFineDecimals(painter, [&] {
        AddRotation(painter, origin, angle);
        DrawAndLeave(draw, [&] {
            // Each "cm" acts within the axes left by the one before, so the turn is undone first
            // and the move last. The other order would shift the origin along turned axes.
            AddRotation(painter, {}, -angle);
            AddScaling(painter, 1, 1, {-origin.X, -origin.Y});
        });
    });
    painter.Changed();
}

void DrawThroughMatrix(TPDFPainter& painter, const PageMatrix& matrix, const Drawing& draw) {
    // Must precede the matrix, so that restoring the state undoes it.
    painter.Add("q");
    AddMatrix(painter, matrix);
    DrawAndLeave(draw, [&] { LoadState(painter); });
}

void DrawBoxThroughMatrix(TPDFPainter& painter, double width, double height, const PageMatrix& matrix,
                          const Drawing& draw) {
    // Checked before anything is written, as AddUnitScaling divides by both sides.
    if (width == 0 || height == 0) return;
    DrawThroughMatrix(painter, matrix, [&] {
        // Comes after the matrix but acts on coordinates before it: in a box of 50 by 50, the
        // corner (50, 50) first becomes (1, 1), and the matrix then places that.
        AddUnitScaling(painter, width, height);
        draw();
    });
}

}  // namespace quorio::pdf
