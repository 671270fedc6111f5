/*
 * Follows a photographed sheet on its way to a straight page. Sheets are drawn bright on a dark
 * table and tilted or bent by known amounts, then cropped by their edges or converted. The share
 * of table left over and the size of the result show whether the page was found; small figures
 * check the quadrilaterals and edge lines beneath.
 */
#include "image/geometry/perspective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "image/core/whole_image.h"
#include "image/geometry/page_edges.h"
#include "image/geometry/resampling.h"
#include "image/tone/counters.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

constexpr int kTable = 30;
constexpr int kPaper = 230;

/// A sheet of 1600 x 1400, turned clockwise on a table.
TDIB Photo(double degrees) {
    TDIB photo = ImageOf(2400, 1800, pf8bit, [](int x, int y) {
        return std::abs(x - 1200) <= 800 && std::abs(y - 900) <= 700 ? kPaper : kTable;
    });
    // The turn keeps the 2400 x 1800 frame and fills its corners with table. At 12 degrees the
    // sheet spans about 1860 x 1700 pixels, so it still fits whole.
    Rotate(photo, degrees, false, kTable);
    return photo;
}

double TablePercentage(const TDIB& image) {
    return CountBlackPixelsPercentage(image, image.ImageRect());
}

TEST(Trapezoid, PaintsWhatLiesOutside) {
    const Quadrilateral corners{{3, 1}, {6, 2}, {7, 5}, {1, 4}};
    TDIB image(9, 7, pf1bit);
    CleanTrapezoid(image, corners, 1);
    EXPECT_EQ(PictureOf(image),
              (Picture{".........", "...###...", "...####..", "..#####..", ".######..", ".....###.", "........."}));
    TDIB cropped(9, 7, pf1bit);
    CropTrapezoid(cropped, corners, 1);
    // The result is the bounding box of the corners, x from 1 to 7 and y from 1 to 5, hence 7 x 5
    // pixels.
    EXPECT_EQ(PictureOf(cropped), (Picture{"..###..", "..####.", ".#####.", "######.", "....###"}));
}

TEST(EdgeLine, MeetsAndMeasuresOthers) {
    const TEdgeLine vertical{0, 3, 1, lVert};
    const TEdgeLine falling{1, 2, 1, lObl};
    TPoint point;
    // One line is x = 3, the other y = x + 2, so they meet at (3, 5). A slope that differs by
    // 1e-12 counts as parallel and leaves `point` untouched.
    EXPECT_TRUE(falling.Intersect(vertical, point));
    EXPECT_FALSE(falling.Intersect({1 + 1e-12, 9, 0, lObl}, point));
    EXPECT_EQ(point, (TPoint{3, 5}));
    EXPECT_EQ(EdgeLineAngle(vertical, falling), 45);
    EXPECT_EQ(EdgeLineAngle(falling, {-1, 0, 0, lObl}), 90);

    EdgeLines lines{vertical, falling, {0, 0, 5, lHorz}};
    KeepStrongestEdgeLines(lines, 2);
    EXPECT_EQ(lines.front().Orient, lObl);
}

TEST(EdgeLine, ListsAreFilledInOrderAndCleared) {
    EdgeLines lines;
    AddEdgeLine(lines, lObl, 7, 0.5, -2);
    AddEdgeLine(lines, lVert, 3, 0, 40);
    const auto fieldsOf = [](const TEdgeLine& line) { return std::tuple(line.a, line.b, line.Count, line.Orient); };
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(fieldsOf(lines[0]), std::tuple(0.5, -2.0, 7, lObl));
    EXPECT_EQ(fieldsOf(lines[1]), std::tuple(0.0, 40.0, 3, lVert));
    TEdgeLine copy{9, 9, 9, lHorz};
    copy.Assign(lines[0]);
    EXPECT_EQ(fieldsOf(copy), fieldsOf(lines[0]));
    ClearEdgeLines(lines);
    EXPECT_TRUE(lines.empty());
    AddEdgeLine(lines, lHorz, 1, 0, 5);
    EXPECT_EQ(fieldsOf(lines.at(0)), std::tuple(0.0, 5.0, 1, lHorz));
}

TEST(PageEdges, FindsATiltedPage) {
    for (const double degrees : {-12.0, 0.0, 5.0}) {
        SCOPED_TRACE(degrees);
        TDIB photo = Photo(degrees);
        const EdgePair sides = FindLeftRightPageEdges(EdgeSearchCopy(photo, 8), 15, 170, 10);
        EXPECT_NEAR(std::abs(EdgeLineAngle(sides.First, {0, 0, 0, lVert})), std::abs(degrees), 1);
        CropPageByEdges(photo, 15, 8);
        EXPECT_LT(TablePercentage(photo), 8);
        // A crop cut too tight would also be free of table; these bounds rule that out for a sheet
        // of about 1600 x 1400.
        EXPECT_GT(photo.Width(), 1580);
        EXPECT_GT(photo.Height(), 1380);
    }
}

TEST(PageEdges, WithoutEdgesTheBordersStandIn) {
    const TDIB blank = ImageOf(400, 200, pf8bit, [](int, int) { return kPaper; });
    // Shrunk by 4, the image has 100 x 50 pixels. Its last column and row, 99 and 49, scale back
    // to 396 and 196.
    EXPECT_EQ(FindPageByEdges(blank, 15, 4), (Quadrilateral{{0, 0}, {396, 0}, {396, 196}, {0, 196}}));
    EXPECT_EQ(FindTopBottomPageEdges(blank, 15, 300, 10).Second.b, 199);
}

TEST(PhotoToDocument, GivesThePageAtTheExpectedSize) {
    TDIB photo = Photo(4);
    ConvertPhotoToDocument(photo, 500, 0, 150, 200, false);
    EXPECT_EQ(photo.Width(), 500);
    // The height was given as 0 and follows from the sheet's shape, 437.5 for a width of 500. The
    // unequal resolutions do not stretch it.
    EXPECT_NEAR(photo.Height(), 500 * 1400 / 1600.0, 20);
    EXPECT_EQ(photo.YResolution(), 200);
    EXPECT_LT(TablePercentage(photo), 8);
}

TEST(PhotoToDocument, StraightensFacingPagesEachByItself) {
    const TDIB photo = ImageOf(2400, 1600, pf8bit, [](int x, int y) {
        const int fromFold = std::abs(x - 1200);
        // From the fold, both pages rise by one row every 12 columns, 83 rows at the outer edges.
        // They slant in opposite directions, so no single turn straightens both.
        return fromFold <= 1000 && std::abs(y - 800 + fromFold / 12) <= 600 ? kPaper : kTable;
    });
    TDIB spread = Duplicate(photo);
    ConvertPhotoToDocument(spread, 0, 0, 300, 300, true);
    EXPECT_NEAR(spread.Width(), 2000, 60);
    EXPECT_NEAR(spread.Height(), 1200, 30);
    TDIB single = Duplicate(photo);
    ConvertPhotoToDocument(single, 0, 0, 300, 300, false);
    EXPECT_LT(TablePercentage(spread), 5);
    EXPECT_GT(single.Height(), spread.Height() + 30);
}

}  // namespace
}  // namespace quorio
