// A recorded path. A glyph rasteriser builds one for each glyph, in glyph space, and replays it with
// `TPDFGenericCanvas::DrawShape` wherever the glyph occurs.
//
// Keep a glyph's shape for as long as its font lives: the drawing canvas recognises a shape that it has filled before,
// and then paints the pixels that it remembers instead of rasterising the outline again. Nothing here throws.

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/path.h"

namespace quorio::pdf {

enum class TPDFGenericShapeCommandType : uint8_t {
    ctBegin,
    ctMove,
    ctLine,
    ctBezier,
    ctQBezier,
    ctClose,
    ctStroke,
    ctFill,
    ctStrokeAndFill,
};

/// The points come in the order of the recording operation's arguments; those not used are 0.
struct TPDFGenericShapeCommand {
    TPDFGenericShapeCommandType CommandType = TPDFGenericShapeCommandType::ctBegin;
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    double X3 = 0;
    double Y3 = 0;
};

class TPDFGenericShape {
public:
    void MoveTo(double newX, double newY);
    void AddLineToPath(double endX, double endY);
    void AddBezierToPath(double ctAX, double ctAY, double ctBX, double ctBY, double endX, double endY);
    void AddQBezierToPath(double qX, double qY, double endX, double endY);
    void ClosePath();
    void StrokePath();
    void FillPath();
    void StrokeAndFillPath();

    /// Valid until the shape grows.
    std::span<const TPDFGenericShapeCommand> Commands() const { return FCommands; }

    /// The shape as a path, made on first asking and kept until the shape grows; a canvas that keeps it shares it. Null
    /// for a shape that is more than an outline: one that paints, or that continues a figure which it did not start.
    const std::shared_ptr<const platform::Path>& Outline() const;

private:
    void AddCommand(const TPDFGenericShapeCommand& command);

    std::vector<TPDFGenericShapeCommand> FCommands;
    mutable std::shared_ptr<const platform::Path> FOutline;
};

}  // namespace quorio::pdf
