/*
 * Tests how two pictures are compared, how a shift between them is found and how a small mark is
 * located on a page. Pictures with a known shift or cut give the expected position, and slow
 * pixel-by-pixel rules check the searches on random pictures. Ties, areas outside the picture and
 * percentages are part of what must agree, since a faster search could differ there while still
 * finding clear matches. The last test fixes which error is reported for unsuitable depths and
 * sizes.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/errors.h"
#include "image/core/drawing.h"
#include "image/core/pixel_color.h"
#include "image/core/rect_relations.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "image/registration/comparison.h"
#include "image/registration/offsets.h"
#include "image/registration/target_search.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

// The picture moved right by `dx` and down by `dy` on a sheet of its own size, white where it left.
TDIB Shifted(const TDIB& image, int dx, int dy) {
    // Rectangles include their last column and row. For a shift of (7, -4) the cut starts at (-7,
    // 4), so source column 0 lands in column 7 and source row 4 in row 0.
    const TRect sheet = {-dx, -dy, image.Width() - 1 - dx, image.Height() - 1 - dy};
    return GetSubImage(image, sheet, /*blankIfOutside=*/true);
}

// The boxes lie unevenly and at least 14 pixels from the edges, so the shift by (7, -4) used below
// pushes no ink off the sheet.
TDIB Form(TPixelFormat format) {
    TDIB page(150, 90, format);
    BlankAll(page);
    for (const TRect& box : {TRect{35, 25, 99, 29}, {43, 25, 49, 44}, {70, 38, 80, 42}, {120, 60, 130, 75}})
        FillRect(page, box, page.GetBlackValue());
    return page;
}

TEST(Comparison, Correlations) {
    const TDIB image = RandomImage(23, 11, pf8bit);
    TDIB negative = Duplicate(image);
    Invert(negative);
    EXPECT_NEAR(Correlation(image, negative), -1, 1e-12);
    // A flat picture has no variation to divide by; the result is 0.
    EXPECT_EQ(Correlation(image, DuplicateEmpty(image, 77)), 0);
    // The cut reaches the last column and row of the image, so it fits at (5, 3) with nothing to
    // spare.
    EXPECT_NEAR(CorrelationAt(GetSubImage(image, {5, 3, 22, 10}), image, 5, 3), 1, 1e-12);

    const TDIB first = ImageOf({"#.#."});
    const TDIB second = ImageOf({"#..#"}, pf24bit);
    // Two columns agree and two are opposite, which cancels to 0. The mask's '#' pixels select the
    // two opposite columns, leaving -1.
    EXPECT_EQ(Correlation(first, second), 0);
    EXPECT_DOUBLE_EQ(CorrelationWithMask(first, second, ImageOf({"..##"})), -1);
    // This mask has both the wrong size and the wrong depth, and the size is reported.
    EXPECT_EQ(ErrorOf([&] { CorrelationWithMask(first, second, image); }),
              "Correlation available only on same size mask");
    EXPECT_EQ(ErrorOf([&] { CorrelationAt(first, image, 20, 0); }), "Invalid rect !");
}

TEST(Comparison, DistanceTakesTheFirstSquareThatHoldsTheGrey) {
    const auto dots = [](int size, const std::vector<TPoint>& points) {
        return ImageOf(size, size, pf1bit, [&](int x, int y) {
            return std::find(points.begin(), points.end(), TPoint{x, y}) == points.end();
        });
    };
    const TDIB image = dots(20, {{5, 5}});
    EXPECT_EQ(Distance(image, image), 0);
    // The dot at (5, 5) meets (8, 8) in the square of reach 3, at squared distance 9 + 9 = 18. The
    // dot at (5, 9) is nearer, at 16, but needs reach 4, so it is not considered. The two target
    // dots fall on white image pixels, and white lies one pixel away from each.
    EXPECT_EQ(Distance(image, dots(20, {{8, 8}, {5, 9}})), 18 + 1 + 1);
    // The reach ends at (20 / 2 + 20 / 2) / 2 = 10, and a grey that is not found costs 2 * 10 *
    // 10, the squared distance to the corner of that square.
    EXPECT_EQ(Distance(image, dots(20, {})), 2 * 10 * 10);
    // The larger target does hold the dot, but outside the image's own 20 by 20 area, so it is not
    // found.
    EXPECT_EQ(Distance(dots(20, {{19, 19}}), dots(21, {{20, 20}})), 2 * 10 * 10);
    EXPECT_EQ(ErrorOf([&] { Distance(image, dots(19, {})); }), "Invalid rect !");
}

