/*
 * Pins the edge cases of the rectangle tests, the line fit, the point lists and the box list.
 * Rectangles include their right and bottom edges, so one that ends at 9 meets one that starts at
 * 9. The two point lists get the same calls where their answers differ, and a bad index is
 * recognised by the text of its error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/core/box_list.h"
#include "image/core/linear_regression.h"
#include "image/core/point_lists.h"
#include "image/core/rect_relations.h"
#include "support/failures.h"

namespace quorio {
namespace {

TEST(RectRelations, EdgesCountAsInside) {
    const TRect box{0, 0, 9, 9};
    EXPECT_TRUE(RectsIntersect(box, {9, 0, 20, 9}));
    EXPECT_EQ(RectOverlapPercent(box, {9, 0, 20, 9}), 0);
    EXPECT_EQ(RectOverlapPercent(box, {5, 0, 40, 9}), 50);
    // A tall bar crosses a wide one and neither has a corner inside the other, so a test of
    // corners alone would miss it.
    EXPECT_TRUE(RectsIntersect({4, -5, 5, 20}, {-5, 4, 20, 5}));
    EXPECT_TRUE(HorizontalOverlap(box, {9, 30, 20, 40}));
    EXPECT_FALSE(HorizontalOverlap(box, {10, 0, 20, 9}));
    EXPECT_TRUE(VerticalOverlap(box, {20, 2, 30, 3}));
    // Reversed spans hold no point, but one of them can still be said to lie within the other.
    EXPECT_TRUE(VerticalOverlap({0, 5, 9, 4}, {0, 6, 9, 3}));
    EXPECT_FALSE(VerticalExtentsOverlap({0, 5, 9, 4}, {0, 6, 9, 3}));
    EXPECT_EQ(MergeRects({5, -2, 6, 3}, box), (TRect{0, -2, 9, 9}));
    EXPECT_TRUE(RectsTouchVertically(box, {0, 10, 9, 12}));
    EXPECT_FALSE(RectsTouchHorizontally(box, {0, 10, 9, 12}));
    EXPECT_FALSE(IsRectEnclosed({5, 1, 4, 2}, box));
    // The height, rows 10 to 12, sets the side at 3, so the left edge is 99 - 2 = 97.
    EXPECT_EQ(SquareFromRightEdge({0, 10, 99, 12}), (TRect{97, 10, 99, 12}));
    // Left plus half of the width, -7 / 2 truncated to -3, gives 7; halving the sum 13 would give
    // 6.
    EXPECT_EQ(RectCenterX({10, 0, 3, 0}), 7);
}

TEST(RectRelations, APointOnAnyEdgeIsInTheRectangle) {
    const TRect box{2, 3, 5, 7};
    const struct {
        TPoint Point;
        bool Inside;
    } kCases[] = {{{2, 3}, true},  {{5, 7}, true},  {{2, 7}, true},  {{5, 3}, true},  {{3, 5}, true},
                  {{1, 5}, false}, {{6, 5}, false}, {{3, 2}, false}, {{3, 8}, false}, {{1, 2}, false}};
    for (const auto& c : kCases) EXPECT_EQ(PointInRect(box, c.Point), c.Inside) << c.Point.X << "," << c.Point.Y;
    EXPECT_FALSE(PointInRect({5, 3, 2, 7}, {3, 5}));  // a reversed rectangle holds no point
}

TEST(LinearRegression, FitsALineOrSaysThatThereIsNone) {
    TLinearRegression fit;
    EXPECT_TRUE(std::isnan(fit.GetLineCoefficients().A));
    // Two points above each other have no slope, so the coefficients are not numbers, although the
    // correlation still reads 1.
    for (const double y : {1, 5}) fit.NextValue(3, y);
    EXPECT_TRUE(std::isnan(fit.GetLineCoefficients().B));
    EXPECT_EQ(fit.CorrelationCoefficient(), 1);

    fit.ResetValues();
    for (const double x : {0, 1, 2}) fit.NextValue(x, 1 - 2 * x);
    EXPECT_EQ(fit.GetLineCoefficients().A, -2);
    EXPECT_EQ(fit.GetLineCoefficients().B, 1);
    EXPECT_EQ(fit.CorrelationCoefficient(), -1);
}

TEST(PointLists, ContainsMeansAnyForOneKindAndAllForTheOther) {
    TPointElementsList packed, otherPacked;
    TPointList list, otherList;
    for (const int x : {1, 2}) {
        packed.Add(x, 0, false);
        otherPacked.Add(x + 1, 0, true);
        list.Add(x, 0, false);
        otherList.Add(x + 1, 0, true);
    }
    // The lists hold x = 1, 2 and x = 2, 3. The shared point 2 is enough for the packed list, even
    // though its flag differs; the other kind also needs 3 and lacks it.
    EXPECT_TRUE(packed.Contains(otherPacked));
    EXPECT_FALSE(list.Contains(otherList));

    const TPointItem* first = &list.GetPoint(0);
    // The copy is appended, giving 1, 2, 2, 3, and the reversal puts the first item, found by its
    // address, at index 3.
    list.CopyFrom(otherList);
    list.Reverse();
    EXPECT_TRUE(list.Contains(otherList));
    EXPECT_EQ(list.Find(first), 3);
    EXPECT_EQ(testing::ErrorOf([&] { packed.Insert(3, 0, 0, false); }), "Index out of bounds!");
}

TEST(PointLists, ChangeByIndexAndRefuseBadOnes) {
    TPointElementsList packed;
    for (const int x : {1, 2, 3}) packed.Add(x, 0, false);
    packed.SetPoint(1, {7, 8, true});
    EXPECT_EQ(packed.GetPoint(1), (TPointItem{7, 8, true}));
    EXPECT_EQ(packed.Find(7, 8), 1);
    for (const int bad : {-1, 3}) {
        EXPECT_EQ(testing::ErrorOf([&] { packed.SetPoint(bad, {9, 9, true}); }), "Index out of bounds!") << bad;
    }
    EXPECT_EQ(std::vector<TPointItem>(packed.begin(), packed.end()),
              (std::vector<TPointItem>{{1, 0, false}, {7, 8, true}, {3, 0, false}}));

    // Its points keep their addresses while others come and go around them.
    TPointList list;
    list.Add(1, 1, false);
    const TPointItem* kept = &list.GetPoint(0);
    list.Insert(0, 5, 5, true);
    list.Insert(2, 6, 6, false);  // at the end
    // Three points are held, so 3 would still append and 4 is refused, while the last index that
    // can be deleted is 2.
    EXPECT_EQ(testing::ErrorOf([&] { list.Insert(4, 0, 0, false); }), "Index out of bounds!");
    EXPECT_EQ(testing::ErrorOf([&] { list.Delete(3); }), "Index out of bounds!");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Find(TPoint{5, 5}), 0);
    EXPECT_EQ(list.Find(TPoint{6, 6}), 2);
    EXPECT_EQ(list.Find(TPoint{6, 5}), -1);
    EXPECT_EQ(list.Find(kept), 1);
    list.Delete(0);
    EXPECT_EQ(list.Find(kept), 0);
    EXPECT_EQ(list.GetPoint(0), (TPointItem{1, 1, false}));
    EXPECT_EQ(list.getAsTPoint(1), (TPoint{6, 6}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Find(TPoint{1, 1}), -1);
    list.Add(2, 2, false);
    EXPECT_EQ(list.Count(), 1);
}

TEST(BoxList, ABoxSpansItsSides) {
    TRectBoxList boxes;
    boxes.Add({10, 12, 12, 40}, {14, 10, 90, 12}, {98, 12, 100, 40}, {14, 48, 90, 50});
    // The area takes the outer edge of each side: 10 from the left, 10 from the top, 100 from the
    // right and 50 from the bottom. The sides keep their own extents.
    EXPECT_EQ(boxes.GetRectBox(0).Area, (TRect{10, 10, 100, 50}));
    EXPECT_EQ(boxes.GetRectBox(0).Top.Right, 90);
    EXPECT_EQ(testing::ErrorOf([&] { boxes.GetRectBox(1); }), "Indice non valido per RectBox");
}

}  // namespace
}  // namespace quorio
