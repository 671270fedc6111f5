/*
 * Lays grids of boxes over the image, keeps the one with the whitest inner edges and the blackest
 * surroundings, and copies what its boxes hold onto a blank page. `BestLayout` runs the search in
 * both directions and takes the scoring from its caller. `FindRows` goes first, because
 * `FindColumns` counts pixels only within the rows of boxes found. Both read the same two bit
 * planes, made once from the input. Each content is cleaned of border leftovers in a copy of its
 * own before it is merged into the result.
 */
#include "image/layout/box_grid.h"

#include <algorithm>
#include <vector>

#include "base/numbers.h"
#include "image/core/bit_plane.h"
#include "image/core/drawing.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "image/filters/merge.h"
#include "image/geometry/side.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

/// The first and last inner row, or column, of a box.
struct Extent {
    int First;
    int Last;
};

// One guess, in pixels, with fractions allowed for size and gap. With size 10, gap 3 and offset 1,
// the boxes cover 1 to 10, 14 to 23 and so on.
struct Hypothesis {
    double Size;
    double Gap;
    int Offset;

    double FirstOf(int box) const { return (Size + Gap) * box + Offset; }
    double LastOf(int box) const { return Size + (Size + Gap) * box + Offset - 1; }
};

/// The extents of the first hypothesis with the best score; none when nothing scores.
/// `score(hypothesis, extents)` also works out the extents.
template <class Score>
std::vector<Extent> BestLayout(const BoxSeries& series, int room, int steps, Score score) {
    // Sizes and gaps are counted in whole steps and divided only on use, so no rounding error
    // builds up. With 4 steps per pixel, size 10 is step 40 and the next size is 10.25.
    const auto stepsOf = [&](int pixels) { return int64_t{CheckedMul(pixels, steps)}; };
    const auto pixelsOf = [&](int64_t step) { return static_cast<double>(step) / steps; };
    if (series.Count > room) return {};

    std::vector<Extent> extents(series.Count);
    std::vector<Extent> best;
    int64_t bestScore = 0;
    for (int64_t size = stepsOf(series.MinSize); size <= stepsOf(series.MaxSize); ++size) {
        for (int64_t gap = stepsOf(series.MinGap); gap <= stepsOf(series.MaxGap); ++gap) {
            const double length = (pixelsOf(size) + pixelsOf(gap)) * series.Count;
            // The length includes a gap after the last box. A wider gap only makes it longer, so
            // the remaining gaps are skipped.
            if (length >= room) break;
            // Offset 0 is left out to keep a line before the first box for its border. In a room
            // of 100, a length of 26 allows the offsets 1 to 73.
            for (int offset = 1; offset < room - Round64(length); ++offset) {
                const int64_t fit = score(Hypothesis{pixelsOf(size), pixelsOf(gap), offset}, extents);
                // A tie keeps the earlier guess, and a score of 0 is never taken, so `best` stays
                // empty when nothing fits.
                if (fit <= bestScore) continue;
                bestScore = fit;
                best = extents;
            }
        }
    }
    return best;
}

struct TwoTones {
    BitPlane Black;
    BitPlane White;
};

/// For each row, and each window of columns, how many set bits it holds.
class WindowCounts {
public:
    WindowCounts(const BitPlane& plane, int window)
        : FRows(plane.Height()), FWindows(plane.Width() - window), FCounts(FRows * FWindows) {
        for (int y = 0; y < plane.Height(); ++y) {
            int count = plane.Count(y, 0, window - 1);
            // The count slides along by adding the column that enters and taking off the one that
            // leaves. A width of 100 and a window of 30 give 70 windows, starting at 0 to 69.
            for (int x = 0; x + window < plane.Width(); ++x) {
                FCounts[y * FWindows + x] = count;
                count += int{plane.Get(x + window, y)} - int{plane.Get(x, y)};
            }
        }
    }

