#include "image/core/reduction.h"

#include <cstring>
#include <vector>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "image/core/bit_plane.h"
#include "image/core/bit_runs.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

constexpr int kMaxCellSide = 8;

/// The levels share the counts of a cell equally, and a count on a boundary belongs to the lower one.
constexpr uint8_t LevelOf(uint16_t count, uint16_t cellPixels, uint16_t levels) {
    return count == 0 ? 0 : static_cast<uint8_t>(static_cast<uint16_t>(count * levels - 1) / cellPixels);
}

/// The columns or rows of the page that one cell covers.
struct CellSpan {
    int First;
    int Count;
};

std::vector<CellSpan> CellSpans(int pageSize, double zoom, int side) {
    const double step = 100 / zoom;
    std::vector<CellSpan> spans(Round(pageSize / 100.0 * zoom));
    for (int i = 0; i < std::ssize(spans); ++i) {
        const int first = std::min(Round(i * step), pageSize - 1);
        spans[i] = {first, std::min(side, pageSize - first)};
    }
    return spans;
}

/// Counts the set pixels in the cells of one band of rows. Each column's count is a byte, so that eight columns are
/// added at once: first down the band, then across the cell.
class BandCounter {
public:
    explicit BandCounter(const TDIB& page) : FPage(page), FColumnCounts(page.UsedBytesPerLine() + 1) {}

    /// Only cells from column `left` on can be counted afterwards.
    void Read(CellSpan rows, int left) {
        const auto first = FColumnCounts.begin() + left / 8;
        std::fill(first, FColumnCounts.end(), 0);
        for (int y = rows.First; y < rows.First + rows.Count; ++y) {
            auto counts = first;
            for (const uint8_t byte : FPage.RowBytes(y).subspan(left / 8)) *counts++ += kBitsAsBytes[byte];
        }
    }

    int Count(CellSpan columns) const {
        uint64_t counts = 0;
        std::memcpy(&counts, reinterpret_cast<const uint8_t*>(FColumnCounts.data()) + columns.First, sizeof counts);
        const uint64_t runningSums = counts * 0x0101010101010101;
        return static_cast<uint8_t>(runningSums >> 8 * (columns.Count - 1));
    }

private:
    const TDIB& FPage;
    std::vector<uint64_t> FColumnCounts;
};

/// The grey level of a cell by its size and its count. A cell that the page's edge cuts is rated as if it were whole.
class LevelTable {
public:
    LevelTable(int side, int levels) {
        const int whole = side * side;
        for (int pixels = 1; pixels <= whole; ++pixels) {
            for (int count = 1; count <= pixels; ++count) {
                FLevels[pixels][count] = LevelOf(RoundedQuotient(count * whole, pixels), whole, levels);
            }
        }
    }

    uint8_t Level(int pixels, int count) const { return FLevels[pixels][count]; }

private:
    static constexpr size_t kCounts = kMaxCellSide * kMaxCellSide + 1;
    std::array<std::array<uint8_t, kCounts>, kCounts> FLevels{};
};

/// How the page is divided and rated.
struct CellGrid {
    double Zoom;
    int Side;
    int Levels;
    std::vector<CellSpan> Columns;
    std::vector<CellSpan> Rows;
};

/// Rates the cells of 2 x 2 or 4 x 4 pixels that fill `bytes` bytes of a band, in a loop that vectorises.
template <int Side>
QUORIO_FAST_LOOP void RateBytes(const uint8_t* top, ptrdiff_t rowStep, size_t bytes, uint16_t levels,
                                uint8_t* __restrict grays) {
    constexpr size_t kCellsPerByte = 8 / Side;
    for (size_t i = 0; i < bytes; ++i) {
        std::array<uint8_t, kCellsPerByte> counts{};
        for (int row = 0; row < Side; ++row) {
            uint8_t sums = top[row * rowStep + i];
            sums -= sums >> 1 & 0x55;
            if constexpr (Side == 4) sums = (sums & 0x33) + (sums >> 2 & 0x33);
            for (size_t cell = 0; cell < kCellsPerByte; ++cell) {
                counts[cell] += sums >> (8 - Side - Side * cell) & ((1 << Side) - 1);
            }
        }
        for (size_t cell = 0; cell < kCellsPerByte; ++cell) {
            grays[kCellsPerByte * i + cell] = LevelOf(counts[cell], Side * Side, levels);
        }
    }
}

