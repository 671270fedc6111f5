/*
 * Finds the best position of a target on a page by rating many placements. A Matcher is built once
 * per search and prepares the ink limits, an integral image of the page and, where possible, bit
 * planes of both images. A placement is normally tested for a plausible amount of ink first, and
 * its pixels are compared if it passes. The scores go to a BestPlacement that starts at the centre
 * with a score of 0. One search tries every placement and rates equal pixels; the other rates
 * correlation on a coarse grid and then refines around the best.
 */
#include "image/registration/target_search.h"

#include <cmath>
#include <optional>

#include "base/numbers.h"
#include "image/core/pixel_view.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/measure/integral_image.h"
#include "image/registration/comparison.h"
#include "image/registration/placement.h"
#include "image/tone/counters.h"

namespace quorio {
namespace {

/// Rates the placements of one target on one page.
class Matcher {
public:
    // The limits need `FPixels` and `FInk`, which must stay declared before them. A target of 1000
    // pixels with 200 of ink, at 80 percent, accepts 160 to 360: at least 160 of ink and at least
    // 640 of paper. The images are held by reference and must outlive the matcher.
    Matcher(const TDIB& page, const TDIB& target, int minSimilarityPercent)
        : FPage(page),
          FTarget(target),
          FPixels(Narrow<int>(RectArea(target.ImageRect()))),
          FInk(CountBlackPixels(target, target.ImageRect())),
          FMinInk(Round64(minSimilarityPercent / 100.0 * FInk)),
          FMaxInk(FPixels - Round64(minSimilarityPercent / 100.0 * (FPixels - FInk))),
          FIntegral(GetIntegralImage(page)) {
        // The planes mark ink, not raw values. Equal ink means equal values just when both images
        // use the same value for black; otherwise the values themselves are compared.
        if (page.PixelFormat() == pf1bit && target.PixelFormat() == pf1bit &&
            page.GetBlackValue() == target.GetBlackValue()) {
            FPlanes = Planes{BitPlane::Ink(page), BitPlane::Ink(target)};
        }
    }

    int Pixels() const { return FPixels; }

    bool HasPlausibleInk(TPoint placement) const {
        const int ink = InkUnder(placement);
        return ink >= FMinInk && ink <= FMaxInk;
    }

    /// The equal pixels; or any number below `ofInterest`, when they are fewer than that.
    int64_t EqualPixels(TPoint placement, int64_t ofInterest) const {
        // The part on the page is moved back into target coordinates. Pixels beyond the edge
        // belong to neither count and so lower the result.
        const TRect part = OffsetRect(ClipToImage(FPage, WindowAt(placement)), -placement.X, -placement.Y);
        if (IsEmptyInclusive(part)) return 0;
        // The limit is negative when the part is too small to matter. With 40 pixels on the page
        // and 50 of interest it is -10, no row is read, and the result is 40.
        const int64_t limit = RectArea(part) - ofInterest;
        return RectArea(part) - (FPlanes ? CountDifferingBits(FPlanes->Target, part, FPlanes->Page, placement, limit)
                                         : CountDifferingValues(part, placement, limit));
    }

    double Correlation(TPoint placement) const {
        if (!FPlanes) return CorrelationAt(FTarget, FPage, placement.X, placement.Y);

        // With only two values, the coefficient follows from the counts of ink.
        const double pixels = FPixels;
        const double targetInk = FInk;
        const double pageInk = InkUnder(placement);
        // The differing pixels are targetInk + pageInk - 2 * commonInk, solved here for the common
        // ink. With 100 pixels, 30 and 40 of ink and 80 equal pixels, 20 differ and 25 are common,
        // for a coefficient of about 0.58. Asking for 0 equal pixels keeps the count exact.
        const double commonInk = (targetInk + pageInk - (pixels - static_cast<double>(EqualPixels(placement, 0)))) / 2;
        const double spread = (targetInk * (pixels - targetInk)) * (pageInk * (pixels - pageInk));
        // A target or window of a single colour has no spread and rates 0 instead of dividing by
        // zero.
        return spread == 0 ? 0 : (pixels * commonInk - targetInk * pageInk) / std::sqrt(spread);
    }

private:
    struct Planes {
        BitPlane Page;
        BitPlane Target;
    };

    TRect WindowAt(TPoint placement) const { return OffsetRect(FTarget.ImageRect(), placement.X, placement.Y); }
    int InkUnder(TPoint placement) const { return CountPixelsAsIntegralImage(FIntegral, WindowAt(placement)); }

