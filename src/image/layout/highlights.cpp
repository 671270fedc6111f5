/*
 * Picks out areas by colour or by blackness. The colour operations share one test per pixel, which
 * either repaints the pixel directly or builds a mask whose components become the areas. The
 * search for white text on black first works on a coarse grid, where the letters do not break up
 * the dark field, and goes back to the pixels only for the exact edges.
 */
#include "image/layout/highlights.h"

#include <algorithm>
#include <cstdlib>

#include "base/numbers.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/geometry/borders.h"
#include "image/layout/plane_where.h"
#include "image/measure/components.h"
#include "image/measure/resolution.h"

namespace quorio {
namespace {

/// For a 24-bit pixel value.
bool IsNear(int value, RGBQUAD color, int tolerance) {
    // Red is the lowest byte and blue the highest, the same order in which ChangeColorInRects
    // packs its replacement.
    const RGBQUAD pixel = Rgb(value, value >> 8, value >> 16);
    return std::abs(pixel.Red - color.Red) <= tolerance && std::abs(pixel.Green - color.Green) <= tolerance &&
           std::abs(pixel.Blue - color.Blue) <= tolerance;
}

int CellSize(const TDIB& page, Axis axis) {
    constexpr int kCellsPerInch = 10;
    // At 200 dots per inch a cell is 20 pixels. The minimum of 1 protects the divisions by the
    // cell size.
    return std::max(UsableResolution(page, axis) / kCellsPerInch, 1);
}

BitPlane FindDarkCells(const TDIB& page, TPoint cell) {
    const BitPlane ink = BitPlane::Ink(page);
    // A cell of 20 by 20 has a limit of 133 and is dark from 134 black pixels on.
    const int64_t limit = int64_t{cell.X} * cell.Y / 3;
    // The divisions round down, so a strip narrower than a cell at the right or bottom edge is not
    // looked at.
    BitPlane grid(page.Width() / cell.X, page.Height() / cell.Y);
    for (int row = 0; row < grid.Height(); ++row) {
        for (int column = 0; column < grid.Width(); ++column) {
            int64_t black = 0;
            for (int y = row * cell.Y; y < (row + 1) * cell.Y; ++y) {
                black += ink.Count(y, column * cell.X, (column + 1) * cell.X - 1);
            }
            if (black > limit) grid.Set(column, row);
        }
    }
    return grid;
}

/// The run of dark cells that begins here, and the rows below in which most of those columns are dark too.
TRect GrowBlock(const BitPlane& grid, int column, int row) {
    constexpr double kDarkShare = 0.75;
    // The first row fixes the width for the whole block. The cell at `column` must be dark, or the
    // run would be empty. A run of 8 columns then needs 6 dark ones in each further row.
    TRect block{column, row, grid.NextClear(row, column) - 1, row};
    const int needed = Round(InclusiveWidth(block) * kDarkShare);
    while (block.Bottom + 1 < grid.Height() && grid.Count(block.Bottom + 1, block.Left, block.Right) >= needed) {
        ++block.Bottom;
    }
    return block;
}

/// The dark field's own edges, which lie within a cell of the block's.
TRect ExactEdges(const TDIB& page, const TRect& block, TPoint cell) {
    constexpr double kFieldBlackPercent = 50;
    // Takes in one more cell on each side, because the field may begin in a cell that was not dark
    // enough. Columns 3 to 5 of 20 pixels give 40 to 140, clipped to the page.
    const TRect around = ClipToImage(page, {(block.Left - 1) * cell.X, (block.Top - 1) * cell.Y,
                                            (block.Right + 2) * cell.X, (block.Bottom + 2) * cell.Y});
    // The border is found in the cut-out's own coordinates and has to be moved back to those of
    // the page.
    return OffsetRect(FindWhiteBorder(GetSubImage(page, around), kFieldBlackPercent, 0), around.Left, around.Top);
}

}  // namespace

void ChangeColorInRects(TDIB& image, const TRect& rect, RGBQUAD startColor, int tolerance, RGBQUAD endColor) {
    RequireFormat(image, pf24bit);
    const TRect area = ClipToImage(image, rect);
    const int replacement = endColor.Red | endColor.Green << 8 | endColor.Blue << 16;
    const auto pixels = PixelsOf<24>(image);
    for (int y = area.Top; y <= area.Bottom; ++y) {
        for (int x = area.Left; x <= area.Right; ++x) {
            if (IsNear(pixels.Get(x, y), startColor, tolerance)) pixels.Set(x, y, replacement);
        }
    }
}

void FindHighLightedRects(const TDIB& image, RGBQUAD color, int tolerance, TBlobList& areas) {
    RequireFormat(image, pf24bit);
    TDIB mask(image.Width(), image.Height(), pf1bit);
    // The component search runs on a 1-bit image, so the near pixels are stored as black in a mask
    // of the same size.
    PlaneWhere(image, [&](int value) { return IsNear(value, color, tolerance); }).StoreInto(mask, mask.GetBlackValue());
    SegmentBlobStrongConnected(mask, 1, 1, 1, areas);
    areas.MergeOverlapped(0);
}

void FindInvertedTextRects(const TDIB& page, int minWidth, int minHeight, TBlobList& blocks) {
    RequireFormat(page, pf1bit);
    const TPoint cell{CellSize(page, Axis::Horizontal), CellSize(page, Axis::Vertical)};
    BitPlane grid = FindDarkCells(page, cell);
    for (int row = 0; row < grid.Height(); ++row) {
        for (int column = 0; column < grid.Width(); ++column) {
            if (!grid.Get(column, row)) continue;
            const TRect block = GrowBlock(grid, column, row);
            const TRect field = ExactEdges(page, block, cell);
            // The minimum of at least 1 keeps an empty field out even when the caller asks for 0.
            // A refused block keeps its cells, so the scan may still start a block from its next
            // cell.
            if (InclusiveWidth(field) < std::max(minWidth, 1) || InclusiveHeight(field) < std::max(minHeight, 1)) {
                continue;
            }
            // Clears the block's cells so that the scan, which goes on through the same rows, does
            // not report parts of it again.
            for (int y = block.Top; y <= block.Bottom; ++y) grid.Fill(y, block.Left, block.Right, /*set=*/false);
            blocks.AddRect(field);
        }
    }
}

}  // namespace quorio
