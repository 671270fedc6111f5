/*
 * Checks the turning, scaling and warping of images, and the matrix arithmetic, against results
 * reached another way. Turns are compared with a slow model that reads one pixel at a time,
 * interpolation with numbers small enough to trace by hand. Rotate and MultiplyResolution change
 * their image in place, so tests that need the source again turn a duplicate, whereas Affine and
 * Warp return their result.
 */
#include "image/geometry/resampling.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/whole_image.h"
#include "image/geometry/dense_matrix.h"
#include "image/geometry/warp.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;
using Values = std::vector<std::vector<int>>;

TEST(Rotate, TurnsClockwiseAndAffineTheOtherWay) {
    for (const TPixelFormat format : kAllFormats) {
        TDIB image = ImageOf({"##...", "#....", "....#"}, format);
        Rotate(image, 90, true, image.GetWhiteValue());
        EXPECT_EQ(PictureOf(image), (Picture{".##", "..#", "...", "...", "#.."}));
        // Turning back restores the 5 x 3 picture, but the image keeps its 3 x 5 size. Only the
        // middle three columns fit, and the rows above and below, which no source pixel covers,
        // take the black fill.
        Rotate(image, -90, false, image.GetBlackValue());
        EXPECT_EQ(PictureOf(image), (Picture{"###", "#..", "...", "...", "###"}));

        TDIB square = ImageOf({"##.", "...", "..."}, format);
        RotateAffine(square, 90, 1, 1, 0);
        EXPECT_EQ(PictureOf(square), (Picture{"...", "#..", "#.."}));
    }
}

// Each pixel is the source's pixel nearest to its point turned back about the centre, read one at a time. Rows are
// made in strips; the wide page and the slight angles give rows that cross the edges of a strip. Turns at and beyond
// the limits of copying rows in runs, 60 degrees from upright and nearly upright, and images of a pixel or two, agree
// too.
TEST(Rotate, TakesTheNearestPixelOfTheTurnedBackPoint) {
    for (const TPixelFormat format : kAllFormats) {
        for (const auto& size : {std::pair(37, 23), {64, 65}, {3, 130}, {1100, 9}, {1, 1}, {2, 1}, {1, 5}, {33, 2}}) {
            const int width = size.first, height = size.second;
            const TDIB source = RandomImage(width, height, format, width);
            for (const double degrees : {7.0, -12.5, 33.3, 181.0, 0.0, 0.3, -0.2, 60.0, -60.0, 59.9999, -59.9999,
                                         60.0001, 0.081, -0.0811, 0.08, 45.0, 30.0}) {
                for (const bool canResize : {false, true}) {
                    TDIB turned = Duplicate(source);
                    Rotate(turned, degrees, canResize, 1);
                    const double cosine = std::cos(DegToRad(degrees));
                    const double sine = std::sin(DegToRad(degrees));
                    // Both centres are whole pixels, halved as integers.
                    const int centreX = turned.Width() / 2, centreY = turned.Height() / 2;
                    const int sourceCentreX = width / 2, sourceCentreY = height / 2;
                    const TDIB expected = ImageOf(turned.Width(), turned.Height(), format, [&](int x, int y) {
                        const double dx = x - centreX;
                        const double dy = y - centreY;
                        // This is the inverse of a clockwise turn. At 90 degrees the pixel one to
                        // the right of the centre, dx = 1 and dy = 0, reads the source pixel one
                        // above its centre.
                        const int fromX = Round(dx * cosine + dy * sine + sourceCentreX);
                        const int fromY = Round(-dx * sine + dy * cosine + sourceCentreY);
                        return source.Contains(fromX, fromY) ? source.GetPixelValue(fromX, fromY) : 1;
                    });
                    EXPECT_EQ(ValuesOf(turned), ValuesOf(expected))
                        << width << " x " << height << ", " << BitsPerPixel(format) << " bits, " << degrees
                        << (canResize ? " resized" : "");
                }
            }
        }
    }
}

