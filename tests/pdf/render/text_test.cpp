/*
 * Runs short PDF content streams through a page renderer and checks where text lands and how it is
 * painted. The small tests read one row of pixels as letters, using a Type 3 font whose glyphs are
 * whole pixels at size 1, while the Helvetica tests count pixels of one colour on a larger page.
 * The others send the text to a funnel and check its items. Tests that need a composite font
 * define it and replace the page's resources before they draw.
 */
#include "pdf/render/page_fixture.h"

namespace quorio::pdf {
namespace {

using testing::RowCase;
using testing::Sketch;

/// /T is a Type 3 font: ! fills the em and is two wide, " is red, # tries to be, and $ shows " and itself.
/// /H is Helvetica, whose "l" is a plain bar.
class Text : public testing::PageFixture {
protected:
    Text() {
        Define(1,
               "<< /Subtype /Type3 /FontMatrix [.01 0 0 .01 0 0] /FirstChar 32 /Widths [100 200 100 100 100]"
               "/Encoding << /Differences [32 /space /a /r /u /s] >>"
               "/CharProcs << /a 2 0 R /r 3 0 R /u 4 0 R /s 5 0 R >> >>");
        DefineStream(2, "", "0 0 100 100 re f");
        DefineStream(3, "", "100 0 d0 1 0 0 rg 0 0 100 100 re f");
        DefineStream(4, "", "100 0 0 0 100 100 d1 1 0 0 rg 0 0 100 100 re f");
        // Size 100 undoes the .01 of the font matrix, so the inner text is as large as the outer.
        // The last Tf selects another font, which must not leak into the text after the glyph.
        DefineStream(5, "", "BT /T 100 Tf (\"$) Tj /H 1 Tf ET");
        Define(6, "<< /Subtype /Type1 /BaseFont /Helvetica >>");
        Resources = "/Font << /T 1 0 R /H 6 0 R /C 7 0 R >> /ExtGState << /G << /Font [1 0 R 2] >> >>";
    }

    // The funnel stays the destination for the rest of the test. Clearing it keeps earlier items
    // out of the result; copy the list if it must outlive the next call.
    const std::vector<TPDFTextItem>& Collect(const std::string& content) {
        Renderer.Destination = TPDFRenderDest::rdTextFunnel;
        Renderer.TextFunnel().Clear();
        Draw(content);
        return Renderer.TextFunnel().TextList().Items;
    }

    int CountPixels(platform::Argb colour, int left, int right) const {
        int count = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = left; x < right; ++x) count += Renderer.Bitmap().Pixel(x, y) == colour;
        }
        return count;
    }
};

