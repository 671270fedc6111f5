#include "image/geometry/skew.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/units.h"
#include "image/core/drawing.h"
#include "image/core/whole_image.h"
#include "image/geometry/deskew.h"
#include "image/geometry/resampling.h"
#include "support/images.h"
#include "support/pages.h"

namespace quorio {
namespace {

using namespace testing;

TDIB SkewedPage(TPixelFormat format, double skew) {
    TDIB page = TextPage(format, 1500, 1000);
    Rotate(page, -skew, false, page.GetWhiteValue());
    return page;
}

TEST(Skew, TurnedPagesAreMeasuredAndComeOutStraight) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        for (const double skew : {-3.0, -0.7, 0.0, 1.5, 3.0}) {
            SCOPED_TRACE(skew);
            TDIB page = SkewedPage(format, skew);
            EXPECT_NEAR(DetectSkewNew(page, 5, {}, 0), skew, 0.2);
            EXPECT_NEAR(AutoDeskew(page, 5, 0, 0, 0, kFillFromEdge, skew > 0), skew, 0.2);
            EXPECT_NEAR(DetectSkew(page, 5, 0, 0, 0), 0, 0.2);
        }
    }
}

/// The unevenness of the staircases that climb by `offset`, pixel by pixel and in every second row.
int64_t SlowScore(const TDIB& page, int offset) {
    const int rows = std::abs(offset);
    const int length = page.Width() / (rows + 1);
    std::vector<int32_t> counts((page.Height() - rows) / 2);
    for (int line = 0; line < std::ssize(counts); ++line) {
        for (int i = 0; i < (rows + 1) * length; ++i) {
            counts[line] += page.GetPixelValue(offset > 0 ? page.Width() - 1 - i : i, 2 * line + i / length) == 0;
        }
    }
    return SumSquaredDeviations(counts);
}

TEST(Skew, InNoiseEveryPixelCounts) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const TDIB noise = RandomImage(seed % 2 == 0 ? 128 : 131, 90, pf1bit, seed);
        int best = 0;
        for (int rows = 1; rows <= 11; ++rows) {
            for (const int offset : {-rows, rows})
                best = SlowScore(noise, offset) > SlowScore(noise, best) ? offset : best;
        }
        EXPECT_DOUBLE_EQ(DetectSkew(noise, 5, 0.1, 2, 0), RadToDeg(std::asin(1.0 * best / noise.Width())));
    }
}

TEST(Skew, AStraightFrameMisleadsUnlessItIsSkipped) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        TDIB page = SkewedPage(format, 2);
        AddBorder(page, 150, page.GetBlackValue());
        EXPECT_NEAR(DetectSkew(page, 5, 0, 0, 0), 0, 0.2);
        for (const int skip : {kSkipBlackBorders, 150, -12})
            EXPECT_NEAR(DetectSkew(page, 5, 0, 0, skip), 2, 0.2) << skip;
    }
}

TEST(Skew, NothingToMeasureGivesZero) {
    TDIB blank(300, 200, pf1bit);
    BlankAll(blank);
    EXPECT_EQ(DetectSkew(blank, 5, 0, 0, 0), 0);
    EXPECT_EQ(DetectSkewNew(blank, 5, {}, 0), 0);
    const TDIB page = SkewedPage(pf1bit, 2);
    EXPECT_EQ(DetectSkew(page, 0, 1, 0, 0), 0);
    EXPECT_EQ(DetectSkewNew(page, 0, {}, 0), 0);
    EXPECT_ANY_THROW(DetectSkewNew(page, 91, {}, 0));
    EXPECT_ANY_THROW(DetectSkew24Bit(page, 5, 0, 0, 0));
}

}  // namespace
}  // namespace quorio