// The turned page goes into memory that an earlier page left dirty; every pixel must still be written, and the bits
// after each row's last pixel come out clear.
TEST(Rotate, LeavesNothingOfAnEarlierPageInUsedMemory) {
    constexpr int kWidth = 1501, kHeight = 701;  // large enough for the memory to be reused
    for (const TPixelFormat format : kAllFormats) {
        const TDIB source = RandomImage(kWidth, kHeight, format, 5);
        // Copied before the dirty page exists: a copy made after that page is freed could take its
        // memory and overwrite the pattern before Rotate gets there.
        TDIB turned = Duplicate(source);
        const Values turnedValues = ValuesOf([&] {
            TDIB clean = Duplicate(source);
            Rotate(clean, 7, false, 1);
            return clean;
        }());
        {
            TDIB dirty(kWidth, kHeight, format);
            // The pattern mixes set and clear bits, so leftovers differ from black as well as from
            // white. The block must end before Rotate runs, or the memory would not be free for
            // reuse.
            FillAll(dirty, 0xA5);
        }
        Rotate(turned, 7, false, 1);
        EXPECT_EQ(ValuesOf(turned), turnedValues) << BitsPerPixel(format) << " bits";
        EXPECT_EQ(SetBitAfterTheRows(turned), "") << BitsPerPixel(format) << " bits";
    }
}

TEST(MultiplyResolution, AveragesWithWhiteBeyondTheImage) {
    TDIB image = ImageOf(2, 1, pf8bit, [](int x, int) { return x * 100; });
    MultiplyResolution(image, 7);
    // Even positions of the first row keep the source pixels. The 101 between them fits weights of
    // 3/8 for 0 and 100 and 1/16 for each of the four white pixels above and below: 37.5 + 63.75 =
    // 101.25. The 216 is the mean of 100 and three whites.
    EXPECT_EQ(ValuesOf(image), (Values{{0, 101, 100, 197}, {150, 152, 181, 216}}));
}

// The white border that the means are taken with must not become pixels of their own.
TEST(MultiplyResolution, LeavesAnImageWithoutPixelsWithout) {
    for (const TPoint size : {TPoint{0, 5}, TPoint{3, 0}, TPoint{0, 0}}) {
        TDIB image(size.X, size.Y, pf8bit, 300, 300);
        MultiplyResolution(image, 2);
        EXPECT_EQ(image.Width(), 2 * size.X) << size.X << " x " << size.Y;
        EXPECT_EQ(image.Height(), 2 * size.Y) << size.X << " x " << size.Y;
        EXPECT_EQ(image.PixelFormat(), pf8bit);
        EXPECT_EQ(image.XResolution(), 300);
    }
}

TEST(ScaleAndCenterTo, AveragesChannelsAndStaysInsideTheRectangle) {
    const TDIB image = ImageOf(4, 4, pf24bit, [](int x, int y) {
        return y == 3 ? 0 : x % 2 == 0 ? 0x000100 : 0x0A0400;
    });
    TDIB target(2, 4, pf24bit);
    // The rectangle reaches to x = 9 and is cut off at the image. Its 4 x 3 pixels are halved to
    // two columns and, rounded up, two rows, centred between white ones. The black row 3 lies
    // outside and must not darken them.
    ScaleAndCenterTo(image, {0, 0, 9, 2}, target);
    const std::vector white{0xFFFFFF, 0xFFFFFF};
    // Means are taken by channel: 0x01 and 0x04 give 0x02. Averaging the packed values would carry
    // the lost half into the lowest channel, as 0x050280.
    const std::vector mean{0x050200, 0x050200};
    EXPECT_EQ(ValuesOf(target), (Values{white, mean, mean, white}));

    TDIB larger(4, 2, pf1bit);
    ScaleAndCenterTo(ImageOf({"#."}), {0, 0, 1, 0}, larger);
    EXPECT_EQ(PictureOf(larger), (Picture{"##..", "##.."}));
}

