#include "image/core/reduction.h"

#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "image/core/bit_plane.h"
#include "image/core/bit_runs.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

constexpr int kMaxCellSide = 8;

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

    void Read(CellSpan rows) {
        std::fill(FColumnCounts.begin(), FColumnCounts.end(), 0);
        for (int y = rows.First; y < rows.First + rows.Count; ++y) {
            uint64_t* counts = FColumnCounts.data();
            for (const uint8_t byte : FPage.RowBytes(y)) *counts++ += kBitsAsBytes[byte];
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
                const int wholeCount = RoundedQuotient(count * whole, pixels);
                FLevels[pixels][count] = static_cast<uint8_t>(CeilDiv(wholeCount * levels, whole) - 1);
            }
        }
    }

    uint8_t Level(int pixels, int count) const { return FLevels[pixels][count]; }

private:
    static constexpr size_t kCounts = kMaxCellSide * kMaxCellSide + 1;
    std::array<std::array<uint8_t, kCounts>, kCounts> FLevels{};
};

template <int Bits>
void RateCells(const TDIB& page, const std::vector<CellSpan>& columns, const std::vector<CellSpan>& rows,
               const LevelTable& table, TDIB& gray) {
    BandCounter counter(page);
    int y = 0;
    for (const CellSpan band : rows) {
        counter.Read(band);
        const PixelRow<Bits> row{gray.Row(y++)};
        int x = 0;
        for (const CellSpan cell : columns) row.Set(x++, table.Level(cell.Count * band.Count, counter.Count(cell)));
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
    const std::vector<CellSpan> columns = CellSpans(page.Width(), zoom, side);
    const std::vector<CellSpan> rows = CellSpans(page.Height(), zoom, side);

    TDIB gray(static_cast<int>(columns.size()), static_cast<int>(rows.size()), levels <= 16 ? pf4bit : pf8bit);
    CopyResolution(gray, page);
    SetGrayRamp(gray, levels, page.Palette()[0].Red == 0);
    (gray.PixelFormat() == pf4bit ? RateCells<4> : RateCells<8>)(page, columns, rows, LevelTable(side, levels), gray);
    return gray;
}

TDIB GetScaledBlackDIB(const TDIB& page, int scaleFactor) {
    RequireFormat(page, pf1bit);
    TDIB small(CheckedDiv(page.Width(), scaleFactor), page.Height() / scaleFactor, pf1bit,
               page.XResolution() / scaleFactor, page.YResolution() / scaleFactor);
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
            smallInk.Fill(y, left / scaleFactor, std::min(right / scaleFactor, small.Width() - 1), true);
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
