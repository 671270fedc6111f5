// What is made of the black around a sheet: its skew, its corners, its damage, and painting it over.

#include <gtest/gtest.h>

#include <cmath>

#include "base/units.h"
#include "image/core/flip_rotate.h"
#include "image/core/pixel_color.h"
#include "image/geometry/border_cleaning.h"
#include "image/geometry/border_corners.h"
#include "image/geometry/borders.h"
#include "image/geometry/cheque.h"
#include "image/geometry/skewed_borders.h"
#include "image/geometry/soft_border.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/sheets.h"

namespace quorio::testing {
namespace {

/// A sheet of 600 x 800 in the middle of 700 x 900, turned counter-clockwise.
TDIB TurnedSheet(double degrees, TPixelFormat format) {
    const double sine = std::sin(DegToRad(degrees));
    const double cosine = std::cos(DegToRad(degrees));
    const int white = TDIB(1, 1, format).GetWhiteValue();
    return ImageOf(700, 900, format, [&](int x, int y) {
        // Turns the pixel back about the centre (350, 450), so that the sheet can be tested as an
        // upright box with half sizes of 300 and 400. Rows count downwards, hence a positive angle
        // lifts the right-hand side.
        const double along = (x - 350) * cosine - (y - 450) * sine;
        const double down = (x - 350) * sine + (y - 450) * cosine;
        return std::abs(along) < 300 && std::abs(down) < 400 ? white : 0;
    });
}

/// How far a point lies outside the sheet of `TurnedSheet`, in pixels; negative inside it.
double OutsideSheet(double degrees, TPoint point) {
    const double sine = std::sin(DegToRad(degrees));
    const double cosine = std::cos(DegToRad(degrees));
    const double along = (point.X - 350) * cosine - (point.Y - 450) * sine;
    const double down = (point.X - 350) * sine + (point.Y - 450) * cosine;
    // Takes the larger overshoot of the two axes, not the true distance: off a corner, 3 past one
    // edge and 4 past the other count as 4, not 5.
    return std::max(std::abs(along) - 300, std::abs(down) - 400);
}

TEST(PageOutline, CornerPointsStayInTheBorderAtEveryTolerance) {
    // Each sweep pivots where the paper touches the box and turns into the thick end of the wedge.
    for (const double angle : {-3.0, 3.0}) {
        const TDIB scan = TurnedSheet(angle, pf8bit);
        double previous = 0;
        for (const double whitePercent : {10.0, 30.0}) {
            SCOPED_TRACE(::testing::Message() << angle << " degrees at " << whitePercent << "%");
            const BorderPoints corners =
                FindBlackBorderPoints(scan, whitePercent, 5, FindBlackBorder(scan, whitePercent, 0));
            // The points stay in the border; where the box leaves them whole wedges, on the sheet's edge.
            for (const TPoint corner : {corners.P1, corners.P2, corners.P3, corners.P4}) {
                const double outside = OutsideSheet(angle, corner);
                // The points may enter the paper by less than 1.5 pixels. At 10 percent they must
                // also lie within 2 pixels of its edge; at 30 percent that second bound falls
                // away.
                EXPECT_TRUE(outside > -1.5 && (whitePercent > 10 || outside < 2)) << corner.X << ", " << corner.Y;
            }
            double horizontal = 0;
            double vertical = 0;
            const double skew = DetectSkewUsingBlackBorders(scan, whitePercent, 5, horizontal, vertical);
            // A higher tolerance takes more of the wedges into the box, which leaves less of the slant to measure.
            if (previous == 0) {
                EXPECT_NEAR(skew, angle, 0.5);
            } else {
                EXPECT_TRUE(std::abs(skew) > 0.5 && std::abs(skew) < std::abs(previous)) << skew;
            }
            EXPECT_GT(skew * angle, 0);
            previous = skew;
        }
    }
}

TEST(PageOutline, EverySideMeasuresTheTurnOfTheSheet) {
    for (const double angle : {-3.0, 0.0, 1.5, 3.0}) {
        for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
            SCOPED_TRACE(::testing::Message() << angle << " degrees, format " << static_cast<int>(format));
            TDIB scan = TurnedSheet(angle, format);
            // Starts at a value that no expected slope comes near, so that a slope left unwritten
            // would show.
            double slope = 9;
            EXPECT_NEAR(FindSkewBlackBorderLeft(scan, 5, false), angle, 0.1);
            EXPECT_NEAR(FindSkewBlackBorderRight(scan, 5, true), angle, 0.1);
            EXPECT_NEAR(FindSkewBlackBorderTop(scan, 5, true, nullptr, nullptr, 50), angle, 0.1);
            EXPECT_NEAR(FindSkewBlackBorderBottom(scan, 5, false, &slope, nullptr, 50), angle, 0.1);
            // The slope is in rows per column and has the opposite sign of the angle because rows
            // count downwards: 3 degrees give about -0.052.
            EXPECT_NEAR(slope, -std::tan(DegToRad(angle)), 0.002);
            // With 100 as the last argument, angle and slope are both 0 even for a turned sheet.
            // The slope still held the bottom side's value, so it must have been written anew.
            EXPECT_EQ(FindSkewBlackBorderTop(scan, 5, false, &slope, nullptr, 100), 0);
            EXPECT_EQ(slope, 0);

            // The tolerance lets the paper's corners reach into the border, which shows where the wedges are thin.
            double horizontal = 9;
            double vertical = 9;
            EXPECT_NEAR(DetectSkewUsingBlackBorders(scan, 5, 5, horizontal, vertical), angle, 0.5);
            EXPECT_NEAR(horizontal, angle, 0.5);
            EXPECT_NEAR(vertical, angle, 0.5);
            if (format != pf8bit) continue;
            // Changes the scan in place, so it comes after the checks that need the sheet as
            // drawn. The next format draws its own.
            InvertPaletteAnPixels(scan);
            for (const auto angleOfSide : {FindSkewBlackBorderLeft8bit, FindSkewBlackBorderTop8bit,
                                           FindSkewBlackBorderRight8bit, FindSkewBlackBorderBottom8bit})
                EXPECT_NEAR(angleOfSide(scan, 5, FindBlackBorder(scan, 5, 0), 5), angle, 0.5);
        }
    }
}

TEST(PageOutline, TheBottomStripIsALineThickerThanTheTopOne) {
    // A tilt of 3 degrees travels one line across 20 columns: the top strip is that one row, too thin to look into,
    // while the bottom strip has two rows, which are looked into and leave a slope.
    const TDIB scan = WhiteSheet(20, 40, pf8bit);
    double slope = 9;
    EXPECT_EQ(FindSkewBlackBorderTop(scan, 3, false, &slope, nullptr, 0), 0);
    // The 9 is still there: the top search ended before it wrote a slope. A caller cannot take an
    // angle of 0 as a sign that the slope was set.
    EXPECT_EQ(slope, 9);
    EXPECT_EQ(FindSkewBlackBorderBottom(scan, 3, false, &slope, nullptr, 0), 0);
    EXPECT_EQ(slope, 0);
}

TEST(PageOutline, WhiteSpecksInTheBorderAreClosedOnRequest) {
    TDIB scan = TurnedSheet(2, pf1bit);
    const int top = FindBlackBorderTop(scan, 0.5, 0);
    // Specks 10 pixels wide and 6 high stand 2 pixels apart just below row `top`, from x = 60 to x
    // = 501. Left open they pull the measured angle from 2 degrees to below 1.
    for (int x = 60; x < 500; x += 12) FillRect(scan, {x, top + 1, x + 9, top + 6}, 1);
    EXPECT_LT(FindSkewBlackBorderTop(scan, 5, false, nullptr, nullptr, 50), 1);
    EXPECT_NEAR(FindSkewBlackBorderTop(scan, 5, true, nullptr, nullptr, 50), 2, 0.1);
}

TEST(PageOutline, TheInnerRectangleCutsOffAsMuchOfTheWedgesAsAsked) {
    const TDIB scan = TurnedSheet(3, pf8bit);
    const BorderPoints corners = FindBlackBorderPoints(scan, 1, 10, FindBlackBorder(scan, 1, 0));
    // The sheet's top left corner, at (-300, -400) from the centre, is turned to about (-321,
    // -384), which is (29, 66) in the image.
    EXPECT_NEAR(corners.P1.X, 30, 4);
    EXPECT_NEAR(corners.P1.Y, 66, 4);
    const TRect outer = FindSkewedBlackBorder(scan, 1, aLow);
    const TRect inner = FindSkewedBlackBorder(scan, 1, aHigh);
    // At this tilt P1 is the leftmost corner, P2 the highest, P3 the rightmost and P4 the lowest.
    // The outer rectangle takes those extremes, with its top near row 35; the inner one takes the
    // other coordinates, with its top near row 66, and so excludes the wedges.
    EXPECT_EQ(outer, (TRect{corners.P1.X, corners.P2.Y, corners.P3.X, corners.P4.Y}));
    EXPECT_EQ(inner, (TRect{corners.P4.X, corners.P1.Y, corners.P2.X, corners.P3.Y}));
    EXPECT_EQ(FindSkewedBlackBorder(scan, 1, aMedium).Top, (outer.Top + inner.Top) / 2);
}

TEST(PageOutline, TheSoftBorderEndsWhereTheVarianceDrops) {
    // The two rows above the paper are a third white, and the one above those is even.
    TDIB scan = SheetOnBlack(40, 40, {0, 10, 30, 39}, pf8bit);
    FillRect(scan, {0, 8, 9, 10}, 255);
    // Row 10 keeps 22 of its 31 white pixels, enough for the search at 50 percent to stop there.
    // Rows 8 and 9 have only 10 and are passed over.
    FillRect(scan, {22, 10, 30, 10}, 0);
    EXPECT_EQ(FindBlackBorder(scan, 50, 10), (TRect{0, 10, 30, 39}));
    EXPECT_EQ(FindBlackBorderSoft(scan), (TRect{0, 6, 32, 39}));
}

TEST(BorderCleaning, PaintsAFrameButNotWhatIsTooDeepForOne) {
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf24bit}) {
        // The frame is 20 pixels deep on the left and at the bottom, but 10 at the top and on the
        // right. The black square drawn inside the paper has to outlast the cleaning.
        TDIB scan = SheetOnBlack(200, 200, {20, 10, 189, 179}, format);
        FillRect(scan, {90, 90, 99, 99}, 0);
        TDIB expected = WhiteSheet(200, 200, format);
        FillRect(expected, {90, 90, 99, 99}, 0);
        EXPECT_TRUE(BorderIsBlack(scan));

        TDIB painted = Duplicate(scan);
        CleanBorders(painted, {20, 10, 189, 179});
        EXPECT_EQ(ValuesOf(painted), ValuesOf(expected));
        EXPECT_FALSE(BorderIsBlack(painted));

        painted = Duplicate(scan);
        AutoCleanBorders(painted, 0.1, -1);
        EXPECT_EQ(PictureOf(painted), PictureOf(expected));

        // Half the former share of 0.1 allows 10 of the 200 pixels instead of 20: the top and
        // right sides are still painted over, while the deeper left and bottom ones stay black.
        AutoCleanBorders(scan, 0.05, -1);
        EXPECT_EQ(scan.GetPixelValue(5, 100), 0);
        EXPECT_EQ(scan.GetPixelValue(100, 195), 0);
        EXPECT_NE(scan.GetPixelValue(100, 5), 0);
        EXPECT_NE(scan.GetPixelValue(195, 100), 0);
    }
}

