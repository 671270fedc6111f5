/*
 * Decides whether a page is nearly one tone, first by its histogram and then by its blots. IsPlain
 * does this for both tones: it splits the levels at the Otsu threshold, compares the share of the
 * wanted tone with the minimum, and looks for blots if that share suffices. Blob clean-up reuses
 * the same test by painting the other rectangles onto a small bitmap and asking whether it is
 * black.
 */
#include "image/tone/blank_page.h"

#include <numeric>

#include "image/core/drawing.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/measure/components.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

enum class Tone { White, Black };

int MarginOf(int size, int skipEdgePixel) {
    // A size of 2000 with -5 gives 100 pixels. The product is formed in floating point, so it
    // cannot overflow an int.
    const int margin = skipEdgePixel >= 0 ? skipEdgePixel : RoundSaturated(-1.0 * size * skipEdgePixel / 100);
    return std::min(margin, size / 3);
}

/// The right and bottom margins are a pixel narrower than the others.
TRect ExaminedArea(const TDIB& page, int skipEdgePixel) {
    const int marginX = MarginOf(page.Width(), skipEdgePixel);
    const int marginY = MarginOf(page.Height(), skipEdgePixel);
    // With a margin of 0 the right bound would be the width itself, one past the last column; the
    // intersection brings it back.
    return Intersection(page.ImageRect(), {marginX, marginY, page.Width() - marginX, page.Height() - marginY});
}

bool HasBlot(const TDIB& bilevel, const TRect& area, Tone background, int maxSize) {
    TBlobList blots;
    const int color = background == Tone::White ? bilevel.GetBlackValue() : bilevel.GetWhiteValue();
    SegmentBlobRect(bilevel, area, maxSize, maxSize, 0, 0, blots, color);
    return blots.Count() > 0;
}

bool IsPlain(const TDIB& page, Tone tone, float minPercent, int maxBlotSize, int skipEdgePixel) {
    const TRect area = ExaminedArea(page, skipEdgePixel);
    const THistoValues histo = CalcHisto(page, area);
    const int threshold = OtsuThreshold(histo);
    // The threshold level itself counts as dark. At 255 this is the end of the histogram, and the
    // light range is empty.
    const auto* const firstLight = histo.begin() + threshold + 1;
    const int64_t count = tone == Tone::White ? std::accumulate(firstLight, histo.end(), int64_t{0})
                                              : std::accumulate(histo.begin(), firstLight, int64_t{0});
    if (count < Round64(static_cast<double>(RectArea(area)) * minPercent / 100)) return false;
    if (maxBlotSize <= 0) return true;
    if (page.PixelFormat() == pf1bit) return !HasBlot(page, area, tone, maxBlotSize);

    // Blots are sought in a bilevel image, so other depths are thresholded on a copy and the page
    // stays unchanged.
    TDIB bilevel = Duplicate(page);
    Threshold(bilevel, static_cast<uint8_t>(threshold));
    return !HasBlot(bilevel, area, tone, maxBlotSize);
}

bool IsCoveredByOthers(const TBlobItem& blob, const TBlobList& blobs) {
    constexpr float kCoveredPercent = 99;
    const TRect& rect = blob.Rect;
    TDIB cover(InclusiveWidth(rect), InclusiveHeight(rect), pf1bit);
    BlankAll(cover);
    for (const TBlobItem& other : blobs) {
        // Blobs are told apart by address, so a second blob with an equal rectangle does count as
        // cover.
        if (&other == &blob || !RectsIntersect(other.Rect, rect)) continue;
        // The cover has the blob's size, hence the shared part is moved to the blob's own origin.
        FillRect(cover, OffsetRect(Intersection(other.Rect, rect), -rect.Left, -rect.Top), cover.GetBlackValue());
    }
    return IsBlack(cover, kCoveredPercent, 0, 0);
}

}  // namespace

bool IsBlank(const TDIB& page, float minWhitePercent, int maxSizeBlackElement, int skipEdgePixel) {
    return IsPlain(page, Tone::White, minWhitePercent, maxSizeBlackElement, skipEdgePixel);
}

bool IsBlack(const TDIB& page, float minBlackPercent, int maxSizeWhiteElement, int skipEdgePixel) {
    return IsPlain(page, Tone::Black, minBlackPercent, maxSizeWhiteElement, skipEdgePixel);
}

// One pass is enough: a removal never covers a blob that was not covered before.
void RemoveBigRectsBuiltBySmallRects(TBlobList& blobs) {
    // Going backwards keeps the indices still to be visited valid after a deletion. A deleted blob
    // no longer covers the ones tried later, so of two equal rectangles that nothing else covers,
    // the earlier stays.
    for (int i = blobs.Count() - 1; i >= 0; --i) {
        if (IsCoveredByOthers(blobs.GetItem(i), blobs)) blobs.Delete(i);
    }
}

}  // namespace quorio
