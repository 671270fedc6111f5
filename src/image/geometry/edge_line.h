// A straight edge that was found in a photograph, with the number of votes that it got.

#pragma once

#include <vector>

#include "image/core/dib.h"

namespace quorio {

enum class TLineOrient {
    lHorz,  ///< y = b
    lVert,  ///< x = b
    lObl,   ///< y = a x + b
};
using enum TLineOrient;

struct TEdgeLine {
    double a = 0;
    double b = 0;
    int Count = 0;
    TLineOrient Orient = lHorz;

    void Assign(const TEdgeLine& source) { *this = source; }

    /// False, with the point untouched, for lines that are parallel or meet beyond the range of a coordinate.
    bool Intersect(const TEdgeLine& other, TPoint& point) const;
    bool IntersectTopRow(const TDIB& image, TPoint& point) const;
    bool IntersectBottomRow(const TDIB& image, TPoint& point) const;
};

/// In whole degrees from -90 to 90. A slope that is not a number throws `EInvalidOp`.
double EdgeLineAngle(const TEdgeLine& first, const TEdgeLine& second);

using EdgeLines = std::vector<TEdgeLine>;

inline void ClearEdgeLines(EdgeLines& lines) {
    lines.clear();
}
inline void AddEdgeLine(EdgeLines& lines, TLineOrient orient, int count, double a, double b) {
    lines.push_back({a, b, count, orient});
}

/// The lines keep their order. Of equally weak ones, the earlier go first.
void KeepStrongestEdgeLines(EdgeLines& lines, int count);

}  // namespace quorio
