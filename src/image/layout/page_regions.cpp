/*
 * Splits a page into text and picture rectangles. The main finder builds a pyramid of reductions
 * and walks it from the coarsest level down, testing each component for lines of text and erasing
 * what passes from a working copy. The walk has to end before the results are collected, because a
 * region that failed is judged by its pieces on finer levels. The older finder uses a single
 * reduction and compares the heights of the components inside each region.
 */
#include "image/layout/page_regions.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/drawing.h"
#include "image/core/rect_relations.h"
#include "image/core/reduction.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/layout/bound_box.h"
#include "image/layout/line_removal.h"
#include "image/measure/components.h"
#include "image/measure/resolution.h"
#include "image/tone/profile_tools.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

/// The page's pixels that a rectangle of its reduction stands for.
TRect Enlarged(const TRect& rect, int factor) {
    // Both edges are inclusive, so the far one is scaled as the start of the next pixel, less 1:
    // with a factor of 4, 2..3 becomes 8..15.
    return {CheckedMul(rect.Left, factor), CheckedMul(rect.Top, factor), CheckedMul(rect.Right + 1, factor) - 1,
            CheckedMul(rect.Bottom + 1, factor) - 1};
}

/// The period at which the rows have least ink, among those that about divide the profile; 0 when none does.
int FindLinePitch(const std::vector<int>& profile, int minPitch, int maxPitch) {
    const int rows = static_cast<int>(profile.size());
    int best = 0;
    int64_t leastInk = std::numeric_limits<int>::max();
    for (int pitch = std::min(maxPitch, rows); pitch >= std::max(minPitch, 1); --pitch) {
        // The remainder may be a tenth of the pitch, in whole rows. Of 100 rows a pitch of 33
        // leaves 1 and passes, while 30 leaves 10 and fails; a pitch below 10 must divide exactly.
        if (rows % pitch > pitch / 10) continue;
        int64_t ink = 0;
        for (int row = 0; row < rows; row += pitch) ink += profile[row];
        // Pitches are tried from large to small, so the smaller one wins a tie.
        if (ink <= leastInk) {
            leastInk = ink;
            best = pitch;
        }
    }
    return best;
}

enum class Content { Undecided, Text, Picture };

struct Region {
    TRect Rect;
    Content Class = Content::Undecided;
};

/// Level 0 is the page, and each further level half the size of the one before.
class RegionPyramid {
public:
    explicit RegionPyramid(const TDIB& page)
        : FPage(page), FXDpi(UsableResolution(page, Axis::Horizontal)), FYDpi(UsableResolution(page, Axis::Vertical)) {
        constexpr int kSmallestSide = 100;
        FImages.push_back(Duplicate(page));
        // Both sides must exceed the limit for another level: 800 x 1600 gives 400 x 800, 200 x
        // 400 and 100 x 200, then stops.
        while (FImages.back().Width() > kSmallestSide && FImages.back().Height() > kSmallestSide) {
            FImages.push_back(GetQuarterResolutionBlackDIB(FImages.back()));
        }
        FRegions.resize(FImages.size());
    }

    void Detect(const std::function<void(int)>& report) {
        for (int level = CoarsestLevel(); level >= 1; --level) {
            // Once a level is all text, the finer ones are not examined and their region lists
            // stay empty.
            if (ResolveLevel(level, report)) return;
        }
    }

    void Collect(TBlobList& textRects, TBlobList& imageRects) const {
        for (int level = CoarsestLevel(); level >= 1; --level) {
            for (const Region& region : FRegions[level]) {
                if (IsTiny(region.Rect)) continue;
                // Coarse levels come first, so a piece inside a region already taken is not
                // reported again.
                if (textRects.Enclosed(region.Rect) >= 0 || imageRects.Enclosed(region.Rect) >= 0) continue;
                const Content content = Classify(region, level);
                if (content != Content::Undecided) {
                    (content == Content::Text ? textRects : imageRects).AddRect(region.Rect);
                }
            }
        }
    }

private:
    int CoarsestLevel() const { return static_cast<int>(FImages.size()) - 1; }
    TDIB& WithoutText() { return FImages.front(); }

    bool IsTiny(const TRect& rect) const {
        constexpr double kSmallestPerInch = 50;
        // At 300 dpi this is 6 pixels, and a region 5 wide is tiny.
        return InclusiveWidth(rect) < Round(FXDpi / kSmallestPerInch) ||
               InclusiveHeight(rect) < Round(FYDpi / kSmallestPerInch);
    }

