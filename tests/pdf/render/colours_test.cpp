/*
 * Renders short content streams on a small page and checks which colour lands on each pixel, for
 * colour spaces, shadings, tiling patterns, images, alpha and stamps. A test sets the canvas size,
 * defines numbered objects and names them in Resources, then calls Row or Draw. Renderer
 * afterwards still holds the bitmap and the error text of that drawing. In the rows R, G and B are
 * the pure colours, # is black, a dot is blank paper and ? a mixture.
 */
#include "page_fixture.h"
#include "pdf/render/stamps.h"

namespace quorio::testing {
namespace {

class ContentColours : public PageFixture {
protected:
    // A matching row is not enough: what the renderer leaves out, such as an unknown shading, must
    // not set an error either.
    void ExpectRows(std::initializer_list<RowCase> cases) {
        for (const auto& [content, expected] : cases) {
            EXPECT_EQ(Row(content), expected) << content;
            EXPECT_EQ(Renderer.ErrorDesc(), "") << content;
        }
    }

    // Tint 0 gives red and tint 1 blue, so a pixel shows which tint reached the function.
    const std::string RedToBlue = "<</FunctionType 2 /Domain [0 1] /N 1 /C0 [1 0 0] /C1 [0 0 1]>>";
};

TEST_F(ContentColours, OperandsMakeAColourInTheChosenSpace) {
    Width = 1;
    // The profile is empty and /Lab1 is not among the spaces named below, so the number of
    // components, /N, has to decide.
    DefineStream(1, "/N 1 /Alternate /Lab1", "");
    DefineStream(2, "/N 4", "");
    Resources =
        "/ColorSpace <</Grey [/ICCBased 1 0 R] /Press [/ICCBased 2 0 R] /Cal [/CalRGB <<>>] /Table [/Indexed "
        "/DeviceRGB 1 <FF000000FF00>]"
        "/Spot#20Ink [/Separation /Gold /DeviceRGB " +
        RedToBlue + "] /Inks [/DeviceN [/Gold] /DeviceRGB " + RedToBlue +
        "] /Lab [/Lab <</WhitePoint [0.9505 1 1.089]>>] /InkTable [/Indexed [/Separation /Gold /DeviceRGB " +
        RedToBlue + "] 1 <FF00>] /InksTable [/Indexed [/DeviceN [/Gold] /DeviceRGB " + RedToBlue + "] 1 <FF00>]>>";
    // Choosing a space also sets its first colour: black for /Grey, full ink and so blue for
    // /Spot#20Ink, entry 0 for /Table, and nothing to paint with for /Pattern. Operands out of
    // range go to the nearest end, so index 256 takes entry 1, while 0.9 is cut to entry 0. In an
    // unknown space three operands are read as RGB. After d1 the colour operators have no effect.
    const std::vector<RowCase> cases{
        {"1 0 0 rg", "R"},
        {"1 0 0 rg 7 g", "."},
        {"1 g -1 g", "#"},
        {"0 0 0 0 k", "."},
        {"0 1 0 rg /Grey cs", "#"},
        {"0 1 0 rg /Spot#20Ink cs", "B"},
        {"0 1 0 rg /Inks cs", "B"},
        {"0 1 0 rg /Table cs", "R"},
        {"0 1 0 rg /Pattern cs", "."},
        {"0 1 0 rg /Press cs", "."},
        {"0 0 0 0 0 0 d1 0 1 0 rg /Spot#20Ink cs", "#"},
        {"/Grey cs 1 scn", "."},
        {"/Cal cs 0 0 1 sc", "B"},
        {"/Missing cs 0 1 0 sc", "G"},
        {"/Table cs 0.9 sc", "R"},
        {"/Table cs 256 sc", "G"},
        {"/InkTable cs 0 sc", "B"},
        {"/InkTable cs 1 sc", "R"},
        {"/InksTable cs 0 scn", "B"},
        {"/Spot#20Ink cs 1 scn", "B"},
        {"/Inks cs 0 scn", "R"},
        {"1 g /Lab cs 0 0 0 sc", "#"},
        {"1 0 0 RG", "#"},
        {"0 0 0 0 0 0 d1 1 0 0 rg", "#"},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(Row(content + " 0 0 1 1 re f"), expected) << content;
    EXPECT_EQ(Row("0 1 0 RG /Spot#20Ink CS .5 0 m .5 1 l S"), "B");
    Row("0 0 0 1 k 0 0 1 1 re f");
    // The black of the K ink is kept as rendered, to compare with. /DeviceCMYK has to start with
    // it, while /Press, also of four components, starts white.
    const auto blackInk = Renderer.Bitmap().Pixel(0, 0);
    Row("0 1 0 rg /DeviceCMYK cs 0 0 1 1 re f");
    EXPECT_EQ(Renderer.Bitmap().Pixel(0, 0), blackInk);
    Row("/Press cs 0 0 0 1 sc 0 0 1 1 re f");
    EXPECT_EQ(Renderer.Bitmap().Pixel(0, 0), blackInk);
    Row("0.5 g 0 0 1 1 re f");
    EXPECT_EQ(Renderer.Bitmap().Pixel(0, 0), platform::MakeGrey(128));
}

TEST_F(ContentColours, AxialShadingsPaintAndOthersDoNot) {
    const std::string common = "/ColorSpace /DeviceRGB /Function " + RedToBlue;
    // The axis runs from 3 to 5, so pixels 3 and 4 are mixtures and the extension fills the rest.
    // A pattern's matrix moves it to 5 to 7 whatever cm is in force, whereas sh follows cm:
    // doubled, the box from 1 to 4 spans 2 to 8. The box of /Boxed must not clip the /Axial drawn
    // after it.
    Define(1, "<</ShadingType 2 /Coords [3 0 5 0] /Extend [true true]" + common + ">>");
    Define(2, "<</ShadingType 2 /Coords [3 0 5 0] /Extend [true true] /BBox [4 1 1 0]" + common + ">>");
    Resources =
        "/Pattern <</Moved <</PatternType 2 /Matrix [1 0 0 1 2 0] /Shading 1 0 R>>"
        "/MovedBoxed <</PatternType 2 /Matrix [1 0 0 1 2 0] /Shading 2 0 R>> >>"
        "/Shading <</Axial 1 0 R /Boxed 2 0 R"
        "/Short <</ShadingType 2 /Coords [3 0 5 0] /Domain [1 1]" +
        common +
        ">>"
        "/Radial <</ShadingType 3 /Coords [0 0 0 0 0 9]" +
        common + ">> >>";
    ExpectRows({
        {"/Axial sh", "RRR??BBB"},
        {"/Short sh", "...BB..."},
        {"0 1 0 rg /Axial sh 0 0 1 1 re f", "GRR??BBB"},
        {"0 0 2 1 re f /Missing sh /Radial sh", "##......"},
        {"2 0 0 1 0 0 cm /Pattern cs /Moved scn 0 0 4 1 re f", "RRRRR??B"},
        {"/Boxed sh", ".RR?...."},
        {"2 0 0 1 0 0 cm /Boxed sh", "..RRRR??"},
        {"/Pattern cs /MovedBoxed scn 0 0 8 1 re f", "...RR?.."},
        {"/Boxed sh /Axial sh", "RRR??BBB"},
    });
}

TEST_F(ContentColours, TilesRepeatAtTheirStep) {
    Width = 24;
    const auto tiled = [&](const std::string& entries, const std::string& cell) {
        // The cell can name itself as a pattern, which must not recurse without end. It is drawn
        // over green, so a G marks a gap: a box 4 wide at a step of -12 leaves eight of them, and
        // a step of 0 falls back on the width of the box.
        DefineStream(1, "/PatternType 1 /TilingType 1 /Resources <</Pattern <</Self 1 0 R>> >>" + entries, cell);
        Resources = "/ColorSpace <</Tiles /Pattern>> /Pattern <</Tile 1 0 R>>";
        return Row("0 1 0 rg 0 0 24 1 re f /Tiles cs /Tile scn 0 0 24 1 re f");
    };
    const std::string red = "1 0 0 rg 0 0 9 12 re f";
    EXPECT_EQ(tiled("/BBox [4 12 0 0] /XStep -12", red), "RRRRGGGGGGGGRRRRGGGGGGGG");
    EXPECT_EQ(tiled("/BBox [0 0 12 12] /XStep 0", red + " /Pattern cs /Self scn"), "RRRRRRRRRGGGRRRRRRRRRGGG");
    // Under the matrix a quarter of the cell is 3 pixels. They are black, since a cell starts with
    // a colour of its own and not with the page's green.
    EXPECT_EQ(tiled("/BBox [0 0 1 1] /Matrix [12 0 0 12 0 0]", "0 0 0.25 1 re f"), "###GGGGGGGGG###GGGGGGGGG");
    EXPECT_EQ(tiled("/BBox [0 0 0 0]", red), std::string(24, 'G'));
}

TEST_F(ContentColours, TilesWithinTilesShareOneAllowance) {
    // Each cell selects both cells of the next level, which doubles the number at every step, up
    // to 2 to the power of 39 at level 39. An allowance for each cell alone would not end this in
    // reasonable time.
    for (int level = 1; level < 40; ++level) {
        for (const int number : {level, level + 100}) {
            DefineStream(number,
                         "/PatternType 1 /TilingType 1 /BBox [0 0 400 400] /Resources <</Pattern <</A " +
                             std::to_string(level + 1) + " 0 R /B " + std::to_string(level + 101) + " 0 R>> >>",
                         "/Pattern cs /A scn /B scn");
        }
    }
    Resources = "/Pattern <</A 1 0 R /B 101 0 R>>";
    EXPECT_EQ(Row("0 0 1 1 re f /Pattern cs /A scn /B scn"), "#.......");
    EXPECT_TRUE(Contains(Renderer.ErrorDesc(), "patterns of the page are too large"));
}

// Thirty cells as large as the canvas renders them take more memory than the page should hold at once, and each is
// still drawn. The first is forgotten before the saved state that paints with it comes back.
TEST_F(ContentColours, ManyLargeTilesAreEachDrawn) {
    constexpr int kTiles = 30;
    Width = kTiles + 1;
    std::string patterns;
    std::string fills;
    for (int tile = 0; tile < kTiles; ++tile) {
        const std::string number = std::to_string(tile + 1);
        DefineStream(tile + 1, "/PatternType 1 /TilingType 1 /BBox [0 0 3000 3000]", "0 0 3000 3000 re f");
        patterns += "/P" + number + " " + number + " 0 R ";
        // The first pattern is left out here: it is chosen before q, paints pixel 0 after Q, and
        // is then chosen again for pixel 30.
        if (tile > 0) fills += "/P" + number + " scn " + std::to_string(tile) + " 0 1 1 re f ";
    }
    Resources = "/Pattern <<" + patterns + ">>";
    EXPECT_EQ(Row("/Pattern cs /P1 scn q " + fills + "Q 0 0 1 1 re f /P1 scn 30 0 1 1 re f"), std::string(Width, '#'));
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

// Three large cells fill the cache; the fourth has a fifth within it, which the cache makes room for before it draws.
TEST_F(ContentColours, MakesRoomForALargeCellWithinACell) {
    std::string fills;
    for (int tile = 1; tile <= 4; ++tile) {
        DefineStream(tile,
                     "/PatternType 1 /TilingType 1 /BBox [0 0 3000 3000] /Resources << /Pattern << /Inner 5 0 R >> >>",
                     tile < 4 ? "0 0 3000 3000 re f" : "/Pattern cs /Inner scn 0 0 3000 3000 re f");
        fills += "/P" + std::to_string(tile) + " scn " + std::to_string(tile - 1) + " 0 1 1 re f ";
    }
    DefineStream(5, "/PatternType 1 /TilingType 1 /BBox [0 0 3000 3000]", "0 0 3000 3000 re f");
    Resources = "/Pattern << /P1 1 0 R /P2 2 0 R /P3 3 0 R /P4 4 0 R >>";
    EXPECT_EQ(Row("/Pattern cs " + fills), "####....");
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

// Eight cells as large as the canvas renders them take more than the page may hold at once. Where saved states keep
// them, or each is drawn within the one before, nothing can be forgotten to make room, and the cell that finds none is
// refused rather than held with the others. Within a cell that leaves a cell without it, which shows its red beneath.
TEST_F(ContentColours, HoldsTheLargeCellsThatItCannotForgetToTheBound) {
    constexpr int kTiles = 8;
    // Red lies beneath the next cell. Were all eight drawn, the black of the last would cover it,
    // so an R on the page shows that one was refused.
    const std::string nextFill = "1 0 0 rg 0 0 3000 3000 re f /Pattern cs /Next scn 0 0 3000 3000 re f";
    for (const bool isNested : {false, true}) {
        std::string patterns;
        std::string fills;
        for (int tile = 0; tile < kTiles; ++tile) {
            const std::string number = std::to_string(tile + 1);
            const std::string next = std::to_string(tile + 2);
            DefineStream(tile + 1,
                         "/PatternType 1 /TilingType 1 /BBox [0 0 3000 3000] /Resources << /Pattern << /Next " + next +
                             " 0 R >> >>",
                         isNested && tile + 1 < kTiles ? nextFill : "0 0 3000 3000 re f");
            patterns += "/P" + number + " " + number + " 0 R ";
            // The q is never closed, so the saved states go on holding their patterns.
            fills += "q /P" + number + " scn " + std::to_string(tile) + " 0 1 1 re f ";
        }
        Resources = "/Pattern <<" + patterns + ">>";
        if (isNested) {
            EXPECT_EQ(Row("/Pattern cs /P1 scn 0 0 1 1 re f").front(), 'R');
        } else {
            EXPECT_EQ(Row("/Pattern cs " + fills).substr(0, 2), "##");
            EXPECT_TRUE(Contains(Renderer.ErrorDesc(), "patterns of the page are too large"));
        }
    }
}

TEST_F(ContentColours, ImagesAndStencilsAreDrawn) {
    DefineStream(
        1, "/Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /ASCIIHexDecode",
        "FF00000000FF>");
    Resources = "/XObject <</Image 1 0 R>>";
    // The image's two samples cover two pixels each. In the stencil 3C is 00111100, and its zero
    // bits take the fill colour.
    ExpectRows({
        {"4 0 0 1 2 0 cm /Image Do", "..RRBB.."},
        {"0 1 0 rg 8 0 0 1 0 0 cm BI /W 8 /H 1 /IM true /F /AHx ID 3C> EI", "GG....GG"},
    });
}

TEST_F(ContentColours, ImagesShadingsAndTilesFadeByTheFillAlpha) {
    // Whatever is drawn here is black, so half alpha over white gives about 128 in all ten pixels.
    // /CA is 1, and taking the stroke's alpha instead would give 0.
    DefineStream(1, "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray",
                 std::string(1, '\0'));
    Define(2,
           "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 8 0] /Function << /FunctionType 2 /Domain [0 1] "
           "/N 1 /C0 [0] /C1 [0] >> >>");
    Define(3, "<< /PatternType 2 /Shading 2 0 R >>");
    DefineStream(4, "/PatternType 1 /TilingType 1 /BBox [0 0 1 1]", "0 0 1 1 re f");
    Width = 10;
    Resources =
        "/ExtGState << /Half << /ca 0.5 /CA 1 >> >> /XObject << /Image 1 0 R >> /Shading << /Axis 2 0 R >> "
        "/Pattern << /Axis 3 0 R /Tile 4 0 R >>";
    Draw(
        "/Half gs q 2 0 0 1 0 0 cm /Image Do Q q 2 0 2 1 re W n /Axis sh Q /Pattern cs /Axis scn 4 0 2 1 re f "
        "q 2 0 0 1 6 0 cm BI /W 1 /H 1 /IM true /F /AHx ID 00> EI Q /Tile scn 8 0 2 1 re f");
    for (int x = 0; x < Width; ++x) EXPECT_NEAR(platform::RedOf(Renderer.Bitmap().Pixel(x, 0)), 128, 2) << x;
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

TEST_F(ContentColours, StampsStayInTheirBoxAndHaveTheirColour) {
    // With the stamp moved by 1, the canvas leaves one pixel free on every side, where nothing may
    // be painted.
    Width = pdf::kStampWidth + 2;
    Height = pdf::kStampHeight + 2;
    for (const char* name :
         {"NotApproved", "AsIs", "Expired", "NotForPublicRelease", "Confidential", "Final", "TopSecret"}) {
        const Sketch sketch = Draw("1 0 0 1 1 1 cm " + pdf::GetStampAppearance(name));
        EXPECT_EQ(sketch.front() + sketch.back(), std::string(2 * Width, '.')) << name;
        EXPECT_TRUE(sketch[Height / 2].starts_with(".?R") && sketch[Height / 2].ends_with('.')) << name;
        EXPECT_NE(pdf::GetStampAppearance(name), pdf::GetStampAppearance("Draft"));
    }
    for (const char* name : {"Approved", "ForComment", "ForPublicRelease"}) {
        EXPECT_NE(pdf::GetStampAppearance(name).find("0.25 0.95 0.00 rg"), std::string::npos) << name;
    }
    for (const char* name : {"Experimental", "Sold", "Departmental"}) {
        EXPECT_NE(pdf::GetStampAppearance(name).find("0.00 0.50 1.00 rg"), std::string::npos) << name;
    }
    // Names are matched with their case, and one that is not known gets the appearance of Draft.
    EXPECT_EQ(pdf::GetStampAppearance("approved"), pdf::GetStampAppearance("Draft"));

    // A frame and a legend in grey and in colour, a long legend in two parts.
    const auto fills = [](const char* name) {
        const std::string content = pdf::GetStampAppearance(name);
        int count = 0;
        // Frame and legend, twice each, make 4 fills; the second part of a long legend adds 2.
        for (size_t at = content.find(" rg"); at != std::string::npos; at = content.find(" rg", at + 1)) ++count;
        return count;
    };
    for (const char* name : {"Approved", "NotApproved", "TopSecret", "Experimental", "Draft"})
        EXPECT_EQ(fills(name), 4);
    for (const char* name : {"NotForPublicRelease", "ForPublicRelease"}) EXPECT_EQ(fills(name), 6) << name;
}

}  // namespace
}  // namespace quorio::testing
