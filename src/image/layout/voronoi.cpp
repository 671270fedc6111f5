// A squared distance is the sum of a vertical and a horizontal part, so the window is searched in two passes: first
// the nearest mark in each column, then the best of those along the row.

#include "image/layout/voronoi.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/fast_loop.h"
#include "image/core/bit_plane.h"
#include "image/core/whole_image.h"
#include "image/measure/components.h"

namespace quorio {
namespace {

constexpr int kFar = 255;

/// One sweep down or up the columns of a map that holds 0 at the marks.
void SpreadInColumns(TDIB& map, int step, int reach) {
    const int first = step > 0 ? 1 : map.Height() - 2;
    const int width = map.Width();
    for (int y = first; y >= 0 && y < map.Height(); y += step) {
        const uint8_t* before = map.Row(y - step);
        uint8_t* row = map.Row(y);
        for (int x = 0; x < width; ++x) row[x] = std::min<int>(row[x], before[x] < reach ? before[x] + 1 : kFar);
    }
}

QUORIO_FAST_LOOP void SpreadInRow(MutableByteSpan row, int reach, int* __restrict squares) {
    const auto width = static_cast<int>(row.size());
    std::fill_n(squares, width, kFar * kFar);
    for (int dx = -reach; dx <= reach; ++dx) {
        for (int x = std::max(0, -dx); x < std::min(width, width - dx); ++x) {
            squares[x] = std::min(squares[x], dx * dx + row[x + dx] * row[x + dx]);
        }
    }
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(std::rint(std::sqrt(squares[x])));
}

}  // namespace

TDIB Voronoi(const TDIB& image, int maxDist, int color) {
    TDIB map(image.Width(), image.Height(), pf8bit);
    CopyResolution(map, image);
    FillAll(map, kFar);
    if (maxDist < 0) return map;

    const BitPlane marks = color == kBlackValue ? BitPlane::Ink(image) : BitPlane::Matching(image, color);
    for (int y = 0; y < map.Height(); ++y) {
        marks.ForEachRun(y, [&](int left, int right) { std::fill(map.Row(y) + left, map.Row(y) + right + 1, 0); });
    }
    const int reach = std::min(maxDist, kFar);
    SpreadInColumns(map, 1, reach);
    SpreadInColumns(map, -1, reach);
    std::vector<int> squares(map.Width());
    for (int y = 0; y < map.Height(); ++y) SpreadInRow(map.RowBytes(y), reach, squares.data());
    return map;
}

}  // namespace quorio