    int64_t CountDifferingValues(const TRect& part, TPoint placement, int64_t limit) const {
        return VisitPixels(FPage, [&](auto page) {
            return VisitPixels(FTarget, [&](auto target) {
                int64_t count = 0;
                for (int y = part.Top; y <= part.Bottom && count <= limit; ++y) {
                    for (int x = part.Left; x <= part.Right; ++x)
                        count += target.Get(x, y) != page.Get(placement.X + x, placement.Y + y);
                }
                return count;
            });
        });
    }

    const TDIB& FPage;
    const TDIB& FTarget;
    int FPixels;
    int FInk;
    int64_t FMinInk;
    int64_t FMaxInk;
    TDIB FIntegral;
    std::optional<Planes> FPlanes;  ///< for two 1-bit images
};

BestPlacement StartAtCentre(const TDIB& target, const TRect& roi) {
    const TPoint centre{Trunc((roi.Right + 1.0 - roi.Left - target.Width()) / 2),
                        Trunc((roi.Bottom + 1.0 - roi.Top - target.Height()) / 2)};
    // With a score of 0 at distance 0, the start is not displaced by another placement that also
    // scores 0.
    return {.Centre = centre, .Position = centre};
}

/// The first of `start`, `start + 2` ... that is at least `least`.
int FirstOnGrid(int start, int least) {
    // Keeps the parity of `start`: from -3 with a least value of 0 the first position is 1, as
    // steps of 2 would give.
    return start >= least ? start : least + ((start ^ least) & 1);
}

}  // namespace

TargetMatch FindTargetByPixelMatch(const TDIB& page, const TDIB& target, const TRect& roi, int minSimilarityPercent) {
    const Matcher matcher(page, target, minSimilarityPercent);
    // Leaves out placements at which no pixel of the target would be on the page.
    const TRect placements =
        Intersection(roi, {1 - target.Width(), 1 - target.Height(), page.Width() - 1, page.Height() - 1});
    BestPlacement best = StartAtCentre(target, roi);
    for (int x = placements.Left; x <= placements.Right; ++x) {
        for (int y = placements.Top; y <= placements.Bottom; ++y) {
            if (!matcher.HasPlausibleInk({x, y})) continue;
            best.Offer({x, y}, static_cast<double>(matcher.EqualPixels({x, y}, Trunc64(best.Score))));
        }
    }
    // As 100 less the share that differs, which rounds differently from the share that agrees.
    const double differing = matcher.Pixels() - best.Score;
    return {best.Position, 100 - differing * 100 / matcher.Pixels()};
}

TargetMatch FindTargetByCorrelation(const TDIB& page, const TDIB& target, const TRect& roi, int minSimilarityPercent) {
    const Matcher matcher(page, target, minSimilarityPercent);
    // For a page 100 wide and a target 20 wide the last column allowed is 79, although 80 would
    // still fit.
    const TRect allowed{0, 0, page.Width() - 1 - target.Width(), page.Height() - 1 - target.Height()};
    BestPlacement best = StartAtCentre(target, roi);
    // The right and bottom bounds of `roi` are exclusive here, unlike in the search by pixels, and
    // the grid starts at row 1 or later.
    for (int x = FirstOnGrid(roi.Left, 0); x < roi.Right && x <= allowed.Right; x += 2) {
        for (int y = FirstOnGrid(roi.Top, 1); y < roi.Bottom && y <= allowed.Bottom; y += 2) {
            if (matcher.HasPlausibleInk({x, y})) best.Offer({x, y}, matcher.Correlation({x, y}));
        }
    }

    // Each column of the refinement is tried around the best row so far.
    const int coarseX = best.Position.X;
    for (const int dx : {-1, 0, 1}) {
        // Fixed for one column, but the next column starts from the improved row. From row 10 the
        // three columns can thus reach row 13, while x stays within one of the coarse result.
        const int bestY = best.Position.Y;
        for (const int dy : {-1, 0, 1}) {
            const TPoint placement{CheckedAdd(coarseX, dx), CheckedAdd(bestY, dy)};
            // Neither the ink limits nor `roi` are applied again, so the result may lie just
            // outside `roi`.
            if (ContainsInclusive(allowed, placement)) best.Offer(placement, matcher.Correlation(placement));
        }
    }
    return {best.Position, best.Score * 100};
}

}  // namespace quorio
