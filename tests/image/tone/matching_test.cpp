/*
 * Checks how two images are compared and how one is located inside or against another. Most
 * expectations come from cutting or shifting a known image, so the right position is known
 * beforehand. Shifted and Form supply those inputs: Form draws the same page at any of the depths
 * used, and Shifted moves a copy of it. The remaining cases fix what the searches report for ties,
 * for poor matches and for sizes or depths that do not fit.
 */
#include <gtest/gtest.h>

#include "base/errors.h"
#include "image/core/drawing.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "image/geometry/shift.h"
#include "image/tone/comparison.h"
#include "image/tone/offsets.h"
#include "image/tone/target_search.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

TDIB Shifted(const TDIB& image, int dx, int dy) {
    TDIB shifted = Duplicate(image);
    ShiftHorizontal(shifted, dx, image.GetWhiteValue());
    ShiftVertical(shifted, dy, image.GetWhiteValue());
    return shifted;
}

TDIB Form(TPixelFormat format) {
    TDIB page(150, 90, format);
    BlankAll(page);
    // The first three boxes lie inside the mark cut out in the target search; the fourth stands
    // apart. All keep clear of the border, so a shift by (7, -4) loses no ink.
    for (const TRect& box : {TRect{35, 25, 99, 29}, {43, 25, 49, 44}, {70, 38, 80, 42}, {120, 60, 130, 75}})
        FillRect(page, box, page.GetBlackValue());
    return page;
}

TEST(Comparison, Correlations) {
    const TDIB image = RandomImage(23, 11, pf8bit);
    TDIB negative = Duplicate(image);
    Invert(negative);
    EXPECT_NEAR(Correlation(image, negative), -1, 1e-12);
    // A flat image has no variance to divide by, and the result is defined as 0.
    EXPECT_EQ(Correlation(image, DuplicateEmpty(image, 77)), 0);
    EXPECT_NEAR(CorrelationAt(GetSubImage(image, {5, 3, 22, 10}), image, 5, 3), 1, 1e-12);

    // Two of the four pixels agree and two disagree, which cancels to 0. The mask's black pixels
    // pick the last two, where the images are opposite, hence -1.
    const TDIB first = ImageOf({"#.#."});
    const TDIB second = ImageOf({"#..#"}, pf24bit);
    EXPECT_EQ(Correlation(first, second), 0);
    EXPECT_DOUBLE_EQ(CorrelationWithMask(first, second, ImageOf({"..##"})), -1);
    EXPECT_EQ(ErrorOf([&] { CorrelationWithMask(first, second, image); }),
              "Correlation available only on same size mask");
    // Four columns placed at 20 would end at column 23, one past the last.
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
    // The square around (5, 5) grows until it meets (8, 8) at reach 3, giving 9 + 9 = 18, although
    // (5, 9) is nearer at 16. The two extra dots each cost 1, since white lies right beside them.
    EXPECT_EQ(Distance(image, dots(20, {{8, 8}, {5, 9}})), 18 + 1 + 1);
    EXPECT_EQ(Distance(image, dots(20, {})), 2 * 10 * 10);
    // The dot at (20, 20) is one diagonal step away but outside the first image's 20 x 20 pixels,
    // so it is not found and the full charge applies.
    EXPECT_EQ(Distance(dots(20, {{19, 19}}), dots(21, {{20, 20}})), 2 * 10 * 10);
    EXPECT_EQ(ErrorOf([&] { Distance(image, dots(19, {})); }), "Invalid rect !");
}

