/*
 * Checks the searches that find where a page's border ends, and the cropping, sizing and inverting
 * that build on the same kind of page. Small pictures are drawn as text or as a sheet on black, so
 * that the expected column or row can be counted by hand. Rectangles are inclusive: right and
 * bottom name the last pixel inside. Several tests turn, invert or flip one image in place and
 * search it again, so the order of their steps matters. A side on which nothing is found mostly
 * shows up as the image's own edge.
 */
#include "image/geometry/borders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "image/core/drawing.h"
#include "image/core/flip_rotate.h"
#include "image/core/whole_image.h"
#include "image/geometry/auto_crop.h"
#include "image/geometry/inversion.h"
#include "image/geometry/line_borders.h"
#include "image/geometry/similar_pixels.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/sheets.h"

namespace quorio::testing {
namespace {

TEST(Borders, FindsTheSameFrameAtEveryDepthAndWithEitherPalette) {
    const TRect paper{7, 3, 50, 35};
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        TDIB page = SheetOnBlack(60, 40, paper, format);
        // The second pass sees the page after InvertPaletteAnPixels and must find the same frame.
        // A 24 bit image has no palette to turn over, so one pass is enough.
        for (int pass = 0; pass < (format == pf24bit ? 1 : 2); ++pass) {
            EXPECT_EQ(FindBlackBorder(page, 0, 0), paper);
            EXPECT_EQ((TRect{FindBlackBorderLeft(page, 0, 0), FindBlackBorderTop(page, 0, 0),
                             FindBlackBorderRight(page, 0, 0), FindBlackBorderBottom(page, 0, 0)}),
                      paper);
            // The margin is black, so a search for a white border stops at once on all four sides
            // and gives the whole image.
            EXPECT_EQ(FindWhiteBorder(page, 0, 0), page.ImageRect());
            Invert(page);
            EXPECT_EQ(FindWhiteBorder(page, 0, 0), paper);
            // Undoes the inversion above. Without it the next pass would start from a black sheet
            // on white.
            Invert(page);
            InvertPaletteAnPixels(page);
        }
    }
    // At 32 bits the search does not find the frame and gives the whole image, 0 to 59 by 0 to 39.
    EXPECT_EQ(FindBlackBorder(SheetOnBlack(60, 40, paper, pf32bit), 0, 0), (TRect{0, 0, 59, 39}));

