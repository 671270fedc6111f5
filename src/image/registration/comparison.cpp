/*
 * Compares two images either by how far each differing grey has to travel or by the correlation of
 * their pixel values. Distance reduces both to greys and searches the target around each mismatch
 * in growing squares. The three correlations check their arguments and then share Correlate, which
 * reads both sides through a Window and so does not depend on their depths. Correlate passes over
 * the pixels twice, first for the means and then for the sums of squares and products.
 */
#include "image/registration/comparison.h"

#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include "image/core/pixel_color.h"
#include "image/core/pixel_view.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/measure/histogram.h"

namespace quorio {
namespace {

/// The squared distance to the nearest pixel of the level on the outline of the square around `centre`.
std::optional<int> NearestOnSquare(const TDIB& grays, TPoint centre, int radius, int level) {
    // The squares may hang over the edge of the image, so the position is checked before the row
    // is read.
    const auto has = [&](int dx, int dy) {
        return grays.Contains(centre.X + dx, centre.Y + dy) && grays.Row(centre.Y + dy)[centre.X + dx] == level;
    };
    // Goes from the middle of each side towards the corners, so the distance only rises and the
    // first hit is the nearest on this square.
    for (int aside = 0; aside <= radius; ++aside) {
        for (const int out : {-radius, radius}) {
            if (has(aside, out) || has(-aside, out) || has(out, aside) || has(out, -aside)) {
                return Narrow<int>(SquaredDistance(TPoint{}, TPoint{aside, radius}));
            }
        }
    }
    return std::nullopt;
}

int DistanceToLevel(const TDIB& grays, const THistoValues& histo, TPoint from, int level) {
    const int reach = (grays.Width() / 2 + grays.Height() / 2) / 2;
    // The histogram must be that of `grays`: it spares the search for a level that does not occur.
    // Radius 0 is left out because the caller has already found that pixel to differ.
    for (int radius = 1; radius <= reach && histo[level] > 0; ++radius) {
        // The first square with a hit decides. A pixel 3 across and 3 down costs 18, even if
        // another lies 4 straight across and would cost 16.
        if (const std::optional<int> distance = NearestOnSquare(grays, from, radius, level)) return *distance;
    }
    // For 100 x 60 pixels the reach is (50 + 30) / 2 = 40, so a miss costs 3200, the squared
    // distance to the corner of the last square.
    return CheckedMul(2 * reach, reach);
}

/// Hands out the rows of a rectangle of an image as numbers, whatever its depth.
class Window {
public:
    // Keeps a reference to the image, which must outlive the window.
    Window(const TDIB& image, const TRect& rect) : FImage(image), FRect(rect) {
        RequireInside(image, rect);
        FValues.resize(InclusiveWidth(rect));
    }

    /// Lasts until the next call.
    std::span<const int> Row(int y) {
        VisitPixels(FImage, [&](auto pixels) {
            const auto row = pixels.Row(FRect.Top + y);
            int x = FRect.Left;
            for (int& value : FValues) value = row.Get(x++);
        });
        return FValues;
    }

    // Reads through Row and so overwrites the values of any row handed out before.
    double Mean() {
        int64_t sum = 0;
        for (int y = 0; y < InclusiveHeight(FRect); ++y) {
            const std::span<const int> row = Row(y);
            // The 64-bit start value makes the addition run in 64 bits as well.
            sum = std::accumulate(row.begin(), row.end(), sum);
        }
        return static_cast<double>(sum) / static_cast<double>(RectArea(FRect));
    }

private:
    const TDIB& FImage;
    TRect FRect;
    std::vector<int> FValues;
};

/// Over the pixels of the image for which `isSelected(x, y)` holds.
template <class Selection>
double Correlate(const TDIB& image, const TDIB& target, TPoint origin, Selection isSelected) {
    Window first(image, image.ImageRect());
    Window second(target, OffsetRect(image.ImageRect(), origin.X, origin.Y));
    // Both means must be taken before the rows are fetched below, and they cover the whole window
    // whatever the selection.
    const double firstMean = first.Mean();
    const double secondMean = second.Mean();
    double firstSquares = 0;
    double secondSquares = 0;
    double products = 0;
    for (int y = 0; y < image.Height(); ++y) {
        const std::span<const int> firstRow = first.Row(y);
        const std::span<const int> secondRow = second.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            if (!isSelected(x, y)) continue;
            const double a = firstRow[x] - firstMean;
            const double b = secondRow[x] - secondMean;
            firstSquares += a * a;
            secondSquares += b * b;
            products += a * b;
        }
    }
    // Also covers a selection without pixels, where both sums stay 0. Values 10, 20, 30 against
    // 30, 20, 10 give squares of 200 each and products of -200, hence -1.
    return firstSquares == 0 || secondSquares == 0 ? 0 : products / std::sqrt(firstSquares * secondSquares);
}

void RequireSizeOf(const TDIB& image, const TDIB& other, const std::string& role) {
    if (other.Width() != image.Width() || other.Height() != image.Height()) {
        throw EQuorvaleException("Correlation available only on same size " + role);
    }
}

}  // namespace

int Distance(const TDIB& image, const TDIB& target) {
    RequireInside(target, image.ImageRect());
    const TDIB grays = GetPixelGrays(image, gcWeighed);
    // Cutting the target to the image's rectangle gives both the same coordinates and keeps pixels
    // outside it from being found or counted in the histogram.
    const TDIB targetGrays = GetPixelGrays(GetSubImage(target, image.ImageRect()), gcWeighed);
    const THistoValues targetHisto = CalcHisto(targetGrays);
    int total = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const int level = grays.Row(y)[x];
            if (targetGrays.Row(y)[x] != level)
                total = CheckedAdd(total, DistanceToLevel(targetGrays, targetHisto, {x, y}, level));
        }
    }
    return total;
}

double Correlation(const TDIB& image, const TDIB& target) {
    // CorrelationAt alone would accept a larger target and compare only its top left part.
    RequireSizeOf(image, target, "image");
    return CorrelationAt(image, target, 0, 0);
}

double CorrelationAt(const TDIB& image, const TDIB& target, int x, int y) {
    return Correlate(image, target, {x, y}, [](int, int) { return true; });
}

double CorrelationWithMask(const TDIB& image, const TDIB& target, const TDIB& mask) {
    RequireSizeOf(image, target, "image");
    RequireSizeOf(image, mask, "mask");
    if (mask.PixelFormat() != pf1bit) throw EQuorvaleException("Correlation mask is not 1 bit per pixel");
    // The mask is asked which bit value is black. Its size has been checked above, because it is
    // read at the image's coordinates.
    return Correlate(image, target, {0, 0}, [bits = PixelsOf<1>(mask), black = mask.GetBlackValue()](int x, int y) {
        return bits.Get(x, y) == black;
    });
}

}  // namespace quorio