    /// A row outside the image adds nothing.
    void AddRow(int y, std::vector<int>& sums) const {
        if (y < 0 || static_cast<size_t>(y) >= FRows) return;
        const int* counts = FCounts.data() + y * FWindows;
        for (size_t x = 0; x < FWindows; ++x) sums[x] += counts[x];
    }

private:
    size_t FRows;
    size_t FWindows;
    PageVector<int> FCounts;
};

/// The rows are judged in whichever window of the grid's least width suits them best.
std::vector<Extent> FindRows(const TwoTones& tones, const BoxSeries& columns, const BoxSeries& rows, int steps) {
    const int window = CheckedMul(columns.Count, CheckedAdd(columns.MinSize, columns.MinGap));
    // At least one window must be left, since the scoring below takes the maximum of `fits`
    // without checking for none.
    if (window < 1 || window >= tones.Black.Width()) return {};
    const WindowCounts black(tones.Black, window);
    const WindowCounts white(tones.White, window);

    std::vector<int> fits;
    return BestLayout(rows, tones.Black.Height(), steps, [&](const Hypothesis& guess, std::vector<Extent>& extents) {
        fits.assign(tones.Black.Width() - window, 0);
        for (int row = 0; row < rows.Count; ++row) {
            const Extent box = extents[row] = {Round(guess.FirstOf(row)), Round(guess.LastOf(row))};
            black.AddRow(box.First - 1, fits);
            white.AddRow(box.First, fits);
            white.AddRow(box.Last, fits);
            black.AddRow(box.Last + 1, fits);
        }
        return *std::max_element(fits.begin(), fits.end());
    });
}

/// For each column, its set bits within the rows of boxes.
class ColumnCounts {
public:
    ColumnCounts(const BitPlane& plane, const std::vector<Extent>& rows) : FCounts(plane.Width()) {
        for (const Extent& row : rows) {
            for (int y = std::max(row.First, 0); y <= std::min(row.Last, plane.Height() - 1); ++y) {
                for (int x = 0; x < plane.Width(); ++x) FCounts[x] += plane.Get(x, y);
            }
        }
    }

    int64_t At(int x) const { return x >= 0 && x < std::ssize(FCounts) ? FCounts[x] : 0; }

private:
    std::vector<int64_t> FCounts;
};

std::vector<Extent> FindColumns(const TwoTones& tones, const BoxSeries& columns, const std::vector<Extent>& rows,
                                int steps) {
    const ColumnCounts black(tones.Black, rows);
    const ColumnCounts white(tones.White, rows);
    const auto fitOf = [&](Extent box) {
        const int64_t inside = white.At(box.First) + white.At(box.Last);
        return box.First < 1 ? inside : inside + black.At(box.First - 1) + black.At(box.Last + 1);
    };

    return BestLayout(columns, tones.Black.Width(), steps, [&](const Hypothesis& guess, std::vector<Extent>& extents) {
        int64_t total = 0;
        int drift = 0;
        for (int column = 0; column < columns.Count; ++column) {
            // `shift` moves the whole box and `growth` just its last column. `drift` carries what
            // the earlier boxes of this guess have moved.
            const auto boxAt = [&, drift](int shift, int growth) {
                return Extent{Trunc(guess.FirstOf(column) + drift + shift),
                              Trunc(guess.LastOf(column) + drift + shift + growth)};
            };
            int64_t best = 0;
            int step = 0;
            extents[column] = boxAt(0, 0);
            for (const int shift : {-1, 0, 1}) {
                for (const int growth : {-1, 0, 1}) {
                    const Extent box = boxAt(shift, growth);
                    if (fitOf(box) <= best) continue;
                    best = fitOf(box);
                    extents[column] = box;
                    // This is how far the last column moved, and the following boxes move with it:
                    // a shift of 1 with a growth of 1 puts them 2 pixels farther right.
                    step = shift + growth;
                }
            }
            total += best;
            drift += step;
        }
        return total;
    });
}