TEST_F(Text, MovesThePen) {
    // The pen starts at 0 and ! moves it by 2. 1 Tc makes that 3; 2 Tw makes the space move 1 + 2,
    // from 2 to 5. A number in TJ is subtracted in thousandths of the size, so -1000 goes from 2
    // to 3. 200 Tz doubles glyph, advance and adjustment: 4 + 2 is 6.
    const std::vector<RowCase> cases{
        {"(!!) Tj (!) Tj", "#.#.#..."},
        {"1 Tc (!!) Tj", "#..#...."},
        {"2 Tw (! !) Tj", "#....#.."},
        {"[(!) -1000 <21> 1000 (!)] TJ", "#..##..."},
        {"200 Tz [(!) -1000 (!)] TJ", "##....##"},
        {"0 -5 Td 5 Ts (!) Tj", "#......."},
        {"(!) Tj 3 0 Td (!) Tj 2 0 Td (!) Tj", "#..#.#.."},
        {"1 0 0 1 0 4 Tm 3 -2 TD (!)'", "...#...."},
        {"0 3 Td 3 TL 2 1 (! !)\"", "#......#"},
        {"3 Tr (!) Tj 0 Tr (!) Tj Tj", "..#....."},
        {"<FEFF00210021> Tj", "#.#....."},
        {"/Missing 2 Tf (!) Tj", "##......"},
        {"/G gs (!!) Tj", "##..##.."},
        {"q /H 9 Tf Q (!) Tj", "#......."},
        {"0 0 1 rg (\"#!) Tj", "RBB....."},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(Row("BT /T 1 Tf " + content), expected) << content;
    EXPECT_EQ(Row("BT (!) Tj"), "........");
}

// A dictionary that garbled content leaves where a string belongs is no hexadecimal text, and a number there is no
// move of the pen: only the numbers of an array move it.
TEST_F(Text, ShowsOnlyStringsAsText) {
    const std::vector<RowCase> cases{
        {"<<21>> Tj", "........"},  // read as hexadecimal, it would be "!"
        {"0 TL <<21 21>> '", "........"},
        {"[(!) <<21>> (!)] TJ", "#.#....."},
        {"-2000 Tj (!) Tj", "#......."},
        {"0 TL -2000 ' (!) Tj", "#......."},
        {"0 TL 0 0 -2000 \" (!) Tj", "#......."},
        {"[-2000] TJ (!) Tj", "..#....."},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(Row("BT /T 1 Tf " + content), expected) << content;
}

TEST_F(Text, LeavesAClipToThePathAfterTheText) {
    // The glyph is painted with a path of its own, which must not use up the W. The square at 3 is
    // painted and then becomes the clip, so the one at 5 falls outside.
    EXPECT_EQ(Row("BT /T 1 Tf W (!) Tj ET 3 0 1 1 re f 5 0 1 1 re f"), "#..#....");
}

TEST_F(Text, DrawsAGlyphThatShowsItselfOnce) {
    EXPECT_EQ(Row("BT /T 1 Tf ($) Tj (!) Tj"), "R#......");
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

TEST_F(Text, PaintsOutlinesByTheRenderingMode) {
    Width = Height = 60;
    for (int mode = 0; mode <= 8; ++mode) {
        Draw("1 0 0 rg 0 0 1 RG 2 w BT /H 80 Tf " + std::to_string(mode) + " Tr (l) Tj ET");
        // Modes 0, 2, 4 and 6 fill; 1, 2, 5 and 6 stroke. The text is large enough that mode 2
        // leaves red between the blue edges.
        EXPECT_EQ(CountPixels(testing::kRed, 0, Width) > 0, mode < 8 && mode % 2 == 0) << mode;
        EXPECT_EQ(CountPixels(testing::kBlue, 0, Width) > 0, mode % 4 == 1 || mode % 4 == 2) << mode;
    }
}

TEST_F(Text, ClipsToAllTheTextOfAnObject) {
    Width = Height = 60;
    // Mode 7 only collects the glyphs, and the clip takes effect at ET. Td counts from the start
    // of the line, so the bars belong to origins 0 and 30. Intersecting them would leave nothing
    // to paint.
    Draw("BT /H 80 Tf 7 Tr (l) Tj 30 0 Td (l) Tj ET 0 0 60 60 re f");
    EXPECT_GT(CountPixels(platform::kBlack, 0, 18), 300);
    EXPECT_EQ(CountPixels(platform::kBlack, 18, 30), 0);
    EXPECT_GT(CountPixels(platform::kBlack, 30, 48), 300);
}

TEST_F(Text, PlacesCompositeFontsByTheirCIDs) {
    const auto defineFont = [&](int number, const std::string& encoding) {
        // In 90ms-RKSJ-H the one-byte code 41 is CID 264, whose width is 500. Taking the code
        // itself for a CID would find the entry for 65 and give 100.
        Define(number,
               "<< /Subtype /Type0 /Encoding /" + encoding +
                   " /DescendantFonts [<< /Subtype /CIDFontType0 "
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> /FontDescriptor << >>"
                   "/DW 800 /W [264 [500] 65 [100]] >>] >>");
        Resources = "/Font << /C " + std::to_string(number) + " 0 R >>";
    };
    defineFont(7, "90ms-RKSJ-H");
    auto items = Collect("BT /C 10 Tf <4182A0> Tj");
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0].Text, u"A\u3042");
    EXPECT_DOUBLE_EQ(items[0].Offsets[1], 5);
    EXPECT_DOUBLE_EQ(items[0].Corners[1].X, 13);

    defineFont(8, "Identity-V");
    items = Collect("BT /C 10 Tf <034B> Tj [500 <034B>] TJ");
    ASSERT_EQ(items.size(), 2U);
    // Without /DW2 the origin is 880 up and half the width of 800 across, at size 10. The glyph
    // moves the pen to -10 and the 500 takes it 5 further down: -15 - 8.8 is -23.8.
    EXPECT_DOUBLE_EQ(items[0].Corners[0].X, -4);
    EXPECT_DOUBLE_EQ(items[0].Corners[0].Y, -8.8);
    EXPECT_DOUBLE_EQ(items[1].Corners[0].Y, -23.8);
}

// In vertical writing a glyph that the font's W2 lists hangs from the pen by its own origin and advances by its own
// amount; any other takes the font's defaults, and is centred on the pen by its width.
TEST_F(Text, PlacesVerticalGlyphsByTheirOwnMetrics) {
    const auto defineFont = [&](int number, const std::string& defaults) {
        Define(number,
               "<< /Subtype /Type0 /Encoding /Identity-V /DescendantFonts [<< /Subtype /CIDFontType2 "
               "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor << >> "
               "/CIDToGIDMap /Identity /DW 1000 /W [20 [600] 36 [800]] " +
                   defaults + "/W2 [20 [-850 300 760] 0 40 -500 100 200 36 36 -700 400 800] >>] >>");
        Resources = "/Font << /C " + std::to_string(number) + " 0 R >>";
    };
    struct Placed {
        double X, Y;
    };
    const auto origins = [&](const std::string& shown) {
        std::vector<Placed> placed;
        for (const TPDFTextItem& item : Collect("BT /C 10 Tf [" + shown + "] TJ")) {
            placed.push_back({item.Corners[0].X, item.Corners[0].Y});
        }
        return placed;
    };
    // CID 20 and 36 have entries of their own, 30 none: the range from 0 ends where 20 starts. 5 is in that range.
    const std::string shown = "<0014> 0 <0024> 0 <001E> 0 <0005> 0 <0014>";
    defineFont(7, "/DW2 [900 -1100] ");
    const std::vector<Placed> withDefaults = origins(shown);
    ASSERT_EQ(withDefaults.size(), 5U);
    // The pen stops at 0, -8.5, -15.5, -26.5 and -31.5, and the height of each origin is taken
    // off: CID 36 lands at -8.5 - 8, CID 30 at -15.5 - 9.
    const Placed expected[] = {{-3, -7.6}, {-4, -16.5}, {-5, -24.5}, {-1, -28.5}, {-3, -39.1}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(withDefaults[i].X, expected[i].X, 1e-9) << i;
        EXPECT_NEAR(withDefaults[i].Y, expected[i].Y, 1e-9) << i;
    }
    defineFont(8, "");
    const std::vector<Placed> without = origins(shown);
    ASSERT_EQ(without.size(), 5U);
    EXPECT_NEAR(without[2].Y, -15.5 - 8.8, 1e-9);
    EXPECT_NEAR(without[3].Y, -15.5 - 10 - 2, 1e-9);
}

TEST_F(Text, GoesToTheFunnelInPiecesAndLines) {
    const std::string content = "1 0 0 rg BT /H 10 Tf 20 30 Td [(lo) 20 (w  er) -900 (end)] TJ 0 20 Td (up per) Tj ET";
    EXPECT_EQ(Collect(content).size(), 3U);
    TPDFTextFunnel& funnel = Renderer.TextFunnel();
    EXPECT_EQ(funnel.RawText(), u"low  er end\r\nup per\r\n");
    EXPECT_EQ(funnel.TextLines(), u"up per\r\nlow  er end\r\n");
    EXPECT_TRUE(funnel.CommaSeparated().starts_with(u"\"Arial\",#FF0000,10,20,"));
    // The settings survive the Clear in Collect and add up: first the double space splits low from
    // er, then the single space splits up from per.
    funnel.SplitDoubleSpaces = true;
    EXPECT_EQ(Collect(content).size(), 4U);
    funnel.SplitWords = true;
    EXPECT_EQ(Collect(content).size(), 5U);
    funnel.OutputCMYK = true;
    EXPECT_EQ(Collect("0 .5 1 0 k BT /H 10 Tf (a) Tj").at(0).Color.Text, "0080FF00");
}

}  // namespace
}  // namespace quorio::pdf