// The search goes ring by ring and skips greys that the target lacks; the rule looks at every square whole.
TEST(Comparison, DistanceAgreesWithSearchingWholeSquares) {
    const auto plainDistance = [](const TDIB& image, const TDIB& target) {
        const int width = image.Width();
        const int height = image.Height();
        const int reach = (width / 2 + height / 2) / 2;
        const auto grayAt = [](const TDIB& of, int x, int y) { return GetPixelGray(of, x, y, gcWeighed); };
        int total = 0;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                const int gray = grayAt(image, x, y);
                if (grayAt(target, x, y) == gray) continue;
                int nearest = INT32_MAX;
                // The loop stops after the first square that holds the grey, and the nearest match
                // inside that square counts, even if a larger square would hold a nearer one.
                for (int k = 1; k <= reach && nearest == INT32_MAX; ++k) {
                    // The limits come from the image, not from the target, which is two columns
                    // wider and one row higher.
                    for (int l = std::max(x - k, 0); l <= std::min(x + k, width - 1); ++l) {
                        for (int m = std::max(y - k, 0); m <= std::min(y + k, height - 1); ++m) {
                            if (grayAt(target, l, m) == gray)
                                nearest = std::min(nearest, (x - l) * (x - l) + (y - m) * (y - m));
                        }
                    }
                }
                total += nearest == INT32_MAX ? 2 * reach * reach : nearest;
            }
        }
        return total;
    };
    std::mt19937 random(3);
    const auto levels = [&](int count, int step) {
        // `count` and `step` are copied because the returned lambda outlives this call; the
        // generator is shared, so the order in which the pictures are built decides what they
        // contain.
        return [&, count, step](int, int) { return random() % count * step; };
    };
    for (const TPixelFormat format : {pf8bit, pf24bit}) {
        const int step = format == pf8bit ? 40 : 0x404040;
        for (const auto& [width, height] : {std::pair{1, 7}, {13, 1}, {17, 11}, {23, 19}}) {
            const TDIB image = ImageOf(width, height, format, levels(5, step));
            const TDIB target = ImageOf(width + 2, height + 1, format, levels(6, step));
            EXPECT_EQ(Distance(image, target), plainDistance(image, target)) << width << " x " << height;
        }
    }
}

TEST(Offsets, EachFinderRecoversAShift) {
    const TDIB form = Form(pf1bit);
    // The two finders take their pictures in opposite order: the shifted one comes first here and
    // second in the XOR search. The ranges 14 and 9 are halved to 7 and 4, so the shift lies just
    // at the limit.
    EXPECT_EQ(FindOffsetProjections(Shifted(form, 7, -4), form, -1, 1000, 1, 1), (TPoint{7, -4}));
    EXPECT_EQ(FindOffsetXor(form, Shifted(form, 7, -4), 14, 9), (TPoint{7, -4}));

    int coefficient = 0;
    const TDIB grey = RandomImage(12, 9, pf8bit);
    EXPECT_EQ(FindCorrelationOffset(grey, GetSubImage(grey, {3, 2, 9, 7}), 100, 100, coefficient), (TPoint{3, 2}));
    EXPECT_EQ(coefficient, 100);
    // Flat pictures offer nothing to correlate. The expected 80 matches 100 less the difference of
    // 51 as a share of 255, which is 20 percent.
    FindCorrelationOffset(DuplicateEmpty(grey, 151), DuplicateEmpty(grey, 100), 0, 0, coefficient);
    EXPECT_EQ(coefficient, 80);
    EXPECT_EQ(ErrorOf([&] { FindCorrelationOffset(grey, form, 2, 2, coefficient); }), "Unsupported bit depth...");
}

TEST(Offsets, XorPlacesASmallerTarget) {
    const TDIB page = RandomImage(150, 40, pf1bit);
    // A band as wide or as tall as the page is placed along the other direction, not taken to be at (0, 0).
    for (const TRect& cut : {TRect{61, 9, 140, 20}, {0, 13, 149, 30}, {77, 0, 77, 39}}) {
        EXPECT_EQ(FindOffsetXor(page, GetSubImage(page, cut), 0, 0), (TPoint{cut.Left, cut.Top}));
    }
    // All placements agree equally well, so the one nearest the middle wins: margins of 16 and 6
    // give (8, 3).
    EXPECT_EQ(FindOffsetXor(TDIB(20, 10, pf1bit), TDIB(4, 4, pf1bit), 0, 0), (TPoint{8, 3}));
    EXPECT_THROW(FindOffsetXor(page, TDIB(151, 5, pf1bit), 0, 0), EIntOverflow);
}

