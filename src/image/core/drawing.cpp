/*
 * Draws lines, rectangles, ellipses, blobs, borders and histograms by writing pixel values. Solid
 * areas and level or upright lines end in `Fill`, which clips once and then writes row by row;
 * sloped lines are walked point by point, skipping points outside the image. Ellipses compute one
 * quarter and mirror it round the centre, and flood filling works through a stack of seeds.
 * `AddBorder` alone builds a second image and puts it in place of the first; the others change the
 * pixels where they are.
 */
#include "image/core/drawing.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "base/numbers.h"
#include "image/core/bit_runs.h"
#include "image/core/line_walk.h"
#include "image/core/pixel_color.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;

/// A reversed rectangle fills nothing.
void Fill(TDIB& image, const TRect& rect, int color) {
    const TRect area = ClipToImage(image, rect);
    if (IsEmptyInclusive(area)) return;
    const size_t bits = image.StorageBits();
    // At 1 bit any colour other than 0 counts as 1.
    const uint8_t pattern = BytePattern(bits == 1 ? color != 0 : color, image.StorageBits());
    for (int y = area.Top; y <= area.Bottom; ++y) {
        if (bits <= 8) {
            // Position and length are in bits, since pixels may share a byte. At 4 bits, columns 3
            // to 6 start at bit 12 and take 16 bits.
            FillBits(image.Row(y), bits * area.Left, bits * InclusiveWidth(area), pattern);
            continue;
        }
        VisitPixels(image, [&](auto pixels) {
            for (int x = area.Left; x <= area.Right; ++x) pixels.Set(x, y, color);
        });
    }
}

TPoint Moved(TPoint point, int dx, int dy) {
    return {CheckedAdd(point.X, dx), CheckedAdd(point.Y, dy)};
}

/// Calls `draw(offset, previousOffset)` wherever a quarter of the ellipse reaches a new pixel within the image's size.
template <class Draw>
void WalkQuarter(const TDIB& image, int xRay, int yRay, double step, Draw draw) {
    // Starts at the centre, so an offset of (0, 0) is not drawn at first. `step` has to be above
    // 0, or the loop would not end.
    TPoint previous;
    for (double angle = 0; angle <= kQuarterTurn; angle += step) {
        const TPoint offset = EllipseOffset(xRay, yRay, angle);
        if (image.Contains(offset.X, offset.Y) && offset != previous) draw(offset, previous);
        // Updated even when nothing was drawn, so the next call gets the offset directly before
        // it.
        previous = offset;
    }
}

/// Fills the whole run around each seed, and sows one seed in each run that touches it from above or below.
template <class Pixels>
void FloodRuns(Pixels pixels, TPoint start, int oldValue, int color) {
    // A stack of its own instead of recursion keeps large areas from exhausting the call stack.
    // The loop ends only if `color` reads back as something other than `oldValue`, which
    // `FloodFill` makes sure of.
    for (std::vector<TPoint> seeds{start}; !seeds.empty();) {
        const auto [x, y] = seeds.back();
        seeds.pop_back();
        // Several seeds can fall into one run, reached from different rows; the first fills it and
        // the rest stop here.
        if (pixels.Get(x, y) != oldValue) continue;
        int left = x;
        int right = x;
        while (left > 0 && pixels.Get(left - 1, y) == oldValue) --left;
        while (right + 1 < pixels.Width() && pixels.Get(right + 1, y) == oldValue) ++right;
        for (int i = left; i <= right; ++i) pixels.Set(i, y, color);
        for (const int row : {y - 1, y + 1}) {
            if (row < 0 || row >= pixels.Height()) continue;
            for (int i = left; i <= right; ++i) {
                // Sows at the first matching pixel of each stretch. If the run covers columns 2 to
                // 5 and the next row matches at 2, 3 and 5, the seeds are 2 and 5. Pixels that
                // touch only at a corner are not reached.
                if (pixels.Get(i, row) == oldValue && (i == left || pixels.Get(i - 1, row) != oldValue))
                    seeds.push_back({i, row});
            }
        }
    }
}

}  // namespace

