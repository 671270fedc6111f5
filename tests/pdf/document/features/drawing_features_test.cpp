/*
 * Tests drawing helpers that keep named or shared objects in the document: separation colours,
 * shaders, graphics states, text styles and tables. The PaintedPage fixture supplies the document
 * and a pen on its page. Some results are read from the resource dictionaries, others from the
 * page as rendered or from the words found on it. A colour space or pattern has to be entered in
 * the page's resources before the pen can use its name.
 */
#include "pdf/document/features/layout_table.h"
#include "pdf/document/features/named_paints.h"
#include "pdf/document/features/shared_states.h"
#include "pdf/document/features/text_styles.h"
#include "pdf/document/pages/drawing_resources.h"
#include "pdf/document/painter/graphics_state.h"
#include "pdf/document/painter/shapes.h"
#include "support/judged_document.h"
#include "support/painted_page.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

using DrawingFeatures = PaintedPage;

TEST_F(DrawingFeatures, PaintsAndStatesColourThePage) {
    TPDFPageTree& pages = Document.PageTree();
    ASSERT_TRUE(AddRGBSeparationColor(Document, "Leaf green", {0, 1, 0}));
    // A separation name can be taken once, even when the second colour is given in other
    // components.
    EXPECT_FALSE(AddSeparationColor(Document, "Leaf green", {1, 0, 0, 0}));
    // The gradient runs from red at x = 0 to blue at x = 10 and extends beyond its ends, so a
    // strip starting at 72 is plain blue.
    const AxialGradient<RGBColor> gradient{{0, 0}, {1, 0, 0}, {10, 0}, {0, 0, 1}, true};
    const TPDFShader* sky = NewRGBAxialShader(Document, "Sky", gradient);
    EXPECT_EQ(NewCMYKAxialShader(Document, "Sky", {}), nullptr);
    EXPECT_FALSE(HasShader(Document, "sky"));
    EXPECT_EQ(FindShader(Document, "Sky"), sky);

    const TPDFSeparationColor leaf = FindSeparation(Document, "Leaf green");
    UseColorSpace(pages, leaf.CSName, leaf.CS);
    UsePattern(pages, sky->CSName, sky->CS);
    const auto fill = [&](const PaintColor& color, double left, double width) {
        SetFillColor(Pen, color);
        Rectangle(Pen, {left, kDefaultPageHeight, width, 72}, Paint::Fill);
    };
    fill(TintColor{leaf.CSName}, 0, 72);
    fill(PatternColor{sky->CSName}, 72, 144);
    AddBlendMode(Document, platform::BlendMode::bmScreen);
    // Red screened over the blue from 144 onwards gives magenta.
    fill(RGBColor{1, 0, 0}, 144, 72);
    AddBlendMode(Document, platform::BlendMode::bmNormal);
    // At zero opacity the black rectangle across all three strips must leave no trace.
    AddTransparency(Document, 0);
    fill(RGBColor{}, 0, 216);

    // At 3 dots per inch, 72 points are 3 pixels, so the 216 points make a row of 9 and pixels 1,
    // 4 and 7 are the middles of the strips.
    const std::string row = JudgedDocument(Document).Run({"pdftoppm", "-r", "3", "-y", "1", "-W", "9", "-H", "1"});
    // The image file starts with a header, so pixels are counted from the end: 9 pixels of 3
    // bytes.
    const auto pixel = [&](size_t x) { return row.substr(row.size() - (9 - x) * 3, 3); };
    EXPECT_EQ(pixel(1), std::string("\0\xFF\0", 3));
    EXPECT_EQ(pixel(4), std::string("\0\0\xFF", 3));
    EXPECT_EQ(pixel(7), std::string("\xFF\0\xFF", 3));
}

TEST_F(DrawingFeatures, PagesShareOneStateForEachSetting) {
    TPDFPageTree& pages = Document.PageTree();
    const auto statesOfPage = [&] {
        AddTransparency(Document, 50);
        AddOverprint(Document, {true, false, 1});
        return Resources(pages)->Get<TPDFDictionary>("ExtGState");
    };
    const TPDFDictionary* first = statesOfPage();
    pages.NewPages(2, 1, 99, 99);
    // Equal output means that the second page uses the same names and entries as the first.
    EXPECT_EQ(statesOfPage()->Output(), first->Output());
    EXPECT_EQ(NumberOf(Find(first->GetEntry(0).Value, "CA")), 0.5);
    EXPECT_EQ(BooleanOf(Find(first->GetEntry(1).Value, "op")), false);
}