    /// Whether every region of the level proved to be text.
    bool ResolveLevel(int level, const std::function<void(int)>& report) {
        constexpr double kFramePercent = 5;
        constexpr double kSpecksPerInch = 100;

        TBlobList components;
        SegmentBlob(FImages[level], ctStrong, 0, 0, 0, components);
        components.RemoveByWheightPercent(0, kFramePercent);
        components.MergeEnclosed();

        bool resolved = true;
        FRegions[level].resize(components.Count());
        for (int i = components.Count() - 1; i >= 0; --i) {
            if (report) report(i);
            Region& region = FRegions[level][i];
            // The box is measured on the untouched page, whereas the tests for text read the copy
            // from which found text has been erased.
            region.Rect = FindBoundBox(FPage, Enlarged(components.GetItem(i).Rect, 1 << level),
                                       Round(FXDpi / kSpecksPerInch), Round(FYDpi / kSpecksPerInch));
            // Stays undecided, yet does not send the search to a finer level.
            if (IsTiny(region.Rect)) continue;
            // The reductions were made before any text was erased, so text accepted on a coarser
            // level turns up again here.
            if (FText.Enclosed(region.Rect) >= 0 || TakeIfText(region.Rect)) {
                region.Class = Content::Text;
            } else {
                resolved = false;
            }
        }
        return resolved;
    }

    bool TakeIfText(const TRect& rect) {
        if (!IsParagraph(rect) && !IsTextLine(WithoutText(), rect)) return false;
        FText.AddRect(rect);
        // Later regions that overlap this one are then judged without its ink.
        FillRect(WithoutText(), rect, FPage.GetWhiteValue());
        return true;
    }

    /// Whether all its lines but one look like text.
    bool IsParagraph(const TRect& rect) {
        constexpr double kMinPitchInches = 0.08;
        constexpr double kMaxPitchInches = 0.3;

        std::vector<int> profile = CreateXHistBlack(WithoutText(), rect, /*thresholded=*/true);
        SmoothHistGaussian(profile);
        // At 300 dpi the pitch is sought between 24 and 90 rows.
        const int pitch = FindLinePitch(profile, Round(FYDpi * kMinPitchInches), Round(FYDpi * kMaxPitchInches));
        if (pitch == 0) return true;  // a single strip, which is allowed to fail

        int failures = 0;
        // Strips start at the top of the region, and a remainder lower than one pitch is not
        // tested. The second failure ends the loop.
        for (int top = rect.Top; top + pitch - 1 <= rect.Bottom && failures <= 1; top += pitch) {
            failures += !IsTextLine(WithoutText(), {rect.Left, top, rect.Right, top + pitch - 1});
        }
        return failures <= 1;
    }

    /// An undecided region is what nearly all of its pieces on the next finer level are.
    Content Classify(const Region& region, int level) const {
        constexpr double kPiecePercent = 80;
        constexpr int kNegligibleShare = 20;

        if (region.Class != Content::Undecided) return region.Class;
        // There are no finer regions to ask, so what did not prove to be text is a picture.
        if (level == 1) return Content::Picture;
        // Without pieces the picture area would be 0, and the region would pass for text below.
        if (FRegions[level - 1].empty()) return Content::Undecided;

        int64_t textArea = 0;
        int64_t pictureArea = 0;
        for (const Region& piece : FRegions[level - 1]) {
            if (RectOverlapPercent(region.Rect, piece.Rect) <= kPiecePercent) continue;
            const Content content = Classify(piece, level - 1);
            if (content == Content::Text) textArea += RectArea(piece.Rect);
            if (content == Content::Picture) pictureArea += RectArea(piece.Rect);
        }
        const int64_t negligible = RectArea(region.Rect) / kNegligibleShare;
        // In a region of 100000 pixels, 5000 is the bound: 4000 of picture make it text; 50000 of
        // picture with 2000 of text make it a picture. With both at 5000 or more it stays
        // undecided, and Collect turns to its pieces.
        if (pictureArea < negligible) return Content::Text;
        return textArea < negligible ? Content::Picture : Content::Undecided;
    }

    const TDIB& FPage;
    int FXDpi;
    int FYDpi;
    // Level 0 is the working copy that loses its text; the other levels are not updated.
    std::vector<TDIB> FImages;
    std::vector<std::vector<Region>> FRegions;
    TBlobList FText;
};