void DrawHorzLine1Bit(TDIB& image, int x1, int y, int x2, int value) {
    RequireFormat(image, pf1bit);
    // A negative value clears the pixels here, whereas `FillRect` sets them. The ends are not put
    // in order: with `x1` above `x2` nothing is drawn, unlike in `DrawLine`.
    Fill(image, {x1, y, x2, y}, value > 0);
}

void DrawVertLine1Bit(TDIB& image, int x, int y1, int y2, int value) {
    RequireFormat(image, pf1bit);
    Fill(image, {x, y1, x, y2}, value > 0);
}

void DrawHorzLine8Bit(TDIB& image, int x1, int y, int x2, int value) {
    RequireFormat(image, pf8bit);
    Fill(image, {x1, y, x2, y}, value);
}

void DrawLine(TDIB& image, int x1, int y1, int x2, int y2, int color) {
    // `FillRect` puts the ends in order, so a level or upright line may be given in either
    // direction.
    if (x1 == x2 || y1 == y2) return FillRect(image, {x1, y1, x2, y2}, color);
    WalkLine({x1, y1}, {x2, y2}, [&](int x, int y) { image.SetPixelValueSafe(x, y, color); });
}

void InvertLine(TDIB& image, int x1, int y1, int x2, int y2) {
    WalkLine({x1, y1}, {x2, y2}, [&](int x, int y) {
        if (image.Contains(x, y)) InvertPixelValue(image, x, y);
    });
}

void DrawRect(TDIB& image, const TRect& rect, int color) {
    // The corners are written twice, which does no harm because the same value is set both times.
    for (const int y : {rect.Top, rect.Bottom}) DrawLine(image, rect.Left, y, rect.Right, y, color);
    for (const int x : {rect.Left, rect.Right}) DrawLine(image, x, rect.Top, x, rect.Bottom, color);
}

void FillRect(TDIB& image, const TRect& rect, int color) {
    // `Fill` ignores reversed rectangles, so the edges are put in order first.
    Fill(image, Ordered(rect), color);
}

void InvertRect(TDIB& image, const TRect& rect) {
    const TRect area = ClipToImage(image, Ordered(rect));
    for (int y = area.Top; y <= area.Bottom; ++y) {
        for (int x = area.Left; x <= area.Right; ++x) InvertPixelValue(image, x, y);
    }
}

void DrawRectList(TDIB& image, const TBlobList& blobs, int color) {
    for (const TBlobItem& blob : blobs) DrawRect(image, blob.Rect, color);
}

void FillRectList(TDIB& image, const TBlobList& blobs, int color) {
    for (const TBlobItem& blob : blobs) FillRect(image, blob.Rect, color);
}

void DrawBlob(TDIB& image, const TBlobItem& blob, int color) {
    if (blob.Points.Count() == 0) throw EQuorvaleException("No point in the blob list to draw!");
    for (const TPointItem& point : blob.Points) image.SetPixelValueSafe(point.X, point.Y, color);
}