TEST_F(DrawingFeatures, ColourSpacesAreNamed) {
    TPDFStream* profile = Document.Structure().NewStream(std::string(), false);
    profile->Dictionary()->AddName("Alternate", "DeviceRGB");
    auto* spaces = As<TPDFDictionary>(Document.Structure().Decode("<</A/DeviceGray/B[/ICCBased]/C[/Indexed/X]>>"));
    // The profile stream can only be referred to, so its reference is added after the rest has
    // been decoded.
    spaces->Get<TPDFArray>("B")->Add(Document.NewObjRef(profile));
    EXPECT_EQ(GetColorSpace(spaces, "A"), "DeviceGray");
    // An ICC space is named by its profile's alternate; an indexed one whose base is unknown gives
    // an empty name.
    EXPECT_EQ(GetColorSpace(spaces, "B"), "DeviceRGB");
    EXPECT_EQ(GetColorSpace(spaces, "C"), "");
}

TEST_F(DrawingFeatures, StylesComeBackOnAnotherPage) {
    const int fontNumber = Pen.State().Font->IndRef()->ObjNum;
    SetLineWidth(Pen, 3);
    SetTextRise(Pen, 4);
    SaveStyle(Document, "filled");
    SetTextMode(Pen, 2);
    SaveStyle(Document, "outlined");
    Document.PageTree().NewPages(2, 1, 99, 99);
    // The new page has no font yet; such a style can still be saved and applied.
    SaveStyle(Document, "no font");
    EXPECT_TRUE(ApplyStyle(Document, "no font"));

    SetLineWidth(Pen, 7);
    ASSERT_TRUE(ApplyStyle(Document, "filled"));
    // A filled style leaves the line width alone. The outlined one, in text mode 2, strokes its
    // letters and so brings back the 3.
    EXPECT_EQ(GetLineWidth(Pen), 7);
    EXPECT_EQ(Pen.State().Line(StateLine::FontRise), "4 Ts");
    // Applying the style also enters its font in the new page's resources.
    EXPECT_EQ(Find(Resources(Document.PageTree())->Get("Font"), "F1")->IndObjNum(), fontNumber);
    ASSERT_TRUE(ApplyStyle(Document, "outlined"));
    EXPECT_EQ(GetLineWidth(Pen), 3);
    EXPECT_EQ(Pen.State().Text.Underline.DashOn, 0);

    EXPECT_TRUE(RemoveStyle(Document, "filled"));
    // Removal closes the gap, so "outlined" moves from index 1 to 0.
    EXPECT_EQ(FindStyle(Document, "outlined"), 0);
    EXPECT_FALSE(ApplyStyle(Document, "Outlined"));
}

TEST_F(DrawingFeatures, ATableDrawsTheRowsThatFit) {
    EXPECT_EQ(CreateTable(Document, 0, 1), nullptr);
    TPDFTable* table = CreateTable(Document, 3, 2);
    EXPECT_EQ(table->RowCount(), 3);
    EXPECT_EQ(table->ColumnCount(), 2);
    table->SetColumnWidth(1, 40);
    table->SetCellText(1, 1, u"upper lower");
    table->SetCellText(2, 2, u"right");
    table->SetCellText(3, 1, u"later");
    // Drawing starts at 100, 700 with a height of 50: two rows fit, and "later" in row 3 stays
    // undrawn.
    const double height = DrawTableRows(Document, table, 100, 700, 50, 1, 0);
    EXPECT_EQ(table->LastDrawnRow(), 2);

    const std::vector<FoundWord> words = Words();
    ASSERT_EQ(words.size(), 3U);
    // Coordinates grow upwards: "upper lower" wraps in the 40 wide column, so its second word lies
    // lower.
    EXPECT_LT(words[1].Top, words[0].Top);
    // The left edge 100 plus the first column's 40 leaves 2 for the inset of the text.
    EXPECT_NEAR(words[2].Left, 142, 0.01);
    EXPECT_LT(words[2].Top, words[1].Bottom);
    EXPECT_GT(words[2].Bottom, 700 - height);
}

}  // namespace
}  // namespace quorio::pdf
