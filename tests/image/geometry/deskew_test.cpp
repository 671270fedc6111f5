/*
 * Holds the skew correction against a slow model that shears an image pixel by pixel. The model
 * runs once along the rows and once along the columns, and the fast code must match it exactly, in
 * every value, for many sizes, angles, formats and fills. The functions made for one depth, or for
 * whole pixels, are then held to the same result. Further tests work a small colour image out by
 * hand and cover refusals and the mode that enlarges the page.
 */
#include "image/geometry/deskew.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/color.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

/// One shear, pixel by pixel.
void ShearSlowly(TDIB& image, Axis axis, double angle, int fillColor, bool interpolate) {
    const int lines = LineCount(image, axis);
    const int length = LineLength(image, axis);
    // The shift over all the lines is rounded to whole pixels first and then spread evenly. Forty
    // lines at 7 degrees give 4.87, so 5, and a slope of 5 / 40 = 0.125 pixels a line.
    const double slope = 1.0 * std::abs(Round(std::sin(DegToRad(angle)) * lines)) / lines;
    // Rows move right for a negative angle, columns move down for a positive one.
    const bool towardsEnd = (axis == Axis::Horizontal) == (angle < 0);
    const TDIB old = Duplicate(image);
    for (int line = 0; line < lines; ++line) {
        // Counts i from the side that the pixels move away from, so the loop below can treat both
        // directions alike: i = 0 is where the gap opens.
        const auto pointAt = [&](int i) { return PointOn(axis, line, towardsEnd ? i : length - 1 - i); };
        const auto oldAt = [&](int i) { return old.GetPixelValue(pointAt(i).X, pointAt(i).Y); };
        const int distance = interpolate ? Trunc(slope * line) : Round(slope * line);
        // The fraction weighs the pixel at i - distance against its neighbour at i - distance + 1.
        // A move of exactly 1 has weight 0 and gives back the old pixel, and a move below 1
        // truncates to 0 and leaves the line alone. As distance is at least 1 in the loop, the
        // neighbour's index stays within the line.
        const double weight = slope * line - distance;
        for (int i = 0; i < length && distance > 0; ++i) {
            // A fill from 0 up is a pixel value, kFillFromEdge repeats the line's own first pixel,
            // and any other negative number means white.
            int value = fillColor >= 0 ? fillColor : fillColor == kFillFromEdge ? oldAt(0) : old.GetWhiteValue();
            if (i >= distance) value = oldAt(i - distance);
            if (i >= distance && interpolate) value = BlendRGB(value, oldAt(i - distance + 1), weight, 1 - weight);
            image.SetPixelValue(pointAt(i).X, pointAt(i).Y, value);
        }
    }
}

void ExpectPlainShears(const TDIB& source, double hAngle, double vAngle, int fill, bool interpolate) {
    TDIB expected = Duplicate(source);
    // The second shear moves what the first has made, so the order shows in the result. Rows go
    // first except when the horizontal angle is positive and the vertical one negative.
    const bool columnsFirst = hAngle > 0 && vAngle < 0;
    for (const bool columns : {columnsFirst, !columnsFirst}) {
        ShearSlowly(expected, columns ? Axis::Vertical : Axis::Horizontal, columns ? vAngle : hAngle, fill,
                    interpolate);
    }
    TDIB image = Duplicate(source);
    CorrectSkew(image, hAngle, vAngle, fill, interpolate, false);
    ASSERT_EQ(ValuesOf(image), ValuesOf(expected)) << source.Width() << " wide, " << source.BitCount() << " bits, "
                                                   << hAngle << " " << vAngle << " " << fill << " " << interpolate;

    // The workers that are named for a depth, or for whole pixels, do just the same.
    using Worker = void (*)(TDIB&, double, double, int, bool);
    const std::pair<TPixelFormat, Worker> kWorkers[] = {
        {pf1bit, CorrectSkew1Bit}, {pf8bit, CorrectSkew8Bit}, {pf24bit, CorrectSkew24Bit}};
    for (const auto& [format, worker] : kWorkers) {
        // These functions take no interpolation flag and always blend, so they are comparable just
        // to the interpolated result, and to their own format.
        if (!interpolate || source.PixelFormat() != format) continue;
        TDIB byWorker = Duplicate(source);
        worker(byWorker, hAngle, vAngle, fill, false);
        ASSERT_EQ(ValuesOf(byWorker), ValuesOf(expected)) << source.BitCount() << " bits";
    }
    // This function takes a single angle for both directions, so it can stand in when the two are
    // equal.
    if (!interpolate && hAngle == vAngle) {
        TDIB byWholePixels = Duplicate(source);
        CorrectSkewGenericNoInterpolation(byWholePixels, hAngle, fill, false);
        ASSERT_EQ(ValuesOf(byWholePixels), ValuesOf(expected)) << source.BitCount() << " bits";
    }
}

