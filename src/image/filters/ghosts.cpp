/*
 * Corrects the colours of a black-and-white page by looking up the grey image it came from, at
 * three scales: whole connected components, single inner pixels, and patches grown in the grey
 * image. Each entry point checks sizes and depth first, settles the threshold from a histogram if
 * the caller left it open, and then paints directly into the page. They differ in what a decision
 * may see: component repainting looks at the page as already repainted, pixel repair at an
 * unchanged copy, and patches are found in the grey image alone.
 */
#include "image/filters/ghosts.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "base/errors.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "image/measure/components.h"
#include "image/measure/delta_histogram.h"
#include "image/measure/local_area.h"
#include "image/measure/sobel.h"
#include "image/measure/threshold_selectors.h"

namespace quorio {
namespace {

// Goes to the region growth as `MaxPixels`; a square patch of 50 x 50 pixels has this many.
constexpr int kMostPatchPixels = 2500;

void RequireMatch(bool matches) {
    if (!matches) throw EQuorvaleException("Images size/depth mismatch!");
}

void RequireCovering(const TDIB& page, const TDIB& original) {
    RequireMatch(original.PixelFormat() == pf8bit && original.Width() >= page.Width() &&
                 original.Height() >= page.Height());
}

/// The components of the transposed page in the order of their seeds: repainting one changes the outline of the next.
std::vector<RunComponent> ComponentsByColumn(const TDIB& page, GhostKinds kinds) {
    // Everything is collected before the caller paints, so a repainted pixel cannot join or split
    // components halfway through.
    std::vector<RunComponent> components;
    const auto collect = [&](int value) {
        ForEachComponent(BitPlane::Matching(page, value).Transposed(), ctStrong,
                         [&](const RunComponent& found) { components.push_back(found); });
    };
    if (kinds.Black) collect(page.GetBlackValue());
    if (kinds.White) collect(page.GetWhiteValue());
    // In the transposed plane Y is the page's column and X its row, so this order runs down each
    // column from left to right, and mixes black and white components when both kinds are wanted.
    std::sort(components.begin(), components.end(), [](const RunComponent& a, const RunComponent& b) {
        return std::tie(a.Seed.Y, a.Seed.X) < std::tie(b.Seed.Y, b.Seed.X);
    });
    return components;
}

// The runs follow the rows of the transposed plane, so each is a vertical stretch of the page,
// with both ends included.
template <class Visitor>
void ForEachPixel(const RunComponent& transposed, Visitor visit) {
    for (const auto [x, top, bottom] : transposed.Runs) {
        for (int y = top; y <= bottom; ++y) visit(x, y);
    }
}

/// The first of the most similar neighbours, column by column, and how far its grey is off.
std::pair<TPoint, int> MostSimilarNeighbour(const TDIB& grey, int x, int y) {
    // Greys differ by 255 at most, so 256 lets the first neighbour win. The pixel must have all
    // eight neighbours inside the image.
    std::pair<TPoint, int> best{{}, 256};
    for (int column = x - 1; column <= x + 1; ++column) {
        for (int row = y - 1; row <= y + 1; ++row) {
            const int difference = std::abs(grey.Row(row)[column] - grey.Row(y)[x]);
            if ((column != x || row != y) && difference < best.second) best = {{column, row}, difference};
        }
    }
    return best;
}

// Takes an eighth of the spread of the grey differences, or Otsu's threshold if that is lower. An
// original of 1000 x 1000 pixels gives an outlier count of 200; bounds of 4 and 84 then give 10.
int AutomaticPatchThreshold(const TDIB& original) {
    constexpr int kPixelsPerOutlier = 5000;
    const THistoValues differences = CalcDeltaHistoStrong(original);
    int smallest = 0;
    int largest = 255;
    FindHistoBounds(differences, original.Width() * original.Height() / kPixelsPerOutlier, smallest, largest);
    return std::min((largest - smallest) / 8, OtsuThreshold(differences));
}

}  // namespace

void RemoveGhost(TDIB& page, const TDIB& original, int threshold, GhostKinds kinds) {
    RequireCovering(page, original);
    RequireMatch(page.PixelFormat() == pf1bit && page.Width() == original.Width() &&
                 page.Height() == original.Height());
    const int paperLevel = OtsuThreshold(CalcHisto(original));
    TDIB gradients(page.Width(), page.Height(), pf8bit);
    Sobel(GetMedArea(original, 3, 3), &gradients, /*angle=*/nullptr, /*pseudo=*/nullptr);
    if (threshold < 0) threshold = OtsuThreshold(CalcHisto(gradients));

    const bool both = kinds.Black && kinds.White;
    for (const RunComponent& component : ComponentsByColumn(page, kinds)) {
        int64_t greys = 0;
        int64_t strength = 0;
        int64_t outline = 0;
        ForEachPixel(component, [&](int x, int y) {
            greys += original.Row(y)[x];
            // The page is read as it stands, so painting one ghost can take away part of the
            // outline of the next.
            if (!IsEdge(page, x, y)) return;
            strength += gradients.Row(y)[x];
            ++outline;
        });
        // Compares the mean gradient without dividing: 4 outline pixels with a sum of 90 stay at a
        // threshold of 20, as 90 >= 80. A component without an outline has no mean, and is
        // repainted only when a single kind is treated.
        if (outline == 0 ? both : strength >= threshold * outline) continue;
        const int suggested = greys < paperLevel * component.Pixels ? page.GetBlackValue() : page.GetWhiteValue();
        // The seed is transposed, hence Y before X. Components do not overlap, so the seed still
        // has its first colour here, and 1 minus that is the other one.
        const int value =
            both && kinds.Weighted ? suggested : 1 - page.GetPixelValue(component.Seed.Y, component.Seed.X);
        ForEachPixel(component, [&](int x, int y) { page.SetPixelValue(x, y, value); });
    }
}

int RemoveGhostPixels(TDIB& page, const TDIB& original, int threshold) {
    RequireCovering(page, original);
    if (page.Width() < 3 || page.Height() < 3) return 0;
    if (threshold <= 0) threshold = OtsuThreshold(CalcDeltaHistoStrong(original));
    // Decisions read this copy, so a changed pixel cannot pass its new colour on and the scan
    // order does not matter.
    const TDIB before = Duplicate(page);
    int changes = 0;
    for (int y = 1; y < page.Height() - 1; ++y) {
        for (int x = 1; x < page.Width() - 1; ++x) {
            const auto [neighbour, difference] = MostSimilarNeighbour(original, x, y);
            const int value = before.GetPixelValue(neighbour.X, neighbour.Y);
            if (difference >= threshold || value == before.GetPixelValue(x, y)) continue;
            page.SetPixelValue(x, y, value);
            ++changes;
        }
    }
    return changes;
}

void RemoveGhost2(TDIB& page, const TDIB& original, int threshold) {
    RequireFormat(page, pf1bit);
    RequireCovering(page, original);
    if (threshold < 0) threshold = AutomaticPatchThreshold(original);
    // The original may be larger than the page; the crop makes every patch coordinate valid for
    // the page and for `inPatch`.
    const TDIB grey = GetSubImage(original, page.ImageRect());
    BitPlane inPatch(page.Width(), page.Height());
    const GrayGrowth growth{.Tolerance = threshold, .MayDrift = true, .MaxPixels = kMostPatchPixels};
    ForEachGrayRegion(grey, growth, [&](std::span<const TPointItem> patch, int mean) {
        for (const TPointItem& point : patch) inPatch.Set(point.X, point.Y);
        int ringSum = 0;
        int ringSize = 0;
        for (const TPointItem& point : patch) {
            for (const auto [x, y] : {TPoint{point.X - 1, point.Y},
                                      {point.X + 1, point.Y},
                                      {point.X, point.Y - 1},
                                      {point.X, point.Y + 1}}) {
                // A pixel that touches the patch on two sides is added twice, and so weighs more
                // in the mean.
                if (!grey.Contains(x, y) || inPatch.Get(x, y)) continue;
                ringSum += grey.Row(y)[x];
                ++ringSize;
            }
        }
        // One mask serves all patches, so it must be emptied before the return below, or the next
        // ring would miss pixels.
        for (const TPointItem& point : patch) inPatch.Clear(point.X, point.Y);
        // Without a ring the patch fills the whole page, and testing that first avoids a division
        // by zero. A ring of 10 pixels with the sum 2000 has the mean 200; a patch of mean 150
        // differs by 50 and turns black at a threshold of 40.
        if (ringSize == 0 || std::abs(ringSum / ringSize - mean) < threshold) return;
        const int value = mean < ringSum / ringSize ? page.GetBlackValue() : page.GetWhiteValue();
        for (const TPointItem& point : patch) page.SetPixelValue(point.X, point.Y, value);
    });
}

}  // namespace quorio