// The searches compare 64 pixels at a time; the rule XORs a cut or shifted copy and counts what agrees.
TEST(Offsets, XorAgreesWithComparingEachPixel) {
    const auto agreeing = [](const TDIB& image, const TDIB& target, TPoint at) {
        int count = 0;
        for (int y = 0; y < target.Height(); ++y) {
            for (int x = 0; x < target.Width(); ++x) {
                const TPoint from{x + at.X, y + at.Y};
                const bool inside = image.Contains(from.X, from.Y);
                count += (inside ? image.GetPixelValue(from.X, from.Y) : image.GetWhiteValue()) ==
                         target.GetPixelValue(x, y);
            }
        }
        return count;
    };
    // Placements take the target's part that lies in the image; shifts bring white in from outside.
    const auto plainPlacement = [&](const TDIB& image, const TDIB& target) {
        // The margin is the room left for the target. The loops go one step past it, so for an
        // image width of 20 and a target width of 4 they try x up to 17, where three target
        // columns are still inside. With no margin, 0 is the one position tried.
        const TPoint margin{image.Width() - target.Width(), image.Height() - target.Height()};
        const auto distance = [&](TPoint p) { return SquaredDistance(p, TPoint{margin.X / 2, margin.Y / 2}); };
        TPoint best;
        int most = 0;
        for (int x = 0; x <= (margin.X == 0 ? 0 : margin.X + 1); ++x) {
            for (int y = 0; y <= (margin.Y == 0 ? 0 : margin.Y + 1); ++y) {
                const TRect inside{0, 0, std::min(target.Width(), image.Width() - x) - 1,
                                   std::min(target.Height(), image.Height() - y) - 1};
                // A target one pixel wide or high has no part left inside at that extra step.
                if (IsEmptyInclusive(inside)) continue;
                const int count = agreeing(image, GetSubImage(target, inside), {x, y});
                // Among equal counts the placement nearest the middle wins; if the distances are
                // equal too, the first one visited stays.
                if (count > most || (count == most && distance({x, y}) < distance(best))) {
                    most = count;
                    best = {x, y};
                }
            }
        }
        return best;
    };
    const auto plainShift = [&](const TDIB& image, const TDIB& target, int xRange, int yRange) {
        TPoint best;
        int most = 0;
        for (int dx = -(xRange / 2); dx <= xRange / 2; ++dx) {
            for (int dy = -(yRange / 2); dy <= yRange / 2; ++dy) {
                // A target moved right by dx holds image column x - dx at its column x, hence the
                // negative offset.
                const int count = agreeing(image, target, {-dx, -dy});
                // Ties are settled differently from placements: the first shift visited stays,
                // counting up from the most negative dx and, within it, the most negative dy.
                if (count > most) {
                    most = count;
                    best = {dx, dy};
                }
            }
        }
        return best;
    };
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        // Widths run from 3 to 142, so rows can take up to three words of 64 pixels and often end
        // in the middle of one.
        TDIB page = RandomImage(3 + random() % 140, 2 + random() % 12, pf1bit, seed);
        if (seed % 2 == 0) InvertPaletteAnPixels(page);
        // The smaller picture may turn out as large as the page; with ranges of 0 both rules then
        // leave (0, 0) as the one candidate.
        const TDIB smaller = RandomImage(1 + random() % page.Width(), 1 + random() % page.Height(), pf1bit, seed + 50);
        EXPECT_EQ(FindOffsetXor(page, smaller, 0, 0), plainPlacement(page, smaller)) << seed;
        const TDIB sameSize = RandomImage(page.Width(), page.Height(), pf1bit, seed + 90);
        EXPECT_EQ(FindOffsetXor(page, sameSize, 9, 5), plainShift(page, sameSize, 9, 5)) << seed;
    }
}

// The 1-bit searches work on words and counts, the others on single pixels: they must agree.
TEST(TargetSearch, FindsAMarkWithASpeck) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        const TDIB page = Form(format);
        TDIB mark = GetSubImage(page, {31, 21, 110, 45});
        mark.SetPixelValue(0, 0, mark.GetBlackValue());

        // The search area may extend far beyond the page.
        const TargetMatch byPixels = FindTargetByPixelMatch(page, mark, {-200, -200, 200, 200}, 90);
        EXPECT_EQ(byPixels.Position, (TPoint{31, 21}));
        // The mark has 80 * 25 = 2000 pixels, and the speck spoils one of them: 1999 / 2000 is
        // 99.95 percent.
        EXPECT_DOUBLE_EQ(byPixels.SimilarityPercentage, 99.95);
        const TargetMatch byCorrelation = FindTargetByCorrelation(page, mark, page.ImageRect(), 80);
        EXPECT_EQ(byCorrelation.Position, (TPoint{31, 21}));
        EXPECT_NEAR(byCorrelation.SimilarityPercentage, 100 * CorrelationAt(mark, page, 31, 21), 1e-9);

        // This part of the page is blank and agrees with the mark's 1514 white pixels out of 2000,
        // 75.7 percent, which is below 90. The position then is half the room in the area, (100 -
        // 80) / 2 and (35 - 25) / 2, without the area's top of 50 added.
        const TargetMatch nowhere = FindTargetByPixelMatch(page, mark, {0, 50, 99, 84}, 90);
        EXPECT_EQ(nowhere.Position, (TPoint{10, 5}));
        EXPECT_EQ(nowhere.SimilarityPercentage, 0);
    }
}