/// Widens the area over the components that it meets, and tells whether they are characters.
bool GrowOverCharacters(TRect& area, const TBlobList& components, int maxHeight) {
    constexpr int kMinCharacters = 3;
    constexpr int kCharactersPerTall = 100;

    int small = 0;
    int tall = 0;
    for (const TBlobItem& component : components) {
        if (!RectsIntersect(area, component.Rect)) continue;
        // The area grows during the pass, so a component can be met only because an earlier one
        // widened it. The caller sees the growth even when the answer is no.
        area = MergeRects(area, component.Rect);
        ++(InclusiveHeight(component.Rect) > maxHeight ? tall : small);
    }
    // The whole-number division allows one tall component per full hundred small ones: 99 small
    // ones allow none, 100 allow one.
    return small >= kMinCharacters && small / kCharactersPerTall >= tall;
}

}  // namespace

bool IsTextLine(const TDIB& image, const TRect& rect) {
    constexpr double kMinDensityPercent = 15;
    constexpr double kMaxDensityPercent = 70;
    constexpr int kKindsOfGap = 2;

    const TRect box = FindBoundBox(image, rect, 0, 0);
    std::vector<int> profile = CreateYHistBlack(image, box, /*thresholded=*/true);
    // The share of black pixels in the box: 12000 in a box of 1000 x 40 are 30 percent.
    const double density = std::accumulate(profile.begin(), profile.end(), 0.0) * 100 / double(RectArea(box));
    if (density <= kMinDensityPercent || density >= kMaxDensityPercent) return false;

    RasterizeHist(profile, 1, 0, 1);
    std::vector<int> gaps = QuantizeBiLevelHist(profile);
    // Negative entries are the gaps and become positive lengths; the others become 0.
    for (int& run : gaps) run = std::max(-run, 0);

    std::vector<int> frequencies = HistoFrequencies(gaps);
    // The zeros stand for entries that are no gaps and would otherwise form a peak of their own.
    frequencies[0] = 0;
    SmoothHist(frequencies, 3);
    const std::vector<int> marks = FindHistPicksAndValley(frequencies, /*globalOnly=*/false);
    return std::count(marks.begin(), marks.end(), kPeak) == kKindsOfGap;
}

void FindImageAndTextRects(const TDIB& page, TBlobList& textRects, TBlobList& imageRects,
                           const std::function<void(int)>& report) {
    constexpr double kMergePercent = 50;

    RequireFormat(page, pf1bit);
    textRects.Clear();
    imageRects.Clear();

    RegionPyramid pyramid(page);
    pyramid.Detect(report);
    pyramid.Collect(textRects, imageRects);
    for (TBlobList* regions : {&textRects, &imageRects}) {
        regions->MergeOverlapped(kMergePercent);
        // The centroids must be computed after merging and before the sort that uses them.
        regions->CalcPseudoCentroid();
        regions->SortByCentroid();
    }
}

int FindImageAndTextRectsOld(const TDIB& page, int /*minCharHeight*/, int maxCharHeight, TBlobList& imageRects,
                             TBlobList& textRects) {
    constexpr int kReduction = 8;

    RequireFormat(page, pf1bit);
    const int maxHeight = Round(maxCharHeight / kPointsPerInch * page.YResolution());
    TDIB unruled = Duplicate(page);
    // Works on the copy. A vertical line must be longer than the highest character allowed, or
    // stems of letters would be erased as lines.
    RemoveLines(unruled, {.MinLen = Round(page.XResolution() / 3.0), .MinRatio = 8},
                {.MinLen = CheckedAdd(maxHeight, 1), .MinRatio = 10}, {});

    SegmentBlob(GetSmallBlackDIB(unruled), ctFull, 0, 0, 0, textRects);
    textRects.MergeOverlapped(0);
    TBlobList components;
    SegmentBlob(unruled, ctFull, 2, 2, 4, components);

    // Runs backwards, because deleting an entry moves the ones after it.
    for (int i = textRects.Count() - 1; i >= 0; --i) {
        TBlobItem& candidate = textRects.GetItem(i);
        // A fresh item drops the other figures, which were measured on the reduction.
        candidate = {.Rect = Enlarged(candidate.Rect, kReduction)};
        TRect grown = candidate.Rect;
        if (GrowOverCharacters(grown, components, maxHeight)) continue;
        // A picture gets the widened rectangle, whereas text keeps the one from the reduction.
        imageRects.AddRect(grown);
        textRects.Delete(i);
    }
    textRects.MergeOverlapped(0);
    return textRects.Count();
}

}  // namespace quorio
