/*
 * Checks the exact PDF operators that the painter writes for shapes, paths, clipping, images and
 * forms. Written() gives what has been added since it was last called, with the lines joined by
 * "|". The painter remembers colours, line style and dash as state lines and writes them before a
 * shape when the stream does not hold them yet, so the order of calls within a test matters. The
 * last test changes the page behind the painter's back, to see that it notices.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "pdf/document/painter/graphics_state.h"
#include "pdf/document/painter/shapes.h"
#include "pdf/document/painter/xobjects.h"
#include "pdf/images/pdf_image.h"
#include "support/loaded_document.h"
#include "support/painted_page.h"

namespace quorio::pdf {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using Painting = testing::PaintedPage;
using testing::LoadedDocument;
using testing::StreamText;
using testing::Syntax;

TEST_F(Painting, WritesStateLinesOnlyWhenTheStreamLacksThem) {
    // Components are brought into the range 0 to 1: 2 becomes 1 and NaN becomes 0. A negative line
    // width loses its sign, and the blank in the name is written as #20.
    SetFillColor(Pen, RGBColor{2, NAN, 0.25});
    SetLineColor(Pen, TintColor{"my cs", 0.5});
    SetLineWidth(Pen, -0.5);
    SetLineDash(Pen, 3, 2);
    // The box is given by its top: 20 less the height 4 puts the lower edge at 16.
    Rectangle(Pen, {1, 20, 3, 4}, Paint::FillAndOutline);
    EXPECT_EQ(Written(), "/my#20cs CS 0.5 SCN|1 0 0.25 rg|10 M 0.5 w 0 J 0 j|[ 3 2 ] 0 d|1 16 3 4 re|B");

    // So short a dash is written as a solid line. Colour and width are in the stream already, so
    // the dash is the one state line that follows "q".
    SetLineDash(Pen, 0.05, 3);
    SaveState(Pen);
    DrawLine(Pen, {10, 20}, {30, 20});
    LoadState(Pen);
    EXPECT_EQ(Written(), "q|[] 0 d|10 20 m 30 20 l S|Q");
    // After "Q" the fill colour is written again although it has not changed.
    Circle(Pen, {0, 0}, 10, Paint::Fill);
    EXPECT_THAT(Written(), ::testing::StartsWith("1 0 0.25 rg|-10 0 m|-10 -5.5228 -5.5228 -10 0 -10 c|"));
}

TEST_F(Painting, PathsOfBoxesClipOrAreAbandoned) {
    // Without a path there is nothing to end or to clip, so no operator may appear.
    Pen.AbortPath();
    Pen.SetClippingPathEvenOdd();
    EXPECT_EQ(Written(), "");

    Pen.StartPath({0, 0});
    Pen.AddBoxToPath(10, 20, 30, 40);
    // After a box the current point is its first corner: 10 + 20 = 30.
    EXPECT_EQ(Pen.CurrentPoint().X + Pen.CurrentPoint().Y, 30);
    Pen.SetClippingPathEvenOdd();
    EXPECT_EQ(Written(), "0 0 m|10 20 30 40 re|W* n");
    // The first clipping has used up the path, so a second one writes nothing.
    Pen.SetClippingPathEvenOdd();
    EXPECT_EQ(Written(), "");

    Pen.StartPath({5, 5});
    Pen.AddBoxToPath(1, 2, 3, 4);
    Pen.AbortPath();
    // Unlike clipping, painting writes its operator even when the path is gone, hence the final
    // "f".
    Pen.DrawPath(Paint::Fill);
    EXPECT_THAT(Written(), EndsWith("|5 5 m|1 2 3 4 re|n|f"));
}

TEST_F(Painting, PatternsFillAndStroke) {
    const std::tuple<void (*)(TPDFPainter&, std::string_view), StateLine, std::string_view> setters[] = {
        {SetFillPattern, StateLine::FillColor, "/Pattern cs /P1 scn"},
        {SetFillShader, StateLine::FillColor, "/Pattern cs /P1 scn"},
        {SetLineShader, StateLine::LineColor, "/Pattern CS /P1 SCN"}};
    for (const auto& [set, line, text] : setters) {
        set(Pen, "P1");
        // A pattern takes the place of the colour in the same state line; a shader is written in
        // the same way.
        EXPECT_EQ(Pen.State().Line(line), text);
    }
    Rectangle(Pen, {0, 0, 1, 1}, Paint::FillAndOutline);
    EXPECT_THAT(Written(), ::testing::StartsWith("/Pattern CS /P1 SCN|/Pattern cs /P1 scn|"));

    // The background colour is kept apart from the fill, so the pattern has not touched it.
    EXPECT_EQ(Pen.FillBkColor(), "0 0 0 rg");
    SetBkColor(Pen, {0.5, 1, 0});
    EXPECT_EQ(Pen.FillBkColor(), "0.5 1 0 rg");
}

TEST_F(Painting, DashTextsCannotSmuggleOperators) {
    // An accepted text goes into the stream as it stands. The second would close the array and run
    // Q, "%" would start a comment, and PDF numbers have no exponent. A refused text leaves the
    // old dash in force.
    for (const char* text : {"3 x", "3] 0 d Q [1", "1e3", "3 %"}) EXPECT_FALSE(SetLineDashEx(Pen, text)) << text;
    EXPECT_EQ(Pen.State().Line(StateLine::LineDash), "[] 0 d");
    EXPECT_TRUE(SetLineDashEx(Pen, "3 .5"));
    EXPECT_EQ(Pen.State().Line(StateLine::LineDash), "[ 3 .5] 0 d");
}

TEST_F(Painting, AnOpaqueBackgroundComesFirstAndKeepsTheFillColour) {
    SetFillColor(Pen, CMYKColor{0, 0, 0, 1});
    Pen.DrawPathEvenOdd(Paint::Fill);  // without a path
    Rectangle(Pen, {}, Paint::Fill);
    EXPECT_THAT(Written(), HasSubstr("0 0 0 1 k"));

    Pen.SetBkMode(TPDFPainter::kOpaqueBackground);
    SetBkColor(Pen, {1, 1, 0});
    Pen.StartPath({1, 2});
    Pen.AddLineToPath({3, 4});
    // Filling uses up the path, so it is written twice: first in the background colour, then in
    // the CMYK fill colour, which has to be set anew in between. The clipping that follows finds
    // no path and writes nothing.
    Pen.DrawPathEvenOdd(Paint::Fill);
    Pen.SetClippingPath();
    EXPECT_EQ(Written(), "1 1 0 rg|1 2 m|3 4 l|f*|0 0 0 1 k|1 2 m|3 4 l|f*");
}

TEST_F(Painting, ArcsFollowTheirConventionsAndSurviveDegenerateInput) {
    HideLineProperties(Pen);
    // Angles of Arc start at the top and run clockwise: from (0, 10) to (10, 0).
    Arc(Pen, {0, 0}, 10, {0, 90, ArcClosure::Pie}, Paint::Outline);
    EXPECT_EQ(Written(), "0 0 m|0 10 l|5.5228 10 10 5.5228 10 0 c|h|S");
    // Angles of EllipticArc start at the right and run anticlockwise. 20 and 10 are full width and
    // height, so the arc goes from (10, 0) to (0, 5).
    EllipticArc(Pen, {0, 0}, 20, 10, {0, 90}, Paint::Outline);
    EXPECT_EQ(Written(), "10 0 m|10 2.7614 5.5228 5 0 5 c|S");
    Pen.StartPath({0, -10});
    // A negative angle turns anticlockwise, from (0, -10) to (10, 0). The next arc has the current
    // point as its centre, and the last has an endless angle; neither adds a curve.
    AddArcToPath(Pen, {0, 0}, -90);
    AddArcToPath(Pen, {10, 0}, 0);
    AddArcToPath(Pen, {0, 0}, INFINITY);
    Pen.DrawPath(Paint::Nothing);
    EXPECT_EQ(Written(), "0 -10 m|5.5228 -10 10 -5.5228 10 0 c|n");

    // Each Bézier curve ends in "c", so the pieces less one are the number of curves.
    const auto curves = [&] { return Split(Written(), 'c').size() - 1; };
    // From 350 to 10 degrees the arc passes the top and spans 20 degrees, which takes one curve.
    Arc(Pen, {}, 10, {350, 10}, Paint::Outline);
    EXPECT_EQ(curves(), 1U);
    Arc(Pen, {}, 10, {30, 30}, Paint::Outline);
    Arc(Pen, {}, 0, {0, 90}, Paint::Outline);
    EXPECT_EQ(curves(), 0U);
    // Equal angles mean the whole ellipse here, in four curves, while Arc draws none.
    EllipticArc(Pen, {}, 10, 5, {30, 30}, Paint::Outline);
    EXPECT_EQ(curves(), 4U);
}

TEST_F(Painting, BoxesTurnAboutTheirLowerLeftCorner) {
    // At 90 degrees the width of 20 points up and the height of 10 points to the left of (100,
    // 100).
    RotatedRectangle(Pen, {100, 100, 20, 10, 90}, Paint::Fill);
    EXPECT_THAT(Written(), EndsWith("100 100 m|90 100 l|90 120 l|100 120 l|h|f"));
    // The radius of 99 is cut to half the width, 10, so the bottom corners meet at (10, 0).
    RoundedRect(Pen, {0, 10, 20, 10}, 99, 2, Paint::Outline);
    EXPECT_THAT(Written(), HasSubstr("1 w|0 2 m|0 0.8954 4.4772 0 10 0 c|10 0 l|15.5228 0 20 0.8954 20 2 c|20 8 l|"));
}

TEST_F(Painting, PlacesImagesAndForms) {
    TPDFImage image(Document.Structure(), "Im 1");
    ASSERT_TRUE(image.NewImageDirectFromString("x", 8, 1, 1, u"/DeviceGray", u"", u"", false));
    DrawImage(Pen, image, {0, 792, 612, 792});
    EXPECT_EQ(Written(), "q|612 0 0 792 0 0 cm|/Im#201 Do|Q");
    ASSERT_TRUE(image.SetImageAsMask(TPDFImage::TPDFMaskType::mtStencilMask));
    // A stencil mask is painted in the fill colour, so that is set inside the q and Q. "Q" drops
    // it again, and each later mask has to repeat it.
    DrawShearedImage(Pen, image, {5, 30, 20, 10}, 0.5, 0);
    EXPECT_EQ(Written(), "q|1 1 1 rg|1 -0.5 0 1 5 20 cm|20 0 0 10 0 0 cm|/Im#201 Do|Q");
    DrawImageMatrix(Pen, image, {10, 0, 0, 20, 30, 40});
    DrawRotatedImage(Pen, image, {5, 6}, 20, 10, 90);
    EXPECT_EQ(Written(),
              "q|1 1 1 rg|10 0 0 20 30 40 cm|/Im#201 Do|Q|"
              "q|1 1 1 rg|0 1 -1 0  5 6 cm|20 0 0 10 0 0 cm|/Im#201 Do|Q");

    // The scale is 306/612 = 0.5, written as 5 times 0.1. The origin (10, 20) of the form is
    // scaled as well and taken off, which gives -5 and -10.
    DrawXObject(Pen, {nullptr, "X", 612, 792, 10, 20}, {0, 396, 306, 396});
    EXPECT_EQ(Written(), "q|5 0 0 5 -5 -10 cm|0.1 0 0 0.1 0 0 cm|/X Do|Q");
    // The second matrix shrinks the form to one unit, 1/612 by 1/792, before the given one
    // enlarges it.
    DrawXObjectMatrix(Pen, {"X", 612, 792}, {612, 0, 0, 792, 0, 0});
    // A form of width 0 cannot be scaled and adds nothing to the output.
    DrawXObjectAngle(Pen, {"X", 0, 792}, {}, 1, 1, 0);
    EXPECT_EQ(Written(), "q|612 0 0 792 0 0 cm|0.00163399 0 0 0.00126263 0 0 cm|/X Do|Q");
    DrawPSXObject(Pen, "P S");
    EXPECT_EQ(Written(), "/P#20S Do");

    LoadedDocument document("", "", {StreamText("", "/Subtype/Form/Group 5 0 R"), "<</S/Old/CS/DeviceGray>>"});
    const TPDFCapturedPage captured{document.Ref(4), "X", 10, 10};
    // The group is an object of its own and is changed there: old values are replaced and missing
    // entries added at the end.
    captured.SetTransparencyGroup("DeviceRGB", true, false);
    EXPECT_EQ(Syntax(Resolve(document.Ref(5))), "<< /S /Transparency /CS /DeviceRGB /Type /Group /I true /K false >>");
    TPDFCapturedPage{document.Ref(5)}.SetTransparencyGroup("DeviceRGB", true, true);  // not a form
    EXPECT_EQ(Find(document.Ref(5), "Group"), nullptr);
}

TEST_F(Painting, ThePenLineHoldsTheWholeLineStyle) {
    SetMiterLimit(Pen, 4);
    SetLineCap(Pen, 1);
    SetLineJoin(Pen, 2);
    SetLineWidth(Pen, 0.2506);
    // 0.2506 points are 250.6 thousandths, rounded to 251.
    EXPECT_EQ(LineWidthThou(Pen), 251);
    // The custom dash is appended to the solid one on the same line; the later operator wins when
    // the page is drawn.
    SetCustomLineDash(Pen, "[1 2] 3");
    DrawLine(Pen, {0, 0}, {1, 1});
    Scale(Pen, 2);
    Rotate(Pen, 10, 0, 90);
    SaveState(Pen);
    EXPECT_EQ(Written(),
              "0 0 0 RG|4 M 0.2506 w 1 J 2 j|[] 0 d[1 2] 3 d|0 0 m 1 1 l S|2 0 0 2 0 0 cm|0 1 -1 0  10 0 |cm|q");
}

TEST_F(Painting, CurvedShapesCloseOnTheirStart) {
    HideLineProperties(Pen);
    // The half axes are 10 and 5. The control points lie 0.55228 of them from the axes, at 5.5228
    // and 2.7614, and the last curve ends at the starting point.
    Ellipse(Pen, {0, 0}, 20, 10, Paint::Fill);
    EXPECT_EQ(Written(),
              "-10 0 m|-10 -2.7614 -5.5228 -5 0 -5 c|5.5228 -5 10 -2.7614 10 0 c|"
              "10 2.7614 5.5228 5 0 5 c|-5.5228 5 -10 2.7614 -10 0 c|f");
    // A corner's control points lie 2 × (1 - 0.55228) = 0.8954 from its tip.
    RoundedRectangle(Pen, {0, 10, 20, 10}, 2, Paint::Outline);
    EXPECT_EQ(Written(),
              "0 0 0 RG|1 1 1 rg|1 w|0 2 m|0 0.8954 0.8954 0 2 0 c|18 0 l|19.1046 0 20 0.8954 20 2 c|"
              "20 8 l|20 9.1046 19.1046 10 18 10 c|2 10 l|0.8954 10 0 9.1046 0 8 c|0 2 l|S");
    // A quarter turn takes (x, y) to (-y, x), so the start (0, 2) of the plain shape becomes (-2,
    // 0).
    RoundedRotatedRectangle(Pen, {0, 0, 20, 10, 90}, 2, Paint::Fill);
    EXPECT_THAT(Written(), ::testing::StartsWith("0 0 0 RG|1 1 1 rg|1 w|-2 0 m|-0.8954 0 0 0.8954 0 2 c|0 18 l|"));
}

TEST_F(Painting, FollowsTheLayerThroughEditsAndSelections) {
    TPDFPageTree& pages = Document.PageTree();
    SetFillColor(Pen, RGBColor{1, 0, 0});
    Rectangle(Pen, {1, 1, 1, 1}, Paint::Fill);
    // The replaced content no longer holds the red fill, so the painter must write it again before
    // the circle, and behind the new text.
    pages.SetContent("replaced");
    pages.Compress();
    Circle(Pen, {}, 0, Paint::Fill);
    EXPECT_THAT(pages.ExtractContent(), ::testing::StartsWith("replaced 1 0 0 rg\n0 0 m"));

    const std::string first = pages.ExtractContent();
    pages.NewPages(2, 1, 100, 100);
    // Between BeginUpdate and EndUpdate the painter holds its output back; the page is still empty
    // when it is read.
    Pen.BeginUpdate();
    SaveState(Pen);
    EXPECT_EQ(pages.ExtractContent(), "");
    Pen.EndUpdate();
    EXPECT_EQ(pages.ExtractContent(), "q\n");
    // The new page starts with a state of its own, in which no font is selected.
    EXPECT_EQ(Pen.State().Font, nullptr);

    pages.SetPage(1);
    SaveState(Pen);
    EXPECT_EQ(pages.ExtractContent(), first + " q\n");
}

}  // namespace
}  // namespace quorio::pdf