void DrawEllipse(TDIB& image, TPoint center, int xRay, int yRay, double step, int color) {
    WalkQuarter(image, xRay, yRay, AngleStep(step), [&](TPoint offset, TPoint previous) {
        // The first offset drawn may have no predecessor, and a line from the centre would be
        // wrong; it becomes a single point instead.
        if (previous == TPoint{}) previous = offset;
        for (const auto [signX, signY] : {TPoint{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            // Offset (3, 4) round the centre (10, 10) gives (13, 14), (7, 14), (13, 6) and (7, 6).
            // Joining each to its previous point closes the gaps that a coarse step leaves.
            const TPoint from = Moved(center, signX * offset.X, signY * offset.Y);
            const TPoint to = Moved(center, CheckedMul(signX, previous.X), CheckedMul(signY, previous.Y));
            DrawLine(image, from.X, from.Y, to.X, to.Y, color);
        }
    });
}

void FillEllipse(TDIB& image, TPoint center, int xRay, int yRay, double step, int color) {
    const int longerRay = std::max(xRay, yRay);
    // Also keeps the division below from having a divisor of 0.
    if (longerRay <= 0) return;
    // Without a given step the quarter is cut into twice as many steps as the longer ray has
    // pixels. For a ray of 100 that is 200 steps, and 100 * step is about 0.79, less than one
    // pixel.
    WalkQuarter(image, xRay, yRay, step > 0 ? step : kQuarterTurn / (2.0 * longerRay),
                [&](TPoint offset, TPoint /*previous*/) {
                    const TPoint topLeft = Moved(center, -offset.X, -offset.Y);
                    const TPoint bottomRight = Moved(center, offset.X, offset.Y);
                    // `WalkQuarter` passes no negative offsets, so the left end is never right of
                    // the right end. Offset (3, 4) round (10, 10) fills columns 7 to 13 in rows 6
                    // and 14.
                    for (const int y : {topLeft.Y, bottomRight.Y}) Fill(image, {topLeft.X, y, bottomRight.X, y}, color);
                });
}

void FloodFill(TDIB& image, TPoint seed, int color) {
    if (!image.Contains(seed.X, seed.Y)) return;
    VisitPixels(image, [&](auto pixels) {
        // Only writing the colour shows whether the depth can tell it from the old value.
        const int oldValue = pixels.Get(seed.X, seed.Y);
        pixels.Set(seed.X, seed.Y, color);
        // If the value reads back unchanged, filled pixels would still look unfilled and
        // `FloodRuns` would go on for ever.
        if (pixels.Get(seed.X, seed.Y) == oldValue) return;
        // `FloodRuns` skips a seed that no longer holds the old value, so without this it would
        // fill nothing.
        pixels.Set(seed.X, seed.Y, oldValue);
        FloodRuns(pixels, seed, oldValue, color);
    });
}

void AddBorder(TDIB& image, int size, int color) {
    if (size < 0) throw ERangeError("A border cannot have a negative size");
    const int margins = CheckedMul(size, 2);
    // A 100 x 50 image with a border of 3 becomes 106 x 56, and its row 0 is copied to row 3 from
    // column 3 on. The picture itself is untouched until `ReplaceContent`, so a failure before
    // then leaves it as it was.
    TDIB framed = NewLike(image, CheckedAdd(image.Width(), margins), CheckedAdd(image.Height(), margins));
    Fill(framed, framed.ImageRect(), color);
    const size_t bits = image.StorageBits();
    for (int y = 0; y < image.Height(); ++y)
        CopyBits(framed.Row(y + size), bits * size, image.Row(y), 0, bits * image.Width());
    image.ReplaceContent(std::move(framed));
}

void DrawHisto(TDIB& image, std::span<const int32_t> rows, std::span<const int32_t> columns) {
    if (std::ssize(rows) != image.Height()) throw EQuorvaleException("Hist size different than Height !");
    if (std::ssize(columns) != image.Width()) throw EQuorvaleException("Hist size different than Width !");
    // Both lengths are checked before this, so a mismatch does not cost the old picture.
    BlankAll(image);
    // Asked once, because it searches the colour table.
    const int black = image.GetBlackValue();
    for (int y = 0; y < image.Height(); ++y) {
        // Row bars grow from the left edge and column bars from the top, in the same image, so
        // they may overlap. `Fill` clips counts that are larger than the image.
        if (rows[y] > 0) Fill(image, {0, y, rows[y], y}, black);
    }
    for (int x = 0; x < image.Width(); ++x) {
        if (columns[x] > 0) Fill(image, {x, 0, x, columns[x] - 1}, black);
    }
}

}  // namespace quorio
