/*
 * Separates light originals that lie on a black bed and appends their rectangles to the caller's
 * list. Both entry points work on a despeckled 1-bit copy, so the page itself stays as it is. One
 * cuts that copy again and again at solid black bands, trying rows before columns; the other
 * inverts it and collects connected components, which needs no straight band between the pieces.
 */
#include "image/layout/pieces.h"

#include <algorithm>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/conversion.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "image/filters/median.h"
#include "image/filters/morphology.h"
#include "image/filters/salt_and_pepper.h"
#include "image/geometry/borders.h"
#include "image/measure/components.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

/// A hundredth of an inch.
int DustSize(const TDIB& page) {
    return Round(std::max(page.XResolution(), page.YResolution()) / 100.0);
}

TDIB DespeckledBilevel(const TDIB& page) {
    TDIB copy = Duplicate(page);
    SetPixelFormat(copy, pf1bit);
    RequireFormat(copy, pf1bit);
    RemoveSaltAndPepper(copy, 0);
    // Setting the lowest bit keeps the window odd, so that it has a middle pixel: at 300 dpi the
    // dust size is 3 and the window 7, at 200 dpi they are 2 and 5.
    const int window = (DustSize(page) + 3) | 1;
    MajorityFilter(copy, window, window);
    return copy;
}

// Growing the black closes light cracks in it, and shrinking it by as many steps brings the outer
// edges back. What gets closed therefore depends on the polarity: the bed in one finder, the
// pieces after `Invert` in the other.
void CloseCracks(TDIB& image) {
    const int size = DustSize(image);
    for (int i = 0; i < size; ++i) DilateAscent(image);
    for (int i = 0; i < size; ++i) ErodeAscent(image);
}

/// The parts before and after the first black band along the axis that follows enough content; none without a band.
std::vector<TRect> SplitAtBand(const TDIB& image, Axis axis, const TRect& part, int minGap, int minContent) {
    const TRect seen = SeenAlong(axis, part);
    const std::vector<int> ink = CreateHistBlack(image, axis, part, /*thresholded=*/true);
    const auto isBed = [&](int y) { return ink[y - seen.Top] == InclusiveWidth(seen); };

    int content = 0;
    int gap = 0;
    for (int y = seen.Top; y <= seen.Bottom; ++y) {
        // A band resets nothing but the gap, so one that comes before enough content is passed
        // over and the count goes on behind it.
        content += !isBed(y);
        gap = isBed(y) ? gap + 1 : 0;
        if (gap < minGap || content < minContent) continue;

        // With a `minGap` of 3 and a band in rows 10 to 14, y is 12 here: the first part ends at
        // row 11 and the second begins at 15. The two black rows that the first part keeps are too
        // few for another cut, so the caller's loop comes to an end.
        std::vector<TRect> parts{SeenAlong(axis, {seen.Left, seen.Top, seen.Right, y - 1})};
        while (y <= seen.Bottom && isBed(y)) ++y;
        if (y <= seen.Bottom) parts.push_back(SeenAlong(axis, {seen.Left, y, seen.Right, seen.Bottom}));
        return parts;
    }
    return {};
}

}  // namespace

void FindMultipleImagesOverBlackBackgroundUsingProjections(const TDIB& page, TBlobList& pieces, int minDistance,
                                                           int minWidth, int minHeight) {
    constexpr int kUsualCentimetres = 5;
    // Zero becomes 1, because `SplitAtBand` needs a gap and some content of at least one row to
    // leave a first part that is not empty. At 300 dpi the usual values are 12 and 591 pixels.
    const auto orUsual = [](int pixels, double usual) { return std::max(pixels < 0 ? Round(usual) : pixels, 1); };
    minDistance = orUsual(minDistance, page.XResolution() / kMillimetresPerInch);
    minWidth = orUsual(minWidth, page.XResolution() / kCentimetresPerInch * kUsualCentimetres);
    minHeight = orUsual(minHeight, page.YResolution() / kCentimetresPerInch * kUsualCentimetres);

    TDIB clean = DespeckledBilevel(page);
    CloseCracks(clean);
    std::vector<TRect> pending{clean.ImageRect()};
    while (!pending.empty()) {
        const TRect part = pending.back();
        pending.pop_back();
        std::vector<TRect> parts = SplitAtBand(clean, Axis::Horizontal, part, minDistance, minHeight);
        if (parts.empty()) parts = SplitAtBand(clean, Axis::Vertical, part, minDistance, minWidth);
        // Pushed in reverse, so that the first part is popped next and its own parts come before
        // its neighbour.
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
        if (!parts.empty()) continue;

        // The border is found in the coordinates of the sub-image, hence the move back by the
        // part's corner.
        const TRect piece = OffsetRect(FindBlackBorder(GetSubImage(clean, part), 0, 0), part.Left, part.Top);
        if (InclusiveWidth(piece) > minWidth && InclusiveHeight(piece) > minHeight) pieces.AddRect(piece);
    }
}

void FindMultipleImagesOverBlackBackgroundUsingBlobs(const TDIB& page, TBlobList& pieces, int minWidth, int minHeight) {
    constexpr int kMinPixels = 10;
    TDIB clean = DespeckledBilevel(page);
    // The pieces are light, and the steps below work on black pixels.
    Invert(clean);
    CloseCracks(clean);
    SegmentBlob(clean, ctFull, minWidth, minHeight, kMinPixels, pieces);
    pieces.MergeEnclosed();
}

}  // namespace quorio