TEST(BorderCleaning, CrossesOnlyGapsOfTheAllowedLength) {
    TDIB page = WhiteSheet(40, 41, pf1bit);
    // Two white pixels lie before x = 2 and two before x = 5, but three before x = 9. With gaps of
    // 2 allowed, the first two dots go and the third stays.
    for (const int x : {2, 5, 9}) page.SetPixelValue(x, 20, 0);
    AutoCleanBorders(page, 0.05, 2);
    EXPECT_EQ(PictureOf(page)[20].substr(0, 11), ".........#.");
}

TEST(BorderCleaning, SmoothsOutwardFromThePathWithTheOldPixels) {
    TDIB row = ImageOf(7, 1, pf8bit, [](int x, int) { return x % 2 * 90; });
    TPointList path;
    path.Add(3, 0, true);
    path.Add(3, 5, true);
    SmoothPath(row, path, 1, 2);
    // New values are means of three old ones: x = 3 gives (0 + 90 + 0) / 3 = 30, and x = 2 gives
    // (90 + 0 + 90) / 3 = 60. Had x = 2 read the new 30 beside it, it would come out as 40.
    EXPECT_EQ(ValuesOf(row)[0], (std::vector{0, 90, 60, 30, 60, 90, 0}));

    TDIB colors = ImageOf(5, 1, pf24bit, [](int x, int) { return ColorToValue24(x == 3 ? Rgb(60, 0, 0) : Gray(120)); });
    SmoothPath(colors, path, 1, 1);
    EXPECT_EQ(colors.GetPixelValue(3, 0), ColorToValue24(Rgb(180, 0, 0)));
}

