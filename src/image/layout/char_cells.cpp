#include "image/layout/char_cells.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/drawing.h"
#include "image/core/rect_relations.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "image/filters/morphology.h"
#include "image/geometry/borders.h"
#include "image/measure/components.h"
#include "image/tone/profile_tools.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

/// Into how many cells a row of boxes divides.
class CellCounter {
public:
    CellCounter(const TDIB& image, const TRect& figure) : FFigure(figure) {
        constexpr double kPeakShare = 0.8;
        // More than the smoothing reaches to either side.
        constexpr size_t kPaperColumns = 8;
        const std::vector<int> ink = CreateYHistBlack(image, figure, /*thresholded=*/true);
        // The figure lies on paper. Smoothed with the paper beside it, its outer lines are no darker than its inner
        // lines of the same width, which must reach the same share of the darkest.
        FInk.assign(ink.size() + 2 * kPaperColumns, 0);
        std::copy(ink.begin(), ink.end(), FInk.begin() + kPaperColumns);
        SmoothHistGaussian(FInk);
        FInk.erase(FInk.begin(), FInk.begin() + kPaperColumns);
        FInk.resize(ink.size());
        FPeak = Round(FindHistMaxValue(FInk) * kPeakShare);

        // A boundary is looked for in the middle of a line, which is where the edges of a line seen by the smoothing
        // are lowest. The cells are spaced between the middles of the outer lines, as boxes drawn as one grid are.
        const int darkColumn = Round(FindHistMaxValue(ink) * kPeakShare);
        const auto lineWidth = [&](auto begin, auto end) {
            const auto paler = std::find_if(begin, end, [&](int count) { return count < darkColumn; });
            return std::max<int>(static_cast<int>(std::distance(begin, paler)), 1);
        };
        FFirstMiddle = (lineWidth(ink.begin(), ink.end()) - 1) / 2.0;
        FLastMiddle = static_cast<double>(ink.size() - 1) - (lineWidth(ink.rbegin(), ink.rend()) - 1) / 2.0;
    }

    int Count(int minCellWidth) const {
        // The share that `HasCellBoundaries` asks for cannot be met by so few.
        constexpr int kFewCells = 5;

        int cells = 1;
        for (;; ++cells) {
            if (IsUpright(cells) && HasCellBoundaries(cells)) return cells;
            if (CellWidth(cells + 1) < std::max(minCellWidth, 1)) break;
        }
        for (int few = std::min(cells, kFewCells); few >= 2; --few) {
            if (IsUpright(few) && PeakingBoundaries(few) == few - 1) return few;
        }
        return cells;
    }

private:
    int CellWidth(int cells) const { return InclusiveWidth(FFigure) / cells; }

    bool IsUpright(int cells) const {
        return !IsHorizontalRect(cells == 1 ? FFigure : TRect{0, FFigure.Top, CellWidth(cells), FFigure.Bottom});
    }

    int PeakingBoundaries(int cells) const {
        int peaks = 0;
        for (int i = 1; i < cells; ++i) {
            const double boundary = FFirstMiddle + (FLastMiddle - FFirstMiddle) * i / cells;
            peaks += FInk[static_cast<size_t>(Round(boundary))] >= FPeak;
        }
        return peaks;
    }

    bool HasCellBoundaries(int cells) const {
        constexpr double kPeakingShare = 0.9;
        return cells == 1 || PeakingBoundaries(cells) > Round((cells - 1) * kPeakingShare);
    }

    TRect FFigure;
    std::vector<int> FInk;  ///< smoothed
    int FPeak = 0;
    double FFirstMiddle = 0;  ///< of the outer lines, in columns of the figure
    double FLastMiddle = 0;
};

std::vector<TRect> EqualCells(const TRect& figure, int count) {
    const double width = static_cast<double>(InclusiveWidth(figure)) / count;
    std::vector<TRect> cells;
    cells.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        cells.push_back(
            {figure.Left + Round(i * width), figure.Top, figure.Left + Round((i + 1) * width) - 1, figure.Bottom});
    }
    return cells;
}

/// What a border search found in a part of the image, as the image sees it; in a direction in which it is all border,
/// the whole part.
TRect Placed(TRect inside, const TRect& part) {
    inside = OffsetRect(inside, part.Left, part.Top);
    if (inside.Right < inside.Left) inside = {part.Left, inside.Top, part.Right, inside.Bottom};
    if (inside.Bottom < inside.Top) inside = {inside.Left, part.Top, inside.Right, part.Bottom};
    return inside;
}

struct Border {
    TRect Outer;
    TRect Inner;

    int Thickness(Side side) const { return std::abs(EdgeOf(Inner, side) - EdgeOf(Outer, side)); }
};

Border MeasureBorder(const TDIB& image, const TRect& cell, int marginHoles, int borderHoles) {
    constexpr double kForeignPercent = 10;
    const TRect outer = Placed(FindWhiteBorder(GetSubImage(image, cell), kForeignPercent, marginHoles), cell);
    return {outer, Placed(FindBlackBorder(GetSubImage(image, outer), kForeignPercent, borderHoles), outer)};
}

std::vector<TRect> FindInsides(const TDIB& image, const std::vector<TRect>& cells) {
    constexpr double kMaxOfAverage = 1.2;
    const int holes = Round(image.XResolution() / kMillimetresPerInch / 4);

    std::array<double, kSides.size()> thicknessSums{};
    for (const TRect& cell : cells) {
        const Border border = MeasureBorder(image, cell, 0, holes);
        for (const Side side : kSides) thicknessSums[static_cast<size_t>(side)] += border.Thickness(side);
    }

    std::vector<TRect> insides;
    for (const TRect& cell : cells) {
        const Border border = MeasureBorder(image, cell, holes, holes);
        insides.push_back(RectOfSides([&](Side side) {
            const double average = thicknessSums[static_cast<size_t>(side)] / static_cast<double>(cells.size());
            const int thickness = std::min(border.Thickness(side), Round(average * kMaxOfAverage));
            return EdgeOf(border.Outer, side) + Inward(side) * thickness;
        }));
    }
    return insides;
}

/// The outermost pixels of the inside go too.
void BlankAround(TDIB& image, const TRect& cell, const TRect& inside) {
    const int white = image.GetWhiteValue();
    FillRect(image, {cell.Left, cell.Top, cell.Right, inside.Top}, white);
    FillRect(image, {cell.Left, inside.Bottom, cell.Right, cell.Bottom}, white);
    FillRect(image, {cell.Left, cell.Top, inside.Left, cell.Bottom}, white);
    FillRect(image, {inside.Right, cell.Top, cell.Right, cell.Bottom}, white);
}

}  // namespace

void RemoveDistCharRects(TDIB& image, int minCellWidth, int minHeight, bool lowQuality, TBlobList* cells) {
    TDIB measured = Duplicate(image);
    if (lowQuality) Thick(measured, 1);
    TBlobList figures;
    SegmentBlob(measured, ctFull, 0, 0, 0, figures);
    figures.MergeOverlapped(0);

    for (const TBlobItem& figure : figures) {
        if (InclusiveHeight(figure.Rect) <= minHeight) continue;
        const std::vector<TRect> row = EqualCells(figure.Rect, CellCounter(measured, figure.Rect).Count(minCellWidth));
        const std::vector<TRect> insides = FindInsides(measured, row);
        for (size_t i = 0; i < row.size(); ++i) {
            BlankAround(image, row[i], insides[i]);
            if (cells != nullptr) cells->AddRect(insides[i]);
        }
    }
}

}  // namespace quorio