/// Ink that thins out from the side and ends within a tenth of the box is what remains of the border.
void BlankBorderRemnant(TDIB& content, Side side) {
    constexpr double kRemnantsPerBox = 10;
    const Axis axis = AxisOf(side);
    std::vector<int> ink = CreateHistBlack(content, axis, content.ImageRect(), /*thresholded=*/true);
    if (IsFar(side)) std::reverse(ink.begin(), ink.end());

    // The deepest fit is looked for first. In a box of 30 lines the depths 3, 2 and 1 are tried.
    // Ink of 9, 5, 2, 0, 0 from the side inwards passes at 3, but 2, 5, 0, 0, 0 passes nowhere, as
    // it grows.
    for (int depth = Round(LineCount(content, axis) / kRemnantsPerBox); depth >= 1; --depth) {
        if (ink[depth + 1] == 0 && std::is_sorted(ink.begin(), ink.begin() + depth + 1, std::greater{})) {
            FillRect(content, BandAlong(content, side, 0, LineLength(content, axis) - 1, depth),
                     content.GetWhiteValue());
            return;
        }
    }
}

// Clears a black pixel of the outermost line when its neighbour one line further in is white. A
// stroke that goes on inwards keeps its end.
void WhitenFringe(TDIB& content, Side side) {
    const int black = content.GetBlackValue();
    const int white = content.GetWhiteValue();
    VisitPixels(content, [&](auto pixels) {
        const auto edge = pixels.Along(AxisOf(side), LineAtDepth(content, side, 0));
        const auto inner = pixels.Along(AxisOf(side), LineAtDepth(content, side, 1));
        for (int i = 0; i < edge.Size(); ++i) {
            if (edge.Get(i) == black && inner.Get(i) == white) edge.Set(i, white);
        }
    });
}

TDIB CleanContent(const TDIB& image, const TRect& box) {
    constexpr Side kOrder[] = {Side::Top, Side::Bottom, Side::Left, Side::Right};
    TDIB content = GetSubImage(image, box);
    // `WhitenFringe` compares the two outermost lines, so a thinner content is left as it is.
    if (content.Width() < 2 || content.Height() < 2) return content;
    for (const Side side : kOrder) BlankBorderRemnant(content, side);
    for (const Side side : kOrder) WhitenFringe(content, side);
    return content;
}

}  // namespace

TDIB IpotizzaCaselle(const TDIB& image, const BoxSeries& columns, const BoxSeries& rows, TBlobList* foundBoxes,
                     int subPixelsPerPixel) {
    RequireMonoGrayOrColor(image);
    TDIB result = Duplicate(image);
    if (columns.Count < 1 || rows.Count < 1 || subPixelsPerPixel < 1) return result;

    const TwoTones tones{BitPlane::Ink(image), BitPlane::Matching(image, image.GetWhiteValue())};
    const std::vector<Extent> boxRows = FindRows(tones, columns, rows, subPixelsPerPixel);
    if (boxRows.empty()) return result;
    const std::vector<Extent> boxColumns = FindColumns(tones, columns, boxRows, subPixelsPerPixel);
    if (boxColumns.empty()) return result;

    // Blanked only now, so that the returns above hand back the plain copy. The contents are read
    // from `image`.
    BlankAll(result);
    for (const Extent& row : boxRows) {
        for (const Extent& column : boxColumns) {
            // Drift can carry a box over the edge. What lies outside is cut off, and a box with
            // nothing left is neither listed nor copied.
            const TRect box = ClipToImage(image, {column.First, row.First, column.Last, row.Last});
            if (IsEmptyInclusive(box)) continue;
            if (foundBoxes != nullptr) foundBoxes->AddRect(box);
            Merge(result, CleanContent(image, box), box.Left, box.Top);
        }
    }
    return result;
}

}  // namespace quorio
