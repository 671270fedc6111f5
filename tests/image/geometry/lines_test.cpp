#include <gtest/gtest.h>

#include <cmath>

#include "image/geometry/line_fitting.h"
#include "support/failures.h"

namespace quorio {
namespace {

using namespace testing;

template <class Line>
Line Through(TPoint first, TPoint second) {
    Line line;
    if constexpr (std::is_same_v<Line, TABCLine>) {
        line.SetFrom2Points(first, second);
    } else {
        line.GetFrom2Points(first, second);
    }
    return line;
}

TEST(ABCLine, MeasuresAgainstEachKindOfLine) {
    EXPECT_EQ(Through<TABCLine>({3, 7}, {3, 20}), (TABCLine{1, 0, 3}));
    EXPECT_EQ(Through<TABCLine>({0, 5}, {9, 5}).NearestManhattanPoint({2, 0}), (TPoint{2, 5}));
    const auto line = Through<TABCLine>({0, 0}, {2, 1});
    EXPECT_EQ(line, (TABCLine{-1, 2, 0}));
    EXPECT_DOUBLE_EQ(line.DistanceHortogonalFromPoint(0, 5), std::sqrt(20));
    EXPECT_EQ(line.NearestHortogonalPoint({0, 5}), (TPoint{2, 1}));
    EXPECT_EQ(line.DistanceManhattanFromPoint(0, 5), 5);
    EXPECT_EQ(line.NearestManhattanPoint({0, 5}), (TPoint{0, 0}));
    EXPECT_EQ(ErrorOf([] { TABCLine().DistanceManhattanFromPoint(0, 0); }),
              "DistanceManhattanFromPoint: the line is undefined!");
}

TEST(Lines, ACornerIsBothEndsOnlyWhenItIsMerelyTouched) {
    const TRect rect{0, 0, 10, 10};
    for (const auto& [towards, end] :
         {std::pair<TPoint, TPoint>{{2, 1}, {10, 5}}, {{1, 2}, {5, 10}}, {{1, -1}, {0, 0}}}) {
        const std::pair<TPoint, TPoint> expected{{0, 0}, end};
        std::pair<TPoint, TPoint> general, byRect, byCorners;
        EXPECT_TRUE(Through<TABCLine>({0, 0}, towards).IntersectionPointInRect(rect, general.first, general.second));
        Through<TRThetaLine>({0, 0}, towards).Intersect(rect, byRect.first, byRect.second);
        Through<TRThetaLine>({0, 0}, towards).Intersect({0, 0}, {10, 10}, byCorners.first, byCorners.second);
        EXPECT_EQ(general, expected);
        EXPECT_EQ(byRect, expected);
        EXPECT_EQ(byCorners, expected);
    }
}

TEST(RThetaLine, CrossesOrKeepsItsDistance) {
    auto line = Through<TRThetaLine>({0, 1}, {2, 5});
    const auto vertical = Through<TRThetaLine>({2, 5}, {2, 9});
    EXPECT_EQ(line.ToString(), " m:2.00000 n:1.00000");
    EXPECT_EQ(vertical.ToString(), " perp n:2.00000");
    EXPECT_EQ(vertical.GetY(0), TRThetaLine::kNoCoordinate);
    EXPECT_FALSE(vertical.IsPerpTo(vertical, 0.1));

    TPoint crossing;
    EXPECT_EQ(line.Intersect(vertical, crossing), 0);
    EXPECT_EQ(crossing, (TPoint{2, 5}));

    TRThetaLine other = line;
    other.Scift(3);
    EXPECT_DOUBLE_EQ(line.Intersect(other, crossing), 3);
    EXPECT_GT(other.GetX(0), line.GetX(0));

    other.GetPerpToPoint(line, 4, 4);
    EXPECT_TRUE(other.IsPerpTo(line, 0));
    EXPECT_EQ(other.GetAngWith(line), 90);
    line.i_theta = other.i_theta = 7;
    line.j_r = 1;
    other.j_r = 9;
    EXPECT_EQ(line.Distance(other), 8);
}

TEST(Ransac, IgnoresStrayPoints) {
    for (const auto method : {rsm_Random, rsm_Every, rsm_Pseudorandom}) {
        TRansacLineFitting fitting;
        fitting.SelectionMethod = method;
        fitting.ITERATIONS_Stop = 500;
        for (int x = 0; x < 100; ++x) fitting.AddPoint(x, 2 * x + 3 + (x % 5 < 2 ? 20 + x * x % 37 : 0));
        fitting.Execute();
        EXPECT_EQ(fitting.Inliers, 60);
        EXPECT_EQ(fitting.BestError, 0);
        EXPECT_EQ(fitting.GetFitRThetaLine().ToString(), " m:2.00000 n:3.00000");
    }
}

TEST(Ransac, NeedsTwoDifferentPoints) {
    TRansacLineFitting fitting;
    fitting.Points.assign(2, {4, 4, true});
    EXPECT_EQ(ErrorOf([&] { fitting.Execute(); }), "TRansacLineFitting: invalid number of points to fit!");
    fitting.Points[1].y = 9;
    fitting.SelectionMethod = rsm_Every;
    fitting.RMSE_Max = 0;
    fitting.Execute();
    EXPECT_EQ(fitting.BestLine, (TABCLine{1, 0, 4}));
}

}  // namespace
}  // namespace quorio