TEST(Affine, InterpolatesWithinTheRangeOfAPixel) {
    const TDIB image = ImageOf(5, 4, pf8bit, [](int x, int) { return std::array{0, 200, 250, 100, 0}[x]; });
    const auto secondRow = [&](double shift, TInterpolation how) {
        return ValuesOf(Affine(image, shift, 1, 0, 0, 0, 1, how, 7))[1];
    };
    EXPECT_EQ(secondRow(2, ipNearest), (std::vector{250, 100, 0, 7, 7}));
    EXPECT_EQ(secondRow(-0.5, ipBilinear), (std::vector{0, 100, 225, 175, 50}));
    // Pixel x reads the source at x + 0.5 with weights of -1/8, 5/8, 5/8 and -1/8. At x = 1 this
    // gives 268.75, held to 255; at x = 2 it gives 193.75. Where one of the four neighbours is
    // missing, the fill value 7 stands.
    EXPECT_EQ(secondRow(0.5, ipCubic), (std::vector{7, 255, 194, 7, 7}));
    // The source position is far beyond the range of an int, and must still count as outside the
    // image.
    EXPECT_EQ(secondRow(1e300, ipNearest), std::vector(5, 7));
}

TEST(Warp, RecoversThePolynomialOfItsPoints) {
    const TDIB image = RandomImage(40, 30, pf8bit);
    std::vector<ControlPoint> points;
    for (const double y : {0, 10, 25}) {
        // Nine points overdetermine the six coefficients, and three distinct values of x are
        // needed to fix the square term. With 97 as divisor no whole x lands halfway between two
        // rows, so tiny errors of the fit do not change the nearest pixel.
        for (const double x : {0, 15, 39}) points.push_back({{x, y}, {x + 5, y + x * x / 97}});
    }
    EXPECT_EQ(ValuesOf(Warp(image, points, 6, ipNearest, 0)),
              ValuesOf(Quadratic(image, {5, 1}, {0, 0, 1, 1.0 / 97}, ipNearest, 0)));
    EXPECT_EQ(ErrorOf([&] { Warp(image, points, 4, ipBilinear, 0); }), "bad interpolation quadratic");
    EXPECT_EQ(ErrorOf([&] { Warp(image, points, 7, ipNearest, 0); }), "Too many coefficient polynomials!");
    EXPECT_EQ(ErrorOf([&] { Warp(image, {}, 1, ipNearest, 0); }), "control points must be >= polynomials coefficient!");
}

TEST(DenseMatrix, EqualColumnsShareThePseudoInverse) {
    const TDenseMatrix matrix(2, 2, std::array{3.0, 3.0, 4.0, 4.0});
    const TDenseMatrix inverse = matrix.PseudoInv();
    for (const int row : {0, 1}) {
        // Both columns are (3, 4), with a squared length of 25, so the matrix has no ordinary
        // inverse. The solution of least norm splits evenly between them, which doubles the
        // divisor to 50.
        EXPECT_NEAR(inverse.GetElement(row, 0), 3.0 / 50, 1e-12);
        EXPECT_NEAR(inverse.GetElement(row, 1), 4.0 / 50, 1e-12);
    }
    EXPECT_EQ(ErrorOf([&] { matrix.SubMatrix(2, 1, 0, 2); }), "MSubMatrix: Wrong section");
    EXPECT_EQ(ErrorOf([&] { matrix.Norm2(); }), "Norm2: Matrix not vector");
    EXPECT_ANY_THROW(matrix.GetElement(0, 2));
}

TEST(DenseMatrix, ADuplicateIsAnIndependentCopyOfItsShapeAndElements) {
    const TDenseMatrix matrix(2, 3, std::array{1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    EXPECT_EQ(std::pair(matrix.Rows(), matrix.Cols()), std::pair(2, 3));
    TDenseMatrix copy = matrix.Duplicate();
    EXPECT_EQ(std::pair(copy.Rows(), copy.Cols()), std::pair(2, 3));
    // If the copy shared its elements with the source, this write would show up there in place of
    // the 6.
    copy.SetElement(1, 2, -1);
    EXPECT_EQ(copy.GetElement(1, 2), -1);
    EXPECT_EQ(matrix.GetElement(1, 2), 6);
    EXPECT_EQ(copy.GetElement(0, 1), 2);
    const TDenseMatrix turned = matrix.Transp();
    EXPECT_EQ(std::pair(turned.Rows(), turned.Cols()), std::pair(3, 2));
}

}  // namespace
}  // namespace quorio
