/*
 * Draws a page of one row with a single annotation on it and compares the pixels, one letter each,
 * with the expected text. Numbered objects hold the appearances and fonts. RowWith writes the
 * annotation as object 1 and draws at once, so what it refers to has to be defined before.
 */
#include "pdf/fonts/type1/tiny_type1.h"
#include "pdf/render/page_fixture.h"

namespace quorio::pdf {
namespace {

using testing::RowCase;

class Annotations : public testing::PageFixture {
protected:
    Annotations() {
        // Only the box from 10 to 20 shows, red up to 15 and blue from there. Fitted to x from 2
        // to 6, each half takes two pixels.
        DefineStream(2, "/BBox [10 10 20 20]", "1 0 0 rg 0 0 15 30 re f 0 0 1 rg 15 0 30 30 re f");
        DefineStream(3, "/BBox [0 0 10 10] /Matrix [1 1 -1 1 0 0]", "0 1 0 rg -90 -90 180 180 re f");
    }

    std::string RowWith(const std::string& annotation, const std::string& content = "") {
        // The corners stand in reverse order and still mean x from 2 to 6. An annotation that
        // brings its own /Rect overrides this one, as the later entry.
        Define(1, "<< /Rect [6 1 2 0] " + annotation + ">>");
        return Row(content, "/Annots [1 0 R]");
    }
};

TEST_F(Annotations, FitTheirAppearanceIntoTheirRectangle) {
    // Flag 2 hides an annotation, and 36 is 32, no view, plus 4, print. A link's border shows half
    // its width, inside the rectangle: width 2 gives one pixel at each side, and width 4 from /BS,
    // which goes before /Border, gives two.
    const std::vector<RowCase> cases{
        {"/AP << /N 2 0 R >>", "..RRBB.."},
        {"/AP << /N 3 0 R >>", "..GGGG.."},
        {"/AP << /N << /On 2 0 R /Off 3 0 R >> >> /AS /Off", "..GGGG.."},
        {"/AP << /N << /On 2 0 R >> >>", "........"},
        {"/AP << /N 2 0 R >> /F 2", "........"},
        {"/AP << /N 2 0 R >> /F 36", "........"},
        {"/Subtype /Square", "........"},
        {"/Subtype /Link /Border [0 0 0]", "........"},
        {"/Subtype /Link /C [1 0 0] /Border [0 0 2] /Rect [1 -9 7 9]", ".R....R."},
        {"/Subtype /Link /BS << /W 4 >> /Border [0 0 2] /Rect [1 -9 7 9]", ".##..##."},
    };
    for (const auto& [entries, expected] : cases) EXPECT_EQ(RowWith(entries), expected) << entries;
}

// Subsets often make their glyph dictionary larger than they fill it; the text is still drawn with their own glyphs.
TEST_F(Annotations, DrawTheirTextWithTheFontsThatTheyEmbed) {
    testing::TinyType1 subset{
        .Glyphs = {{"A", "0 1000 hsbw 1000 hlineto 1000 vlineto -1000 hlineto closepath endchar"}}, .Room = 237};
    DefineStream(6, "", subset.PFB());
    Define(5,
           "<< /Subtype /Type1 /BaseFont /ABCDEF+Squares /FirstChar 65 /LastChar 65 /Widths [1000] "
           "/FontDescriptor << /Flags 4 /FontFile 6 0 R >> >>");
    DefineStream(4, "/BBox [0 0 4 1] /Resources << /Font << /F 5 0 R >> >>", "BT /F 1 Tf 1 0 Td (AA) Tj ET");
    EXPECT_EQ(RowWith("/Subtype /FreeText /AP << /N 4 0 R >>"), "...##...");
}

TEST_F(Annotations, LieOverTheContentAndItsClipUnlessTheyHighlight) {
    // Both saved states stay open and the clip ends at 4, yet the annotation reaches 6. A
    // highlight multiplies: green over black stays black, and over white it is green.
    const std::string content = "q q 0 0 4 1 re W n 0 0 8 1 re f";
    EXPECT_EQ(RowWith("/Subtype /Square /AP << /N 3 0 R >>", content), "##GGGG..");
    EXPECT_EQ(RowWith("/Subtype /Highlight /AP << /N 3 0 R >>", content), "####GG..");
}

TEST_F(Annotations, AreChosenByTheSettings) {
    const std::string note = "/AP << /N 3 0 R >>";
    const std::string field = note + "/FT /Tx";
    Renderer.GDIPlusSettings.RenderFormFieldsOnly = true;
    EXPECT_EQ(RowWith(note, "0 0 1 1 re f"), "........");
    EXPECT_EQ(RowWith(field, "0 0 1 1 re f"), "..GGGG..");
    // The whole structure is replaced, which also sets RenderFormFieldsOnly back to its default.
    Renderer.GDIPlusSettings = {.RenderFormFields = false};
    EXPECT_EQ(RowWith(field), "........");
    Renderer.GDIPlusSettings = {.RenderAnnotations = false};
    EXPECT_EQ(RowWith(note), "........");
}

}  // namespace
}  // namespace quorio::pdf