std::vector<TRect> RectsOf(const TBlobList& list) {
    std::vector<TRect> rects;
    for (const TBlobItem& item : list) rects.push_back(item.Rect);
    return rects;
}

TEST(Cheque, MeasuresAMissingCornerWhereverItIs) {
    // Blackens a triangle with legs of 40 pixels at the top left. The quarter turn that ends each
    // pass moves it clockwise, in the order in which the corners are listed below.
    TDIB cheque = ImageOf(300, 200, pf1bit, [](int x, int y) { return x + y >= 40; });
    for (const auto corner : {&ChequeDamage::TopLeftAngle, &ChequeDamage::TopRightAngle,
                              &ChequeDamage::BottomRightAngle, &ChequeDamage::BottomLeftAngle}) {
        ChequeDamage damage;
        EXPECT_EQ(Check21(cheque, damage), 0);
        EXPECT_EQ(damage.*corner, (TPoint{14, 14}));
        // The corner checked above already accounts for the 14, so the other three must add up to
        // 0.
        EXPECT_EQ(damage.TopLeftAngle.X + damage.TopRightAngle.X + damage.BottomRightAngle.X + damage.BottomLeftAngle.X,
                  14);
        EXPECT_EQ(damage.TopEdgeTearFold.Count() + damage.RightEdgeTearFold.Count() +
                      damage.BottomEdgeTearFold.Count() + damage.LeftEdgeTearFold.Count(),
                  0);
        Rotate90(cheque);
    }
}

