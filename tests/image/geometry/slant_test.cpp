/*
 * Draws leaning strokes and checks the sign and size of the measured slant, its correction, and
 * the count of contour pixels.
 */
#include "image/geometry/slant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "image/core/ink_search.h"
#include "image/core/whole_image.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

/// Strokes whose tops lie `lean` pixels to the right for each row.
TDIB Strokes(double lean) {
    return ImageOf(301, 60, pf1bit, [=](int x, int y) {
        // Row 30 is the pivot, and rows above it move right for a positive lean: 0.25 moves row 10
        // by 5 pixels. The expected angle is atan(0.25), about 14 degrees.
        const int along = x + static_cast<int>(std::lround((y - 30) * lean));
        return y < 5 || y > 54 || along < 40 || along > 260 || along % 20 > 3;
    });
}

double SlantOf(const TDIB& image) {
    return EvaluateSlant(image, image.ImageRect(), 10);
}

TEST(Slant, IsNegativeForALeanToTheRight) {
    EXPECT_EQ(SlantOf(Strokes(0)), 0);
    EXPECT_NEAR(SlantOf(Strokes(0.25)), -14, 2);
    EXPECT_NEAR(SlantOf(Strokes(-0.25)), 14, 2);

    TDIB inkIsOne = Strokes(0.25);
    InvertPaletteAnPixels(inkIsOne);
    // The contour must not depend on which pixel value is ink.
    EXPECT_EQ(ChainCodesCount(inkIsOne), ChainCodesCount(Strokes(0.25)));
}

TEST(Slant, OneLocalCorrectionGoesHalfway) {
    TDIB image = Strokes(0.25);
    CorrectLocalSlant(image, 0);
    EXPECT_NEAR(EvaluateSlant(image, image.ImageRect(), 1), -7, 2);
}

TEST(Slant, ShearSetsTheMarginUprightAndUncoversWhite) {
    TDIB image = Strokes(0.25);
    Shear(image);
    for (const int y : {7, 30, 52}) {
        EXPECT_NEAR(FindBlackLeftPixel(image, y), 40, 1);
        EXPECT_LT(FindBlackRightPixel(image, y), 270);
    }
}

TEST(Slant, EdgePixelsAreTheContour) {
    const TDIB square = ImageOf(20, 20, pf8bit, [](int x, int y) { return x < 10 && y < 10 ? 0 : 255; });
    // A square of ten by ten has 4 * 10 - 4 = 36 pixels on its border.
    EXPECT_EQ(CountEdgePixels(square, square.ImageRect()), 36);
    EXPECT_EQ(CountEdgePixelsPercentage(square, {0, 0, 9, 9}), 45);
}

}  // namespace
}  // namespace quorio
