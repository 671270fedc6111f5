/*
 * Checks two ways of holding a straight line and the fitting of a line to points with strays among
 * them. TABCLine keeps coefficients with A x + B y = C, while TRThetaLine keeps a slope m and an
 * offset n, with v telling sloped, vertical and wiped lines apart. Most expected values come from
 * small whole numbers and are compared exactly. The fitting gives its result in both forms, as
 * BestLine and through GetFitRThetaLine.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>

#include "image/geometry/line_fitting.h"
#include "support/failures.h"

namespace quorio {
namespace {

using namespace testing;

// The two classes name the same step differently; the choice is made at compile time, so that a
// test can build either kind in one expression.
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
    // A vertical line has B = 0 and is scaled to A = 1, so C is its x.
    EXPECT_EQ(Through<TABCLine>({3, 7}, {3, 20}), (TABCLine{1, 0, 3}));
    EXPECT_EQ(Through<TABCLine>({0, 5}, {9, 5}).NearestManhattanPoint({2, 0}), (TPoint{2, 5}));
    const auto line = Through<TABCLine>({0, 0}, {2, 1});
    EXPECT_EQ(line, (TABCLine{-1, 2, 0}));
    // For -x + 2y = 0 the point (0, 5) gives 10 / sqrt(5), which is sqrt(20).
    EXPECT_DOUBLE_EQ(line.DistanceHortogonalFromPoint(0, 5), std::sqrt(20));
    EXPECT_EQ(line.NearestHortogonalPoint({0, 5}), (TPoint{2, 1}));
    // Goes straight along one axis, whichever is shorter. Down from (0, 5) the line is 5 away, at
    // (0, 0); to the side it is 10 away, at (10, 5).
    EXPECT_EQ(line.DistanceManhattanFromPoint(0, 5), 5);
    EXPECT_EQ(line.NearestManhattanPoint({0, 5}), (TPoint{0, 0}));
    EXPECT_EQ(ErrorOf([] { TABCLine().DistanceManhattanFromPoint(0, 0); }),
              "DistanceManhattanFromPoint: the line is undefined!");
}

TEST(Lines, ACornerIsBothEndsOnlyWhenItIsMerelyTouched) {
    const TRect rect{0, 0, 10, 10};
    for (const auto& [towards, end] :
         {std::pair<TPoint, TPoint>{{2, 1}, {10, 5}}, {{1, 2}, {5, 10}}, {{1, -1}, {0, 0}}}) {
        // All three lines pass through the corner (0, 0). The first two go on through the inside
        // and leave at another side, so the corner is one end. The third, towards (1, -1), has no
        // other point in the rectangle, and both ends are the corner.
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
    // A vertical line has no single y for an x, so a marker value comes back.
    EXPECT_EQ(vertical.GetY(0), TRThetaLine::kNoCoordinate);
    EXPECT_FALSE(vertical.IsPerpTo(vertical, 0.1));

    TPoint crossing;
    // The result is the distance between the lines: 0 when they cross, with the crossing written
    // to the argument, and the gap when they are parallel, as in the shifted copy below.
    EXPECT_EQ(line.Intersect(vertical, crossing), 0);
    EXPECT_EQ(crossing, (TPoint{2, 5}));

    TRThetaLine other = line;
    other.Scift(3);
    EXPECT_DOUBLE_EQ(line.Intersect(other, crossing), 3);
    EXPECT_GT(other.GetX(0), line.GetX(0));

    other.GetPerpToPoint(line, 4, 4);
    EXPECT_TRUE(other.IsPerpTo(line, 0));
    EXPECT_EQ(other.GetAngWith(line), 90);
    // By m and n the two lines are still perpendicular. Once their i_theta is equal, Distance goes
    // by the gap between the j_r values, 9 - 1 = 8.
    line.i_theta = other.i_theta = 7;
    line.j_r = 1;
    other.j_r = 9;
    EXPECT_EQ(line.Distance(other), 8);
}

// Puts the fields into a tuple so that whole lines can be compared at once. A field missing from
// this list would go unchecked in the tests that use it.
auto FieldsOf(const TRThetaLine& line) {
    return std::tuple(line.p, line.i_theta, line.j_r, line.i_class, line.m, line.n, line.v);
}

TEST(RThetaLine, IsMadeFromEachKindOfDescription) {
    using Make = std::function<void(TRThetaLine&)>;
    const TRThetaLine sloped = Through<TRThetaLine>({0, 1}, {2, 5});  // y = 2 x + 1
    const TRThetaLine vertical = Through<TRThetaLine>({2, 5}, {2, 9});
    const struct {
        const char* Name;
        Make Apply;
        int V;
        // For a vertical line n holds the x. The slope has no meaning there, yet it is compared:
        // -1 from GetFromABC and GetFromPointAndSkew, 0 from GetParToPoint.
        double M;
        double N;
    } kCases[] = {
        // The line a + b x + c y = 0.
        {"GetFromABC", [](TRThetaLine& l) { l.GetFromABC(-3, 2, 1); }, TRThetaLine::kSloped, -2, 3},
        {"GetFromABC", [](TRThetaLine& l) { l.GetFromABC(-6, 4, 2); }, TRThetaLine::kSloped, -2, 3},
        {"GetFromABC", [](TRThetaLine& l) { l.GetFromABC(-4, 2, 0); }, TRThetaLine::kVertical, -1, 2},
        {"GetFromPointAndSkew",
         [](TRThetaLine& l) {
             l.GetFromPointAndSkew({2, 3}, 0);
         },
         TRThetaLine::kSloped, 0, 3},
        {"GetFromPointAndSkew",
         [](TRThetaLine& l) {
             l.GetFromPointAndSkew({2, 3}, 45);
         },
         TRThetaLine::kSloped, std::tan(std::numbers::pi / 4), 3 - 2 * std::tan(std::numbers::pi / 4)},
        {"GetFromPointAndSkew",
         [](TRThetaLine& l) {
             l.GetFromPointAndSkew({2, 3}, -90);
         },
         TRThetaLine::kVertical, -1, 2},
        {"GetFromPointAndSkew",
         [](TRThetaLine& l) {
             l.GetFromPointAndSkew({2, 3}, 90);
         },
         TRThetaLine::kVertical, -1, 2},
        {"GetParToPoint",
         [&](TRThetaLine& l) {
             l.GetParToPoint(sloped, {4, 4});
         },
         TRThetaLine::kSloped, 2, -4},
        {"GetParToPoint",
         [&](TRThetaLine& l) {
             l.GetParToPoint(vertical, {4, 4});
         },
         TRThetaLine::kVertical, 0, 4},
    };
    for (const auto& c : kCases) {
        // The four tags start with odd values, so a function that forgot to reset one would be
        // caught. Afterwards p is 0 and the other three are -1, whatever the line was made from.
        TRThetaLine line{.p = 5, .i_theta = 6, .j_r = 7, .i_class = 8};
        c.Apply(line);
        EXPECT_EQ(FieldsOf(line), std::tuple(0, -1, -1, -1, c.M, c.N, c.V)) << c.Name << " " << line.ToString();
    }

    // The coefficients come back scaled so that c is 1, or b is 1 for a vertical line.
    const struct {
        std::array<double, 3> Given;
        std::array<double, 3> Back;
    } kCoefficients[] = {{{-3, 2, 1}, {-3, 2, 1}}, {{-6, 4, 2}, {-3, 2, 1}}, {{-4, 2, 0}, {-2, 1, 0}}};
    for (const auto& c : kCoefficients) {
        TRThetaLine line;
        line.GetFromABC(c.Given[0], c.Given[1], c.Given[2]);
        std::array<double, 3> back{};
        line.GetABC(back[0], back[1], back[2]);
        EXPECT_EQ(back, c.Back);
    }
}

TEST(RThetaLine, MeasuresAPointAndCopiesWhole) {
    const TRThetaLine sloped = Through<TRThetaLine>({0, 1}, {2, 5});
    const TRThetaLine vertical = Through<TRThetaLine>({2, 5}, {2, 9});
    // The line is y = 2x + 1. Point (0, 6) is 5 above it, and 5 / sqrt(5) is sqrt(5).
    EXPECT_DOUBLE_EQ(sloped.Distance(0.0, 6.0), std::sqrt(5));
    EXPECT_DOUBLE_EQ(sloped.Distance(TPoint{2, 0}), 5 / std::sqrt(5));
    EXPECT_DOUBLE_EQ(sloped.Distance(TPointD{0.5, 2}), 0);
    // The distance to a vertical line depends on x alone: 5 - 2 = 3, whatever the y.
    EXPECT_DOUBLE_EQ(vertical.Distance(5.0, 100.0), 3);
    EXPECT_DOUBLE_EQ(vertical.Distance(TPoint{-1, 0}), 3);
    EXPECT_DOUBLE_EQ(vertical.Distance(TPointD{2.25, 7}), 0.25);

    // Each field differs from what Wipe leaves, so a field that was not copied would show.
    const TRThetaLine tagged{.p = 5, .i_theta = 6, .j_r = 7, .i_class = 8, .m = 0.5, .n = 9, .v = 0};
    TRThetaLine copy;
    copy.CopyFrom(tagged);
    EXPECT_EQ(FieldsOf(copy), FieldsOf(tagged));
    TRThetaLine target;
    tagged.CopyTo(target);
    EXPECT_EQ(FieldsOf(target), FieldsOf(tagged));
    copy.Wipe();
    EXPECT_EQ(FieldsOf(copy), std::tuple(0, -1, -1, -1, -1.0, -1.0, TRThetaLine::kWiped));
    EXPECT_TRUE(copy.IsWipe());
    EXPECT_EQ(copy.ToString(), " Wipe Line ");
}

TEST(ABCLine, KnowsWhenItIsNoLine) {
    const double nan = std::nan("");
    const struct {
        // All zeros are no line, and neither is NaN in A and C with B at 0. One coefficient other
        // than 0 is enough to count as a line, even C alone, and so is a good B beside a NaN.
        TABCLine Line;
        bool Indeterminated;
    } kCases[] = {
        {{0, 0, 0}, true}, {{nan, 0, nan}, true}, {{0, 0, 4}, false}, {{1, 0, 0}, false}, {{nan, 2, 0}, false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.Line.IsIndeterminated(), c.Indeterminated) << c.Line.A << c.Line.B << c.Line.C;
    TABCLine line = Through<TABCLine>({0, 0}, {2, 1});
    line.Reset();
    EXPECT_EQ(line, TABCLine{});
    EXPECT_TRUE(line.IsIndeterminated());

    // A horizontal line has its two ends even beside the rectangle; an oblique one that misses it has none.
    TLineFittingPoint first{9, 9, true}, second{9, 9, true};
    EXPECT_TRUE(Through<TABCLine>({0, 20}, {5, 20}).IntersectionPointInRect({0, 0, 10, 10}, first, second));
    EXPECT_EQ(std::tuple(first.x, first.y, first.inlier, second.x, second.y, second.inlier),
              std::tuple(0, 20, true, 10, 20, true));
    EXPECT_TRUE(Through<TABCLine>({0, 0}, {2, 1}).IntersectionPointInRect({0, 0, 10, 10}, first, second));
    EXPECT_EQ(std::tuple(first.x, first.y, first.inlier, second.x, second.y, second.inlier),
              std::tuple(0, 0, true, 10, 5, true));
    EXPECT_FALSE(Through<TABCLine>({20, 0}, {21, 1}).IntersectionPointInRect({0, 0, 10, 10}, first, second));
    EXPECT_FALSE(first.inlier);
    EXPECT_FALSE(second.inlier);
}

TEST(Ransac, IgnoresStrayPoints) {
    for (const auto method : {rsm_Random, rsm_Every, rsm_Pseudorandom}) {
        TRansacLineFitting fitting;
        fitting.SelectionMethod = method;
        fitting.ITERATIONS_Stop = 500;
        // Two points in every five are lifted off y = 2x + 3 by 20 to 56, unevenly so that they
        // form no rival line. That leaves 60 of the 100 on it.
        for (int x = 0; x < 100; ++x) fitting.AddPoint(x, 2 * x + 3 + (x % 5 < 2 ? 20 + x * x % 37 : 0));
        fitting.Execute();
        EXPECT_EQ(fitting.Inliers, 60);
        // The 60 points lie exactly on the line, so an error other than 0 would mean that a stray
        // had been let in.
        EXPECT_EQ(fitting.BestError, 0);
        EXPECT_EQ(fitting.GetFitRThetaLine().ToString(), " m:2.00000 n:3.00000");
    }
}

TEST(Ransac, NeedsTwoDifferentPoints) {
    TRansacLineFitting fitting;
    // Two points in the same place fix no direction, so there are enough of them by count and
    // still no line.
    fitting.Points.assign(2, {4, 4, true});
    EXPECT_EQ(ErrorOf([&] { fitting.Execute(); }), "TRansacLineFitting: invalid number of points to fit!");
    // The same object is used again after the failure. Points (4, 4) and (4, 9) now give the
    // vertical line x = 4, and since it meets both exactly, an allowed error of 0 does not rule it
    // out.
    fitting.Points[1].y = 9;
    fitting.SelectionMethod = rsm_Every;
    fitting.RMSE_Max = 0;
    fitting.Execute();
    EXPECT_EQ(fitting.BestLine, (TABCLine{1, 0, 4}));
}

}  // namespace
}  // namespace quorio