TEST(Cheque, ListsNotchesButNotScratches) {
    TDIB cheque = WhiteSheet(300, 200, pf8bit);
    cheque.SetXResolution(100);
    cheque.SetYResolution(100);
    FillRect(cheque, {100, 0, 119, 29}, 0);
    FillRect(cheque, {200, 0, 200, 29}, 0);
    FillRect(cheque, {150, 190, 159, 199}, 0);
    FillRect(cheque, {290, 50, 299, 59}, 0);
    FillRect(cheque, {0, 100, 9, 119}, 0);
    FillRect(cheque, {0, 110, 79, 110}, 0);
    ChequeDamage damage;
    Check21(cheque, damage);
    EXPECT_EQ(RectsOf(damage.TopEdgeTearFold), (std::vector<TRect>{{100, 0, 119, 30}}));
    EXPECT_EQ(RectsOf(damage.BottomEdgeTearFold), (std::vector<TRect>{{150, 189, 159, 199}}));
    EXPECT_EQ(RectsOf(damage.RightEdgeTearFold), (std::vector<TRect>{{289, 50, 299, 59}}));
    // The other rectangles reach one pixel past their notch, which would be 10 here. The one-row
    // scratch through this notch runs on to column 79, yet it moves the inner edge only to 21.
    EXPECT_EQ(RectsOf(damage.LeftEdgeTearFold), (std::vector<TRect>{{0, 100, 21, 119}}));

    Check21(SheetOnBlack(50, 50, {1, 1, 48, 48}, pf1bit), damage);
    EXPECT_EQ(damage.TopLeftAngle, TPoint{}) << "a thin frame is no damage";
    EXPECT_EQ(ErrorOf([&] { Check21(TDIB(9, 9, pf1bit), damage); }), "Invalid image resolution!");
}

}  // namespace
}  // namespace quorio::testing
