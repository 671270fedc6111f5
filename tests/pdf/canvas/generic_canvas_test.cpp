/*
 * Records shapes as path steps and replays them through a matrix into a text recorder, so step
 * order and moved points can be compared as one string. The matrix tests fix the order of factors
 * that this replay relies on. An outline is checked separately: a shape gives one only when it
 * starts its own figure and paints nothing.
 */
#include "pdf/canvas/generic_canvas.h"

#include <gtest/gtest.h>

#include "support/path_recorder.h"

namespace quorio::pdf {
namespace {

TEST(GenericCanvas, ReplaysAShapeInOrderWithEveryPointMoved) {
    TPDFGenericShape shape;
    shape.MoveTo(1, 0);
    shape.AddLineToPath(0, 1);
    shape.AddBezierToPath(1, 1, 2, 2, 3, 3);
    shape.AddQBezierToPath(0, 2, 0, 3);
    shape.ClosePath();
    shape.StrokePath();
    shape.FillPath();
    shape.StrokeAndFillPath();
    testing::PathRecorder canvas;
    // Points map as x' = a*x + c*y + e and y' = b*x + d*y + f, so (1, 0) lands on (5, 8).
    canvas.DrawShape(shape, TPDFXForm{0, 1, -1, 0, 5, 7});  // a quarter turn, then a shift
    EXPECT_EQ(canvas.Text, "M 5 8 L 4 7 C 4 8 3 9 2 10 Q 3 7 2 7 Z S F SF");

    testing::PathRecorder idle;
    idle.DrawShape(TPDFGenericShape{}, kIdentityXForm);
    EXPECT_TRUE(idle.Text.empty());
    idle.SetCurrentXForm(kIdentityXForm);
    EXPECT_EQ(idle.GetCurrentXForm(), TPDFXForm{});
}

TEST(GenericCanvas, MatricesApplyTheFirstFactorFirstEvenInPlace) {
    TPDFXForm matrix{1, 2, 3, 4, 5, 6};
    // The result is also both factors, so their values must be read before any is overwritten: the
    // fifth entry is 5*1 + 6*3 + 5 = 28.
    MultiplyXForm(matrix, matrix, matrix);
    EXPECT_EQ(matrix, (TPDFXForm{7, 10, 15, 22, 28, 40}));

    TPDFXForm product;
    MultiplyXForm(product, Scaling(2, 3), Translation(5, 7));
    EXPECT_EQ(TransformXFormPoint(product, {1, 1}), (PointF{7, 10}));
    MultiplyXForm(product, Translation(5, 7), Scaling(2, 3));
    EXPECT_EQ(TransformXFormPoint(product, {1, 1}), (PointF{12, 24}));
}

TEST(GenericCanvas, OnlyAShapeThatDrawsWholeFiguresIsAnOutline) {
    TPDFGenericShape figure;
    figure.MoveTo(0, 0);
    figure.AddQBezierToPath(1, 0, 1, 1);
    const auto outline = figure.Outline();
    ASSERT_TRUE(outline);
    // An unchanged shape returns the same outline again, while a further step must yield a
    // different one.
    EXPECT_EQ(figure.Outline(), outline);
    EXPECT_EQ(outline->Points().back(), (PointF{1, 1}));
    figure.ClosePath();
    EXPECT_NE(figure.Outline(), outline);

    TPDFGenericShape painting = figure;
    painting.FillPath();
    EXPECT_FALSE(painting.Outline());
    TPDFGenericShape continuation;
    continuation.AddLineToPath(1, 1);
    EXPECT_FALSE(continuation.Outline());
}

}  // namespace
}  // namespace quorio::pdf