TEST(Offsets, EachFinderRecoversAShift) {
    const TDIB form = Form(pf1bit);
    // The two finders take their images in opposite order: the shifted one comes first here and
    // second in the XOR search.
    EXPECT_EQ(FindOffsetProjections(Shifted(form, 7, -4), form, -1, 1000, 1, 1), (TPoint{7, -4}));
    EXPECT_EQ(FindOffsetXor(form, Shifted(form, 7, -4), 14, 9), (TPoint{7, -4}));

    int coefficient = 0;
    const TDIB grey = RandomImage(12, 9, pf8bit);
    EXPECT_EQ(FindCorrelationOffset(grey, GetSubImage(grey, {3, 2, 9, 7}), 100, 100, coefficient), (TPoint{3, 2}));
    EXPECT_EQ(coefficient, 100);
    // Two flat images cannot be correlated. The expected 80 matches their grey difference: 51 of
    // 255 is 20 percent, taken from 100.
    FindCorrelationOffset(DuplicateEmpty(grey, 151), DuplicateEmpty(grey, 100), 0, 0, coefficient);
    EXPECT_EQ(coefficient, 80);
    EXPECT_EQ(ErrorOf([&] { FindCorrelationOffset(grey, form, 2, 2, coefficient); }), "Unsupported bit depth...");
}

TEST(Offsets, XorPlacesASmallerTarget) {
    const TDIB page = RandomImage(150, 40, pf1bit);
    for (const TRect& cut : {TRect{61, 9, 140, 20}, {0, 13, 149, 30}, {77, 0, 77, 39}}) {
        EXPECT_EQ(FindOffsetXor(page, GetSubImage(page, cut), 0, 0), (TPoint{cut.Left, cut.Top}));
    }
    // Every placement fits equally well, and the centred one is returned: (20 - 4) / 2 = 8 and (10
    // - 4) / 2 = 3.
    EXPECT_EQ(FindOffsetXor(TDIB(20, 10, pf1bit), TDIB(4, 4, pf1bit), 0, 0), (TPoint{8, 3}));
    EXPECT_THROW(FindOffsetXor(page, TDIB(151, 5, pf1bit), 0, 0), EIntOverflow);
}

// The 1-bit searches work on words and counts, the others on single pixels: they must agree.
TEST(TargetSearch, FindsAMarkWithASpeck) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        const TDIB page = Form(format);
        TDIB mark = GetSubImage(page, {31, 21, 110, 45});
        // The speck spoils one pixel of the 80 x 25 mark, so the best match is 1999 of 2000, or
        // 99.95 percent.
        mark.SetPixelValue(0, 0, mark.GetBlackValue());

        const TargetMatch byPixels = FindTargetByPixelMatch(page, mark, {-200, -200, 200, 200}, 90);
        EXPECT_EQ(byPixels.Position, (TPoint{31, 21}));
        EXPECT_DOUBLE_EQ(byPixels.SimilarityPercentage, 99.95);
        const TargetMatch byCorrelation = FindTargetByCorrelation(page, mark, page.ImageRect(), 80);
        EXPECT_EQ(byCorrelation.Position, (TPoint{31, 21}));
        EXPECT_NEAR(byCorrelation.SimilarityPercentage, 100 * CorrelationAt(mark, page, 31, 21), 1e-9);

        // No placement in this area reaches 90 percent. The position is then the centred one, (100
        // - 80) / 2 = 10 and (35 - 25) / 2 = 5, without the area's top of 50 added.
        const TargetMatch nowhere = FindTargetByPixelMatch(page, mark, {0, 50, 99, 84}, 90);
        EXPECT_EQ(nowhere.Position, (TPoint{10, 5}));
        EXPECT_EQ(nowhere.SimilarityPercentage, 0);
    }
}

TEST(TargetSearch, PixelsBeyondTheEdgeDiffer) {
    for (const TPixelFormat format : {pf1bit, pf8bit}) {
        const TargetMatch match = FindTargetByPixelMatch(ImageOf({"#.#...", "##...."}, format),
                                                         ImageOf({".#.#", ".##."}, format), {-3, -1, 5, 1}, 50);
        // The mark's first column hangs over the left edge and counts as different although it is
        // white. The other six of eight pixels agree, which makes 75 percent.
        EXPECT_EQ(match.Position, (TPoint{-1, 0}));
        EXPECT_EQ(match.SimilarityPercentage, 75);
    }
}

}  // namespace
}  // namespace quorio