// Two 1-bit images are compared by words, any others pixel by pixel.
TEST(TargetSearch, OneBitPagesAgreeWithTheirGreyCopies) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        const TDIB page = RandomImage(5 + random() % 90, 5 + random() % 20, pf1bit, seed);
        const TDIB grey =
            ImageOf(page.Width(), page.Height(), pf8bit, [&](int x, int y) { return page.GetPixelValue(x, y) * 255; });
        // The cut starts at (3, 2) and is at most half the page in size, so it stays inside even
        // the smallest page of 5 by 5.
        const TRect cut{3, 2, 3 + static_cast<int>(random() % (page.Width() / 2)),
                        2 + static_cast<int>(random() % (page.Height() / 2))};
        const TDIB mark = GetSubImage(page, cut);
        const TDIB greyMark = GetSubImage(grey, cut);
        const TRect roi{-2, -3, page.Width() + 1, page.Height()};
        const int minSimilarity = static_cast<int>(random() % 60);
        const TargetMatch bits = FindTargetByPixelMatch(page, mark, roi, minSimilarity);
        const TargetMatch levels = FindTargetByPixelMatch(grey, greyMark, roi, minSimilarity);
        EXPECT_EQ(bits.Position, levels.Position) << seed;
        // The percentages are compared exactly, so both ways of counting have to end in the same
        // arithmetic.
        EXPECT_EQ(bits.SimilarityPercentage, levels.SimilarityPercentage) << seed;
    }
}

TEST(TargetSearch, PixelsBeyondTheEdgeDiffer) {
    for (const TPixelFormat format : {pf1bit, pf8bit}) {
        const TargetMatch match = FindTargetByPixelMatch(ImageOf({"#.#...", "##...."}, format),
                                                         ImageOf({".#.#", ".##."}, format), {-3, -1, 5, 1}, 50);
        // At x = -1 the mark's first column hangs outside. Its two pixels count as different
        // although they are white, and the other six agree: 6 / 8 is 75 percent.
        EXPECT_EQ(match.Position, (TPoint{-1, 0}));
        EXPECT_EQ(match.SimilarityPercentage, 75);
        // Taken as 100 less the share that differs, to the last bit.
        EXPECT_EQ(FindTargetByPixelMatch(ImageOf({"##."}, format), ImageOf({"#.."}, format), {0, 0, 0, 0}, 0)
                      .SimilarityPercentage,
                  100 - 100.0 / 3);
    }
}

TEST(Matching, RefusesWrongDepthsFirst) {
    const TDIB bits(8, 8, pf1bit);
    const TDIB grey(8, 8, pf8bit);
    const TDIB nibbles(8, 8, pf4bit);
    // Some calls are wrong in two ways and so fix the order of the checks: with a 9 by 8 second
    // image and a 4-bit mask, the size of the images is reported.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { FindOffsetProjections(grey, bits, 2, 2, 1, 1); }, "This operation requires 1 bit per pixel bitmap !"},
        {[&] { FindOffsetXor(grey, bits, 2, 2); }, "This operation requires 1 bit per pixel bitmap !"},
        {[&] { FindOffsetXor(bits, grey, 2, 2); }, "This operation requires 1 bit per pixel bitmap !"},
        {[&] { FindTargetByPixelMatch(grey, nibbles, grey.ImageRect(), 50); }, "Unsupported bit depth..."},
        {[&] { FindTargetByCorrelation(grey, nibbles, grey.ImageRect(), 50); }, "Unsupported bit depth..."},
        {[&] { Correlation(grey, TDIB(8, 9, pf8bit)); }, "Correlation available only on same size image"},
        {[&] { CorrelationWithMask(grey, TDIB(9, 8, pf8bit), nibbles); },
         "Correlation available only on same size image"},
        {[&] { CorrelationWithMask(grey, bits, nibbles); }, "Correlation mask is not 1 bit per pixel"},
    };
    for (const auto& [action, message] : cases) EXPECT_EQ(ErrorOf(action), message);
}

}  // namespace
}  // namespace quorio
