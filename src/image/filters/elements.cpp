/*
 * Paints over what does not belong on a page, in three ways. The element removers share
 * `RemoveElements`, which walks a list of connected elements and asks a test about each. The wire
 * removers compare a pixel with its two opposite neighbours, a whole word of pixels at a time for
 * 1-bit images and pixel by pixel for other depths. `RemoveBackground` repeats a pass that whitens
 * light pixels and moves their darkness to the pixels around them.
 */
#include "image/filters/elements.h"

#include <algorithm>
#include <bit>

#include "base/numbers.h"
#include "image/core/drawing.h"
#include "image/core/pixel_view.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/filters/bit_neighbours.h"
#include "image/measure/components.h"
#include "image/measure/histogram.h"
#include "image/measure/local_area.h"

namespace quorio {
namespace {

constexpr double kDeepestIntrusionPercent = 49;
constexpr int kBackgroundWindow = 8;
constexpr int kMostBackgroundPasses = 51;

// The test is asked once for each element, in list order, and a yes always leads to erasing;
// `RemoveIntrusions` relies on this to add up weights inside its test. Erased elements turn white
// whatever `color` was searched for.
template <class Test>
void RemoveElements(TDIB& image, const TBlobList* elements, int color, Erase erase, Test isUnwanted) {
    TBlobList found;
    if (!elements) SegmentBlob(image, ctFull, 0, 0, 0, found, color);
    const int white = image.GetWhiteValue();
    for (const TBlobItem& element : elements ? *elements : found) {
        if (!isUnwanted(element)) continue;
        erase == Erase::BoundBox ? FillRect(image, element.Rect, white) : DrawBlob(image, element, white);
    }
}

/// `isWire(before, value, after)` looks at an unchanged copy, so the two directions do not see each other's work.
/// A wire takes the value before it.
template <class Test>
int RemoveWiresWhere(TDIB& image, bool horizontal, bool vertical, Test isWire) {
    const TDIB unchanged = Duplicate(image);
    int changes = 0;
    VisitPixels(image, [&](auto target) {
        const auto pixels = PixelsOf<decltype(target)::kBits>(unchanged);
        const auto sweep = [&](int dx, int dy) {
            for (int y = dy; y < pixels.Height() - dy; ++y) {
                for (int x = dx; x < pixels.Width() - dx; ++x) {
                    const int before = pixels.Get(x - dx, y - dy);
                    if (!isWire(before, pixels.Get(x, y), pixels.Get(x + dx, y + dy))) continue;
                    target.Set(x, y, before);
                    ++changes;
                }
            }
        };
        if (vertical) sweep(1, 0);
        if (horizontal) sweep(0, 1);
    });
    return changes;
}

int RemoveBilevelWiresBetween(TDIB& image, bool horizontal, bool vertical, int ground) {
    // All ones or all zeros, so a direction that is not wanted drops out of the masks below
    // without a branch for each word.
    const BitPlane::Word horizontals = horizontal ? ~BitPlane::Word{0} : 0;
    const BitPlane::Word verticals = vertical ? ~BitPlane::Word{0} : 0;
    int changes = 0;
    // A set bit means ground. In a row of 11011 the middle bit has ground on both sides and is
    // filled, giving 11111 and one change. In 11001 neither gap bit has, so a line two pixels wide
    // stays. A bit found in both directions counts twice, as in `RemoveWiresWhere`.
    const BitPlane filled = MapNeighbourhoods(BitPlane::Matching(image, ground), [&](const BitNeighbours& around) {
        const BitPlane::Word lying = horizontals & ~around.Centre & around.North & around.South;
        const BitPlane::Word standing = verticals & ~around.Centre & around.West & around.East;
        if ((lying | standing) != 0) changes += std::popcount(lying) + std::popcount(standing);
        return around.Centre | lying | standing;
    });
    filled.StoreInto(image, ground);
    return changes;
}

int RemoveWiresBetween(TDIB& image, bool horizontal, bool vertical, int ground) {
    if (image.PixelFormat() == pf1bit) return RemoveBilevelWiresBetween(image, horizontal, vertical, ground);
    return RemoveWiresWhere(image, horizontal, vertical, [=](int before, int value, int after) {
        return value != ground && before == ground && after == ground;
    });
}

/// Four fifths of the way from the darkest level to the lightest.
double LightestMarkLevel(const TDIB& image) {
    const THistoValues histogram = CalcHisto(image);
    int darkest = 0;
    int lightest = 255;
    while (darkest < lightest && histogram[darkest] == 0) ++darkest;
    while (darkest < lightest && histogram[lightest] == 0) --lightest;
    return darkest + (lightest - darkest) / 5.0 * 4;
}

/// Whether any darkness was handed on.
bool LiftBackground(PixelView<8> pixels, const TDIB& means, double lightestMark, int white) {
    bool changed = false;
    for (int y = 1; y < pixels.Height() - 1; ++y) {
        for (int x = 1; x < pixels.Width() - 1; ++x) {
            const int value = pixels.Get(x, y);
            // A white pixel has no darkness to give. Lifting it would report a change each time,
            // and `RemoveBackground` would never stop early.
            if (value == white) continue;
            const int darkestNeighbour =
                std::min({pixels.Get(x - 1, y), pixels.Get(x + 1, y), pixels.Get(x, y - 1), pixels.Get(x, y + 1)});
            // A pixel stays only if it is dark enough for a mark and also has a neighbour, above,
            // below or beside it, that is darker than the local mean. Lacking either, it is
            // lifted.
            if (darkestNeighbour < means.Row(y)[x] && value <= lightestMark) continue;
            for (int row = y - 1; row <= y + 1; ++row) {
                for (int column = x - 1; column <= x + 1; ++column) {
                    // Each neighbour loses an eighth of the pixel's distance from white. With
                    // white at 255, a pixel of 239 is 16 short, so a neighbour of 200 becomes
                    // (1600 - 16) / 8 = 198. One that would fall below 0 stops there, and the rest
                    // of that darkness is lost. The work is in place, so pixels visited later in
                    // the same pass already see the darker values.
                    const int eighths = std::max(8 * pixels.Get(column, row) + value - white, 0);
                    pixels.Set(column, row, ClampToByte(RoundedQuotient(eighths, 8)));
                }
            }
            // The loop above darkened the centre too, so this has to come after it.
            pixels.Set(x, y, white);
            changed = true;
        }
    }
    return changed;
}

}  // namespace

void RemoveSmallElements(TDIB& image, int widthLimit, int heightLimit, int color, Erase erase,
                         const TBlobList* elements) {
    RemoveElements(image, elements, color, erase, [&](const TBlobItem& element) {
        return InclusiveWidth(element.Rect) <= widthLimit && InclusiveHeight(element.Rect) <= heightLimit;
    });
}

// This is not the complement of `RemoveSmallElements`. With limits of 20 by 20, a line of 500 by 2
// pixels is removed by neither.
void RemoveLargeElements(TDIB& image, int widthLimit, int heightLimit, Erase erase, const TBlobList* elements) {
    RemoveElements(image, elements, kBlackValue, erase, [&](const TBlobItem& element) {
        return InclusiveWidth(element.Rect) > widthLimit && InclusiveHeight(element.Rect) > heightLimit;
    });
}

void RemoveLightElements(TDIB& image, int weightLimit, Erase erase, const TBlobList* elements) {
    // An element of weight 0 in the caller's list is left alone here, while `RemoveDarkElements`
    // takes it at a limit of 0. An element of exactly the limit is taken by both.
    RemoveElements(image, elements, kBlackValue, erase,
                   [&](const TBlobItem& element) { return element.Wheight > 0 && element.Wheight <= weightLimit; });
}

void RemoveDarkElements(TDIB& image, int weightLimit, Erase erase, const TBlobList* elements) {
    RemoveElements(image, elements, kBlackValue, erase,
                   [&](const TBlobItem& element) { return element.Wheight >= weightLimit; });
}

int RemoveIntrusions(TDIB& image, double maxPenetrationPercent) {
    RequireFormat(image, pf1bit);
    const TRect all = image.ImageRect();
    // The cap keeps the margins from meeting in the middle. A share that is not a number passes
    // through `std::min`, which returns its first argument when the comparison fails, and so
    // reaches `Round`.
    const int margin = Round(image.Height() * std::min(maxPenetrationPercent, kDeepestIntrusionPercent) / 100);
    const TRect band{0, margin, all.Right, CheckedSub(image.Height(), margin)};
    int pixels = 0;
    RemoveElements(image, /*elements=*/nullptr, kBlackValue, Erase::BoundBox, [&](const TBlobItem& element) {
        const TRect inBand = Intersection(element.Rect, band);
        // Boxes are compared here, not ink. With a height of 100 and a share of 20 the band starts
        // at row 20. A stroke from the top edge to row 24 has about a fifth of its box in the band
        // and is removed; one that reaches row 40 has about half there and stays.
        const bool isShallow = IsEmptyInclusive(inBand) || RectArea(inBand) < RectArea(element.Rect) / 3;
        if (!isShallow || (element.Rect.Top != 0 && element.Rect.Bottom != all.Bottom)) return false;
        pixels += element.Wheight;
        return true;
    });
    return pixels;
}

int RemoveBlackWires(TDIB& image, bool horizontal, bool vertical) {
    return RemoveWiresBetween(image, horizontal, vertical, image.GetWhiteValue());
}

int RemoveWhiteWires(TDIB& image, bool horizontal, bool vertical) {
    return RemoveWiresBetween(image, horizontal, vertical, image.GetBlackValue());
}

int RemoveWires(TDIB& image, bool horizontal, bool vertical) {
    // The two neighbours need not be equal: 10, 50, 200 becomes 10, 10, 200.
    return RemoveWiresWhere(image, horizontal, vertical,
                            [](int before, int value, int after) { return value != before && value != after; });
}

void RemoveBackground(TDIB& image) {
    RequireFormat(image, pf8bit);
    // The mark level and the local means are taken once, before the first pass. Later passes thus
    // judge the changed pixels by the page as it was.
    const double lightestMark = LightestMarkLevel(image);
    const TDIB means = GetMedArea(image, kBackgroundWindow, kBackgroundWindow);
    for (int pass = 0; pass < kMostBackgroundPasses; ++pass) {
        if (!LiftBackground(PixelsOf<8>(image), means, lightestMark, image.GetWhiteValue())) return;
    }
}

}  // namespace quorio