    // The scans that are told which pixels are foreign to the border.
    const TDIB bilevel = SheetOnBlack(60, 40, paper, pf1bit);
    EXPECT_EQ(FindBorder1Bit(bilevel, bilevel.GetWhiteValue(), 0, 0), paper);
    // With black named as the foreign value, the outermost pixels are foreign already and nothing
    // is taken off.
    EXPECT_EQ(FindBorder1Bit(bilevel, bilevel.GetBlackValue(), 0, 0), bilevel.ImageRect());
    const TDIB grey = SheetOnBlack(60, 40, paper, pf8bit);
    EXPECT_EQ(FindBorder8Bit(grey, 128, 255, 0, 0), paper);
    EXPECT_EQ(FindBorder8Bit(grey, 0, 127, 0, 0), grey.ImageRect());
    EXPECT_EQ(FindBorder24Bit(SheetOnBlack(60, 40, paper, pf24bit), 128, 255, gcAverage, 0, 0), paper);
    EXPECT_EQ(ErrorOf([&] { FindBorder8Bit(bilevel, 128, 255, 0, 0); }),
              "This operation requires 8 bit per pixel bitmap !");
    EXPECT_EQ(ErrorOf([&] { FindBorder24Bit(grey, 128, 255, gcAverage, 0, 0); }),
              "This operation requires 24 bit per pixel bitmap !");
    // An image that is border throughout lets each scan run off the far end: left becomes the
    // width 3, top the height 2, right and bottom -1. Callers can tell this case by left being
    // greater than right.
    EXPECT_EQ(FindBlackBorder(ImageOf({"###", "###"}), 0, 0), (TRect{3, 2, -1, -1}));
}

TEST(Borders, BridgesHolesAndToleratesSpecks) {
    const TDIB gap = ImageOf({"#..##.....", "#..##....."});
    // The last argument is the widest hole that is bridged. Columns 1 and 2 are white, so a limit
    // of 1 stops at column 1, while a limit of 2 crosses to the black columns 3 and 4 and stops at
    // 5.
    EXPECT_EQ(FindBlackBorderLeft(gap, 0, 1), 1);
    EXPECT_EQ(FindBlackBorderLeft(gap, 0, 2), 5);

    // A millimetre is 12 lines at 300 dpi.
    EXPECT_EQ(FindBlackBorderLeft(ImageOf({"#............#."}), 0, -1), 14);
    // Thirteen white columns are one more than the limit, so the border ends after its first
    // column.
    EXPECT_EQ(FindBlackBorderLeft(ImageOf({"#.............#"}), 0, -1), 1);

    const TDIB specks = ImageOf({"###.", "#...", "##..", "###."});
    EXPECT_EQ(FindBlackBorderLeft(specks, 0, 0), 1);
    // The second argument is a percentage of foreign pixels that a line may hold, and the limit
    // itself is allowed. Column 1 has one white pixel in four, just 25 percent, and still counts
    // as border; column 2 has two, or 50 percent, and ends it.
    EXPECT_EQ(FindBlackBorderLeft(specks, 25, 0), 2);
}

TEST(Borders, CountsLevelsAndRunsOnlyInsideTheImage) {
    const TDIB blue = ImageOf(3, 2, pf24bit, [](int, int) { return ColorToValue24(Rgb(10, 20, 200)); });
    EXPECT_EQ(CountHColorPixelInRange(blue, 1, 200, 200, gcMax), 3);
    // The upper limit may lie beyond 255. The saturated level of this blue is 255, so a range from
    // 255 finds both rows and one from 256 finds none.
    EXPECT_EQ(CountVColorPixelInRange(blue, 2, 255, 999, gcLuminanceSaturated), 2);
    EXPECT_EQ(CountVColorPixelInRange(blue, 2, 256, 999, gcLuminanceSaturated), 0);
    // The image has rows 0 and 1, so row 2 must raise instead of being read.
    EXPECT_THROW(CountHColorPixelInRange(blue, 2, 0, 255, gcMax), Exception);
    EXPECT_EQ(ErrorOf([&] { CountHGrayPixelInRange(blue, 0, 0, 9); }),
              "This operation requires 8 bit per pixel bitmap !");
    const TDIB grey = ImageOf(2, 5, pf8bit, [](int x, int y) {
        return x == 0 ? std::array{0, 9, 10, 200, 201}[y] : 255;
    });
    EXPECT_EQ(CountVGrayPixelInRange(grey, 0, 9, 200), 3);  // both ends count
    EXPECT_EQ(CountVGrayPixelInRange(grey, 0, 10, 10), 1);
    // A range whose ends are the wrong way round is empty, not an error.
    EXPECT_EQ(CountVGrayPixelInRange(grey, 0, 11, 10), 0);
    EXPECT_EQ(CountVGrayPixelInRange(grey, 1, 0, 254), 0);
    EXPECT_EQ(ErrorOf([&] { CountVGrayPixelInRange(blue, 0, 0, 9); }),
              "This operation requires 8 bit per pixel bitmap !");

    const TDIB runs = ImageOf({".#####..", ".#......"});
    EXPECT_EQ(CountHSimilarPixels(runs, 1, 0, 1), 5);
    EXPECT_EQ(CountHSimilarPixels(runs, 4, 0, -1), 4);
    // A step of 2 looks at columns 1, 3 and 5, and meets white at 7. The result is the length
    // covered, 3 looks times 2, not the number of looks.
    EXPECT_EQ(CountHSimilarPixels(runs, 1, 0, 2), 6);
    // A step of 0 would never leave its pixel, so it gives 0 at once.
    EXPECT_EQ(CountHSimilarPixels(runs, 1, 0, 0), 0);
    EXPECT_EQ(CountVSimilarPixels(runs, 1, 0, 1), 2);
    EXPECT_THROW(CountVSimilarPixels(runs, 8, 0, 1), Exception);
}

TEST(LineBorders, GivesASlantedLineAtTheEndThatBelongsToItsSide) {
    TDIB page = WhiteSheet(1500, 1500, pf8bit);
    // Three lines side by side make one that is 3 pixels thick and leans by 10 columns, from 40 at
    // the top to 50 at the bottom.
    for (int offset = 0; offset < 3; ++offset) DrawLine(page, 40 + offset, 0, 50 + offset, 1499, 0);
    EXPECT_NEAR(FindLineBorderLeft(page, 0.5, 50), 50, 1);
    // The line is near the left edge, so the right side finds none and answers with its own last
    // column.
    EXPECT_EQ(FindLineBorderRight(page, 0.5, 50), 1499);
    Rotate90(page);
    EXPECT_NEAR(FindLineBorderTop(page, 0.5, 50), 50, 1);
    Rotate90(page);
    // After two turns the line leans near the right edge. The answer is now its end that was at
    // 40, while the left and top searches gave the end at 50.
    EXPECT_NEAR(FindLineBorderRight(page, 0.5, 50), 1499 - 40, 1);
    Rotate90(page);
    EXPECT_NEAR(FindLineBorderBottom(page, 0.5, 50), 1499 - 50, 1);

    // Leaves 600 of the line's 1500 columns.
    FillRect(page, {600, 0, 1499, 1499}, 255);
    EXPECT_EQ(FindLineBorderBottom(page, 0.5, 50), 1499) << "too few bands hold the line";
}

TEST(LineBorders, FindsTheFirstChangeOfTone) {
    const TRect paper{7, 3, 50, 35};
    TDIB page = SheetOnBlack(60, 40, paper, pf1bit);
    EXPECT_EQ(FindBorderChange(page, 50, 99, true), paper);
    EXPECT_EQ(FindBorderChange(page, 50, 0, true), page.ImageRect());
    Invert(page);
    EXPECT_EQ(FindBorderChange(page, 50, 0.05, false), paper);
    // The page is now black on white, so asking for dark to light finds no change on any side.
    EXPECT_EQ(FindBorderChange(page, 50, 0.05, true), page.ImageRect());
    EXPECT_EQ(ErrorOf([] { FindBorderChange(WhiteSheet(9, 9, pf4bit), 50, 1, true); }), "Unsupported bit depth...");
}

TEST(LineBorders, EachSidesChangeIsFoundFromItsOwnEdge) {
    using Finder = int (*)(const TDIB&, double, double, bool);
    // The four functions share one signature, which lets the checks below run through plain
    // pointers.
    const Finder left = FindBorderChangeLeft, top = FindBorderChangeTop, right = FindBorderChangeRight,
                 bottom = FindBorderChangeBottom;
    const TRect paper{7, 3, 50, 35};
    const TDIB page = SheetOnBlack(60, 40, paper, pf8bit);
    EXPECT_EQ((TRect{left(page, 50, 99, true), top(page, 50, 99, true), right(page, 50, 99, true),
                     bottom(page, 50, 99, true)}),
              paper);
    // With no depth to search a side gives its own edge.
    EXPECT_EQ(
        (TRect{left(page, 50, 0, true), top(page, 50, 0, true), right(page, 50, 0, true), bottom(page, 50, 0, true)}),
        page.ImageRect());

    // The middle third of the rows, 3 to 6, holds 4, 4, 3 and 1 black pixels in its first columns. The rows beyond it
    // are black, and must not count.
    Picture rows(9, std::string(30, '#'));
    rows[3] = "####" + std::string(26, '.');
    rows[4] = rows[5] = "###." + std::string(26, '.');
    rows[6] = "##.." + std::string(26, '.');
    TDIB falling = ImageOf(rows);
    // Counts 4, 4, 1 and then 3: the mean after the dip is 2, so 3 rises by only half of it.
    rows[3] = std::string(30, '#');
    rows[4] = rows[5] = "##." + std::string(27, '#');
    rows[6] = "##." + std::string(27, '.');
    TDIB dipping = ImageOf(rows);
    const double depth = 10.0 / 300;  // 10 pixels
    const struct {
        // A pointer, because the loop flips the picture itself and several cases share one.
        TDIB* Image;
        double MinDeltaPercent;
        bool DarkToLight;
        int Column;
    } kCases[] = {
        {&falling, 0, true, 2},    // 3 is below the mean 4
        {&falling, 50, true, 4},   // not until 0 against a running mean of 2
        {&falling, 0, false, 0},   // nothing grows darker
        {&falling, 100, true, 0},  // nothing falls by more than all of the mean
        {&dipping, 0, false, 3},   // 3 is above the mean 2
        {&dipping, 50, false, 0},  // the mean stays 2: against the last count, 1, the 3 would rise by more than half
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(left(*c.Image, c.MinDeltaPercent, depth, c.DarkToLight), c.Column) << c.MinDeltaPercent;
        // Mirroring puts the same columns at the right edge, so column c must be found at 29 - c,
        // and a miss at 29.
        FlipHorizontal(*c.Image);
        const int mirrored = c.Column == 0 ? 29 : 29 - c.Column;
        EXPECT_EQ(right(*c.Image, c.MinDeltaPercent, depth, c.DarkToLight), mirrored) << c.MinDeltaPercent;
        // Flips the picture back, or the next case that uses it would start from the mirrored one.
        FlipHorizontal(*c.Image);
    }
}

TEST(Inversion, TurnsBackOnlyAPageThatIsMoreThanHalfBlack) {
    TDIB page = ImageOf({"##.", "##."}, pf8bit);
    EXPECT_TRUE(AutoInvert(page));
    // The first call turned 4 black pixels of 6 into 2, which is under half, so a second call has
    // nothing to do.
    EXPECT_FALSE(AutoInvert(page));
    EXPECT_EQ(PictureOf(page), (Picture{"..#", "..#"}));
    // One black pixel of two is exactly half, and that is not enough.
    EXPECT_FALSE(DetectInversion(ImageOf({"#."})));
}

TEST(AutoCrop, CutsTheFrameOffUnlessNothingWouldBeLeft) {
    TDIB page = ImageOf({"#####", "##..#", "##.##"});
    // The result is the kept rectangle in the old coordinates. Columns 2 to 3 and rows 1 to 2 hold
    // all the white, and the black pixel in that corner stays.
    EXPECT_EQ(AutoCrop(page, 0, 0), (TRect{2, 1, 3, 2}));
    EXPECT_EQ(PictureOf(page), (Picture{"..", ".#"}));
    TDIB black = ImageOf({"##", "##"});
    // No white is left to keep, so the image must come through at its old size.
    AutoCrop(black, 0, 0);
    EXPECT_EQ(black.Width(), 2);
}

TEST(AutoSize, CentresTheBestFormatOnThePrint) {
    struct Case {
        int YDpi;
        TPoint Print;
        const char* Formats;
        TPoint Size;
        TPoint PrintAt;
    };
    // The first print, 751 by 1051 at 100 dpi, goes on A4, 827 by 1169, at (827 - 751) / 2 = 38
    // and (1169 - 1051) / 2 = 59. A wide print turns the sheet on its side. With 50 dpi downwards
    // the short side of A4 is 414 rows. The last print is larger than both B5 and A6, so the page
    // stays as it is.
    const Case cases[] = {
        {100, {751, 1051}, "a3,a4", {827, 1169}, {38, 59}}, {100, {1051, 751}, "Letter A4", {1100, 850}, {24, 49}},
        {50, {1051, 376}, "A4", {1169, 414}, {59, 19}},     {100, {867, 1101}, "A4", {827, 1169}, {0, 34}},
        {100, {751, 1051}, "", {751, 1051}, {0, 0}},        {100, {751, 1051}, "B5 A6", {1500, 1500}, {200, 200}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Formats);
        TDIB page = SheetOnBlack(1500, 1500, {200, 200, 199 + test.Print.X, 199 + test.Print.Y}, pf1bit);
        Invert(page);
        page.SetXResolution(100);
        page.SetYResolution(test.YDpi);
        AutoSize(page, 0, 0, test.Formats, 10);
        EXPECT_EQ((TPoint{page.Width(), page.Height()}), test.Size);
        const TRect print = FindWhiteBorder(page, 0, 0);
        EXPECT_EQ((TPoint{print.Left, print.Top}), test.PrintAt);
        // The print of 867 columns is wider than A4 at 827 and loses the excess, hence the smaller
        // of the two widths.
        EXPECT_EQ(InclusiveWidth(print), std::min(test.Print.X, test.Size.X));
    }

    TDIB page = WhiteSheet(100, 100, pf1bit);
    AutoSize(page, 0, 0.1F, "", 0);
    EXPECT_EQ(page.Width(), 100) << "a blank page";
    page.SetPixelValue(10, 50, page.GetBlackValue());
    AutoSize(page, 0, 0.1F, "", 0);
    // A margin of 0.1 inch is 30 pixels at 300 dpi. Around the pixel at (10, 50) that gives
    // columns -20 to 40, cut to start at 0, and rows 20 to 80: 41 by 61 pixels.
    EXPECT_EQ(page.ImageRect(), (TRect{0, 0, 40, 60}));
}

}  // namespace
}  // namespace quorio::testing
