/*
 * Records path operations as a flat list of commands and turns that list, on request, into a
 * platform path. The recording methods all go through AddCommand, which also drops the path made
 * earlier, so Outline cannot return one that lacks the newest command.
 */
#include "pdf/canvas/generic_shape.h"

namespace quorio::pdf {
namespace {

using enum TPDFGenericShapeCommandType;

// An empty list gives an empty path, not null.
std::shared_ptr<const platform::Path> TraceOutline(std::span<const TPDFGenericShapeCommand> commands) {
    // A line or curve before the first move would continue a figure already begun on the canvas,
    // which a path standing on its own cannot express.
    if (!commands.empty() && commands.front().CommandType != ctMove) return nullptr;
    auto path = std::make_shared<platform::Path>();
    for (const auto& [type, x1, y1, x2, y2, x3, y3] : commands) {
        switch (type) {
            case ctMove: path->MoveTo({x1, y1}); break;
            case ctLine: path->LineTo({x1, y1}); break;
            case ctBezier: path->CurveTo({x1, y1}, {x2, y2}, {x3, y3}); break;
            case ctQBezier: path->QuadraticTo({x1, y1}, {x2, y2}); break;
            case ctClose: path->Close(); break;
            // The begin and painting commands end up here, and what was traced so far is
            // discarded.
            default: return nullptr;
        }
    }
    return path;
}

}  // namespace

void TPDFGenericShape::MoveTo(double newX, double newY) {
    AddCommand({ctMove, newX, newY});
}

void TPDFGenericShape::AddLineToPath(double endX, double endY) {
    AddCommand({ctLine, endX, endY});
}

void TPDFGenericShape::AddBezierToPath(double ctAX, double ctAY, double ctBX, double ctBY, double endX, double endY) {
    AddCommand({ctBezier, ctAX, ctAY, ctBX, ctBY, endX, endY});
}

void TPDFGenericShape::AddQBezierToPath(double qX, double qY, double endX, double endY) {
    AddCommand({ctQBezier, qX, qY, endX, endY});
}

void TPDFGenericShape::ClosePath() {
    AddCommand({ctClose});
}

void TPDFGenericShape::StrokePath() {
    AddCommand({ctStroke});
}

void TPDFGenericShape::FillPath() {
    AddCommand({ctFill});
}

void TPDFGenericShape::StrokeAndFillPath() {
    AddCommand({ctStrokeAndFill});
}

const std::shared_ptr<const platform::Path>& TPDFGenericShape::Outline() const {
    // A null result is not remembered, so a shape that is no mere outline is traced again on each
    // call.
    if (!FOutline) FOutline = TraceOutline(FCommands);
    return FOutline;
}

void TPDFGenericShape::AddCommand(const TPDFGenericShapeCommand& command) {
    FCommands.push_back(command);
    // Only this reference is let go. A canvas that shares the old path keeps it unchanged, because
    // growing makes a new path instead of altering the old one.
    FOutline.reset();
}

}  // namespace quorio::pdf