/// At a half and a quarter of the size, no cell straddles two bytes. Returns the number of cells that this could rate.
int RateAlignedCells(const TDIB& page, const CellGrid& grid, CellSpan band, uint8_t* grays) {
    if ((grid.Zoom != 50 && grid.Zoom != 25) || band.Count != grid.Side) return 0;
    const int bytes = page.Width() / 8;
    (grid.Side == 2 ? RateBytes<2> : RateBytes<4>)(page.Row(band.First), page.RowStep(), bytes, grid.Levels, grays);
    return bytes * (8 / grid.Side);
}

template <int Bits>
void RateCells(const TDIB& page, const CellGrid& grid, TDIB& gray) {
    const LevelTable table(grid.Side, grid.Levels);
    BandCounter counter(page);
    int y = 0;
    for (const CellSpan band : grid.Rows) {
        const PixelRow<Bits> row{gray.Row(y++)};
        int x = Bits == 8 ? RateAlignedCells(page, grid, band, row.Data) : 0;
        const std::span<const CellSpan> rest = std::span(grid.Columns).subspan(x);
        if (rest.empty()) continue;
        counter.Read(band, rest.front().First);
        for (const CellSpan cell : rest) row.Set(x++, table.Level(cell.Count * band.Count, counter.Count(cell)));
    }
}

void SetGrayRamp(TDIB& gray, int levels, bool blackFirst) {
    const int step = 256 / (levels - 1);
    for (int i = 0; i < levels; ++i) gray.Palette()[i] = Gray(ClampToByte(blackFirst ? step * i : 255 - step * i));
}

}  // namespace

TDIB GetScaleToGrayDIB(const TDIB& page, double zoom, int grayLevels) {
    RequireFormat(page, pf1bit);
    zoom = std::clamp(zoom, 1.0, 100.0);
    const int levels = std::clamp(grayLevels, 4, 256);
    const int side = std::min(Trunc(100 / zoom + 0.5), kMaxCellSide);
    const CellGrid grid{zoom, side, levels, CellSpans(page.Width(), zoom, side), CellSpans(page.Height(), zoom, side)};

    TDIB gray(Narrow<int>(grid.Columns.size()), Narrow<int>(grid.Rows.size()), levels <= 16 ? pf4bit : pf8bit);
    CopyResolution(gray, page);
    SetGrayRamp(gray, levels, page.Palette()[0].Red == 0);
    (gray.PixelFormat() == pf4bit ? RateCells<4> : RateCells<8>)(page, grid, gray);
    return gray;
}

TDIB GetScaledBlackDIB(const TDIB& page, int scaleFactor) {
    RequireFormat(page, pf1bit);
    if (scaleFactor < 1) throw ERangeError("The scale factor must be at least 1");
    TDIB small(page.Width() / scaleFactor, page.Height() / scaleFactor, pf1bit, page.XResolution() / scaleFactor,
               page.YResolution() / scaleFactor);
    BlankAll(small);
    if (small.IsEmpty()) return small;

    BitPlane ink = BitPlane::Matching(page, 1 - page.GetWhiteValue());
    BitPlane smallInk(small.Width(), small.Height());
    for (int y = 0; y < small.Height(); ++y) {
        const int top = y * scaleFactor;
        const std::span<BitPlane::Word> band = ink.Row(top);
        for (int row = top + 1; row < top + scaleFactor; ++row) {
            std::transform(band.begin(), band.end(), ink.Row(row).begin(), band.begin(), std::bit_or());
        }
        ink.ForEachRun(top, [&](int left, int right) {
            smallInk.Fill(y, left / scaleFactor, std::min(right / scaleFactor, small.Width() - 1), /*set=*/true);
        });
    }
    smallInk.StoreInto(small, small.GetBlackValue());
    return small;
}

TDIB GetQuarterResolutionBlackDIB(const TDIB& page) {
    return GetScaledBlackDIB(page, 2);
}

TDIB GetSmallBlackDIB(const TDIB& page) {
    TDIB small = GetScaledBlackDIB(page, 8);
    CopyResolution(small, page);
    return small;
}

}  // namespace quorio
