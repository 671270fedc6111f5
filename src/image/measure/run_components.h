// Connected components as horizontal runs, for callers that need each component's box, weight or pixels but not its
// points in their order. The work grows with the number of runs, not of pixels.

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/rect.h"
#include "image/core/bit_plane.h"

namespace quorio {

enum class TConnectionType {
    ctStrong,  ///< the four neighbours that share a side
    ctFull,    ///< all eight
};
using enum TConnectionType;

struct PixelRun {
    int Y;
    int Left;
    int Right;
};

struct RunComponent {
    TPoint Seed;  ///< the first of its pixels that the scan met
    TRect Rect;
    int64_t Pixels = 0;
    std::vector<PixelRun> Runs;
};

using ComponentVisitor = std::function<void(const RunComponent&)>;

/// Visits the components of the set bits in the order of their first pixels, row by row. For column by column, pass the
/// transposed plane. The component handed to `visit` is borrowed until it returns: the next one is made in its place.
void ForEachComponent(BitPlane plane, TConnectionType connection, const ComponentVisitor& visit);

/// Likewise, scanning only an area of the plane, which must lie inside it. A component is followed beyond it.
void ForEachComponent(BitPlane plane, const TRect& area, TConnectionType connection, const ComponentVisitor& visit);

}  // namespace quorio