TEST(CorrectSkew, EqualsTwoPlainShears) {
    // 30 degrees give even weights, and the narrow images shifts beyond the length of a line.
    for (const TPixelFormat format : kAllFormats) {
        for (const TPoint size : {TPoint{76, 40}, TPoint{9, 90}, TPoint{90, 3}}) {
            const TDIB source = RandomImage(size.X, size.Y, format);
            for (const int fill : {-2, kFillFromEdge, 0, 1}) {
                for (const double angle : {-30.0, -7.0, 7.0, 30.0}) {
                    ExpectPlainShears(source, angle, angle, fill, false);
                    if (!IsMonoGrayOrColor(source)) continue;
                    // The opposite angle brings in the case where columns go first, and 0 leaves a
                    // shear of the rows alone.
                    for (const double vAngle : {angle, -angle, 0.0})
                        ExpectPlainShears(source, angle, vAngle, fill, true);
                }
            }
        }
    }
}

TEST(CorrectSkew, AColourRowThatMovesByAFractionBlendsEachChannel) {
    // Four rows and 30 degrees: the bottom edge moves 2 columns, so row i moves by i / 2. Row 2 moves by one whole
    // pixel, which the interpolating shear takes as no move at all, and row 3 by 1.5, which blends each pair of
    // neighbours half and half; each of the two loses its last pixel to the fill.
    const std::vector<RGBQUAD> last = {Rgb(0, 10, 255), Rgb(1, 20, 0), Rgb(3, 30, 100), Rgb(9, 9, 9)};
    const TDIB source =
        ImageOf(4, 4, pf24bit, [&](int x, int y) { return ColorToValue24(y == 3 ? last[x] : Gray(40 * y + x)); });
    TDIB image = Duplicate(source);
    CorrectSkew24Bit(image, 30, 0, ColorToValue24(Gray(7)), false);
    const auto colorAt = [&](int x, int y) { return Value24ToColor(image.GetPixelValue(x, y)); };
    // Row 0 does not move, and row 1 would move by half a pixel, which truncates to no move.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(colorAt(x, y), Gray(40 * y + x)) << x << "," << y;
    }
    EXPECT_EQ((std::vector{colorAt(0, 2), colorAt(1, 2), colorAt(2, 2), colorAt(3, 2)}),
              (std::vector{Gray(80), Gray(81), Gray(82), Gray(7)}));
    // Halves round to even: 0.5 gives 0, 127.5 gives 128, 19.5 gives 20, 54.5 gives 54.
    EXPECT_EQ((std::vector{colorAt(0, 3), colorAt(1, 3), colorAt(2, 3), colorAt(3, 3)}),
              (std::vector{Rgb(0, 15, 128), Rgb(2, 25, 50), Rgb(6, 20, 54), Gray(7)}));
    TDIB grey = RandomImage(4, 4, pf8bit);
    const auto before = ValuesOf(grey);
    // An 8 bit image is refused by the 24 bit function, and before a pixel has changed.
    EXPECT_ANY_THROW(CorrectSkew24Bit(grey, 30, 0, 0, false));
    EXPECT_EQ(ValuesOf(grey), before);
}

TEST(CorrectSkew, LeavesWhatItCannotMove) {
    TDIB narrow = RandomImage(10, 300, pf4bit);
    const auto before = ValuesOf(narrow);
    // Over 300 rows 2 degrees come to a shift of 10 pixels, the whole width of the image.
    CorrectSkew(narrow, 2, 2, 0, false, true);
    CorrectSkew(narrow, 20, 20, 0, true, true);
    EXPECT_EQ(ValuesOf(narrow), before);
    EXPECT_ANY_THROW(CorrectSkew8Bit(narrow, 2, 2, 0, false));
}

TEST(CorrectSkew, AnEnlargedPageKeepsEveryPixel) {
    for (const double angle : {2.0, -2.0}) {
        TDIB page(1000, 1500, pf8bit);
        CorrectSkew(page, angle, angle, 200, false, true);
        // Along 1500 rows 2 degrees shift by 52.3 pixels and along 1000 columns by 34.9, so the
        // page grows by 52 and 35, to 1052 by 1535.
        EXPECT_EQ(page.ImageRect(), (TRect{0, 0, 1051, 1534}));
        int kept = 0;
        // The page is all 0 and the new corners are filled with 200, so the zeros left over are
        // the page's own pixels.
        for (const auto& row : ValuesOf(page)) kept += static_cast<int>(std::count(row.begin(), row.end(), 0));
        EXPECT_NEAR(kept, 1000 * 1500, 100);
    }
}

}  // namespace
}  // namespace quorio
