// A canvas that writes down what it is told, so that a test can hold a path to a line of text.

#pragma once

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "pdf/canvas/generic_canvas.h"

namespace quorio::testing {

/// Notes "B" for beginning, "M", "L", "C", "Q" with their points, "Z" for closing, "S", "F" and "SF" for painting and
/// "bitmap", separated by blanks.
class PathRecorder final : public pdf::TPDFGenericCanvas {
public:
    std::string Text;

    void BeginPath() override { Note("B", {}); }
    void MoveTo(double x, double y) override { Note("M", {x, y}); }
    void AddLineToPath(double x, double y) override { Note("L", {x, y}); }
    void AddBezierToPath(double x1, double y1, double x2, double y2, double x, double y) override {
        Note("C", {x1, y1, x2, y2, x, y});
    }
    void AddQBezierToPath(double x1, double y1, double x, double y) override { Note("Q", {x1, y1, x, y}); }
    void ClosePath() override { Note("Z", {}); }
    void StrokePath() override { Note("S", {}); }
    void FillPath() override { Note("F", {}); }
    void StrokeAndFillPath() override { Note("SF", {}); }
    void DrawBitmap(const platform::TBitmap&, const pdf::ImageCorners&) override { Note("bitmap", {}); }

private:
    void Note(const char* command, std::initializer_list<double> numbers) {
        Text.append(Text.empty() ? "" : " ").append(command);
        for (const double number : numbers) {
            std::array<char, 32> digits{};
            std::snprintf(digits.data(), digits.size(), " %g", number + 0.0);  // + 0.0 writes -0 as 0
            Text += digits.data();
        }
    }
};

}  // namespace quorio::testing
