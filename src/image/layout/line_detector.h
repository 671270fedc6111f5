// Ruled lines as chains of long black runs.
//
// Each row is cut into runs, the runs of neighbouring rows are linked into lines, the pieces of a broken line are
// joined, and what is not long and thin is dropped; then the same for columns. Unlike the rectangles of
// image/layout/ruled_lines.h, such a line knows its own pixels, so it can be erased from under the text that touches
// it. The last column takes part in no horizontal line, and the last row in no vertical one.

#pragma once

#include <vector>

#include "image/core/axis.h"
#include "image/core/dib.h"

namespace quorio {

/// A run of a row or a column, with the small gaps that it bridges.
struct TSegment {
    int Position = 0;  ///< its row or column
    int TheStart = 0;
    int TheEnd = 0;
    int Bridged = 0;  ///< the sum of the steps from the end of one part to the start of the next

    int Length() const { return TheEnd - TheStart + 1; }
    TRect Rect(Axis axis) const { return SeenAlong(axis, {TheStart, Position, TheEnd, Position}); }

    bool operator==(const TSegment&) const = default;
};

struct TLine {
    Axis Orientation = Axis::Horizontal;
    std::vector<TSegment> Segments;
    TPoint Start;  ///< of the segment that begins first
    TPoint End;    ///< of the segment that ends last
    TRect BoundBox;
    int Length = 0;
    int AverageThickness = 0;

    double Ratio() const { return static_cast<double>(Length) / AverageThickness; }

    /// For each column of a horizontal line its top (X) and bottom (Y) row, or (-1, -1) in a gap; likewise for the rows
    /// of a vertical one.
    std::vector<TPoint> GetStartStopPoints() const;
};

using TLineList = std::vector<TLine>;

/// A limit of 0 is no limit.
struct LineDetectorSettings {
    int MinLen = 0;
    int MaxLen = 0;  ///< also of a single run
    int MinThickness = 0;
    int MaxThickness = 0;
    int MaxDisconnectivity = 0;  ///< the largest gap to bridge
    double MaxSkew = 0;          ///< in degrees; the steeper a line may be, the shorter the runs that count
    double MinRatio = 0;         ///< length over thickness
};

/// The lines along one axis, in an image of any depth.
TLineList DetectLines(const TDIB& image, Axis axis, const LineDetectorSettings& settings);

/// Paints the line's own pixels.
void FillSegments(TDIB& image, const TLine& line, int color);

/// The lines of both directions.
struct TLineDetector {
    LineDetectorSettings Settings;
    TLineList HorzLines;
    TLineList VertLines;

    void Execute(const TDIB& image);
    void Clear();

    const TLineList& Along(Axis axis) const { return axis == Axis::Horizontal ? HorzLines : VertLines; }
};

}  // namespace quorio
