/*
 * Text drawn through a painter is checked against the exact PDF operators that reach the page, and
 * in places against the words read back from it. The tests share one pen, whose font, spacing,
 * alignment and decoration settings carry over from call to call, so the order of the setters
 * decides the numbers expected. Written() gives the operators since the call before it, with |
 * between lines, which lets one test check several drawings in turn. The pen starts with a font
 * whose characters are 6 wide at size 10, and most widths and positions below are worked out from
 * that.
 */
#include "pdf/document/painter/text.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <vector>

#include "pdf/document/painter/graphics_state.h"
#include "pdf/document/painter/placed_text.h"
#include "pdf/document/painter/shapes.h"
#include "support/painted_page.h"

namespace quorio::pdf {
namespace {

using namespace std::string_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using TextRuns = testing::PaintedPage;

// Each line moves on from the start of the one before, and a space right after a run goes on from where it ended.
// Only a drawing between two runs, here a turned one, gives the second a text object and a matrix of its own.
TEST_F(TextRuns, ShareATextObjectWhileNothingElseIsDrawn) {
    SetTextMode(Pen, 3);
    DrawWideText(Pen, 72, 700, u"ab");
    // Two characters take 12 and the space 3, so the next run starts at 87 and is reached by 15 0
    // Td. The parenthesis and the backslash after it are each escaped in the string.
    AppendSpace(Pen, 3);
    AppendText(Pen, u"(\\");
    SetTextScaling(Pen, 50);
    // At half scale "cd" is 6 wide and must end at 72, so it starts at 66, which is 21 left of 87.
    // "e" is 3 wide and starts at 69, and Td counts from the line start at 66, not from the end of
    // the space, hence 3 -100.
    Pen.State().Text.Align = TPDFAlignment::paRight;
    DrawText(Pen, 72, 600, "cd");
    AppendSpace(Pen);
    DrawText(Pen, 72, 500, "e");
    EXPECT_EQ(Written(),
              "3 Tr|/F1 10 Tf|0 0 0 rg|100 Tz|0 Ts|0 Tw 0 Tc|BT|1 0 0 1 72 700 Tm|(ab)Tj|15 0 Td|(\\(\\\\)Tj|50 Tz|"
              "-21 -100 Td|(cd)Tj|( )Tj|3 -100 Td|(e)Tj|ET");

    DrawRotatedText(Pen, 72, 400, 90, "f");
    DrawText(Pen, 72, 300, "g");
    EXPECT_THAT(Written(), EndsWith("cm|BT|1 0 0 1 69 300 Tm|(g)Tj|ET"));
}

TEST_F(TextRuns, AreMeasuredWithSpacingAndScaling) {
    SetTextWordSpacing(Pen, 2);
    SetTextCharSpacing(Pen, 1);
    SetTextScaling(Pen, 200);
    // Three characters of 6, three character spacings of 1 and one word spacing of 2 make 23,
    // which the scaling of 200 percent doubles to 46. A no-break space takes the word spacing too.
    EXPECT_DOUBLE_EQ(TextWidth(Pen, "a b"), 46);
    EXPECT_DOUBLE_EQ(WideTextWidth(Pen, u"a\u00A0b"), 46);
    EXPECT_DOUBLE_EQ(WideTextWidth(Pen, u""), 0);

    // Four bytes are two characters here, each a full em of 10. The formatting is cleared first,
    // or spacing and scaling would still count.
    SelectFont(Pen, AddFont([](TPDFFont& font) { font.NewCJKFont(1); }), 10);
    ClearTextFormatting(Pen);
    EXPECT_DOUBLE_EQ(TextWidth(Pen, "\x30\x42\x30\x44"), 20);

    SelectFont(Pen, AddFont([](TPDFFont& font) { font.NewTrueTypeFont("Times New Roman [BoldItalic]", true, false); }),
               20);
    // The cell of the face is 891 and 216 of 1000 units.
    EXPECT_DOUBLE_EQ(TextAscentTM(Pen), 17.82);
    EXPECT_DOUBLE_EQ(TextDescentTM(Pen), -4.32);

    // Without a font, drawing writes nothing and the measures are 0 instead of failing.
    Pen.Clear();
    DrawText(Pen, 0, 0, "no font");
    EXPECT_EQ(TextWidth(Pen, "a") + TextHeight(Pen) + TextAscentTM(Pen) + TextDescentTM(Pen), 0);
    EXPECT_EQ(Written(), "");
}

// Metrics are the font's own, in thousandths of an em, whatever the size it is set in.
TEST_F(TextRuns, TellTheMetricsOfTheFontInItsOwnUnits) {
    using enum TextMetric;
    // Asks the font current at the time of the call, so the same lambda serves before and after a
    // font change.
    const auto all = [&] {
        std::vector<int> metrics;
        for (const TextMetric metric : {Ascent, Descent, InternalLeading, ExternalLeading, CharHeight, AveCharWidth}) {
            metrics.push_back(GetTextMetrics(Pen, metric));
        }
        return metrics;
    };
    const std::vector<int> courier = all();
    SelectFont(Pen, StandardFont("Courier"), 40);
    EXPECT_EQ(all(), courier);

    SelectFont(Pen, AddFont([](TPDFFont& font) { font.NewTrueTypeFont("Times New Roman [BoldItalic]", true, false); }),
               20);
    const std::vector<int> times = all();
    const TPDFFont& font = *Pen.State().Font;
    EXPECT_EQ(times,
              std::vector({font.Ascent(), font.Descent(), font.InternalLeading(), font.ExternalLeading(),
                           std::abs(font.Descent()) + font.Ascent() - font.InternalLeading(), font.AveCharWidth()}));
    EXPECT_GT(times[0], 0);
    EXPECT_LT(times[1], 0);
    EXPECT_NE(times, courier);
    // A value outside the six asked for above gives 0.
    EXPECT_EQ(GetTextMetrics(Pen, static_cast<TextMetric>(7)), 0);

    Pen.Clear();
    EXPECT_EQ(all(), std::vector<int>(6, 0));
}

TEST_F(TextRuns, LeaveTheStyleOfShapesAlone) {
    // Text fills with its own colour, which replaces the red on the page. The second rectangle
    // must therefore write 1 0 0 rg again, although nobody set the fill colour anew.
    SetFillColor(Pen, RGBColor{1, 0, 0});
    Rectangle(Pen, {}, Paint::Fill);
    DrawText(Pen, 0, 0, "a");
    Rectangle(Pen, {}, Paint::Fill);
    EXPECT_THAT(Written(), EndsWith("ET|1 0 0 rg|0 0 0 0 re|f"));

    SetTextShader(Pen, "scn");
    SetUnderlineCustomDash(Pen, "4 1", 0);
    SetLineDash(Pen, 3, 2);
    Pen.State().Text.Underline.Style = TPDFUnderlineStyle::usDouble;
    Pen.State().Text.Highlight.Style = TPDFHighlightStyle::hsSquare;
    DrawText(Pen, 10, 100, "ab");
    const std::string decorated = Written();
    EXPECT_THAT(decorated, ::testing::ContainsRegex(
                               "^0.5 0.5 0.5 rg.*\\|9.5 [0-9.]+ 13 [0-9.]+ re\\|f\\|/Pattern cs /scn scn\\|BT"));
    EXPECT_THAT(
        decorated,
        EndsWith(
            "ET|/Pattern CS /scn SCN|10 M 0.625 w 0 J 0 j|[ 4 1 ] 0 d|10 98.75 m 22 98.75 l S|10 97.5 m 22 97.5 l S"));
    // The shape gets back its own stroke colour, width and dash of 3 2, so the underline's 4 1 has
    // not replaced them in the state.
    Rectangle(Pen, {}, Paint::Fill);
    EXPECT_EQ(Written(), "0 0 0 RG|1 0 0 rg|10 M 1 w 0 J 0 j|[ 3 2 ] 0 d|0 0 0 0 re|f");
}

TEST_F(TextRuns, HighlightsAndUnderlinesTakeColoursOfTheirOwn) {
    // Components above 1 are cut to 1, as the 2 here. Ready-made operators go through unchanged,
    // for strokes as well as fills.
    const std::tuple<PaintColor, std::string_view, std::string_view> colours[] = {
        {RGBColor{1, 0.5, 2}, "1 0.5 1 rg", "1 0.5 1 RG"},
        {CMYKColor{0, 0, 0, 1}, "0 0 0 1 k", "0 0 0 1 K"},
        {TintColor{"CS0", 0.25}, "/CS0 cs 0.25 scn", "/CS0 CS 0.25 SCN"},
        {ColorOperators{"0.3 g"}, "0.3 g", "0.3 g"}};
    for (const auto& [colour, highlight, underline] : colours) {
        SetHighlightColor(Pen, colour);
        SetUnderlineColor(Pen, colour);
        EXPECT_EQ(Pen.State().Text.Highlight.ColorLine, highlight);
        EXPECT_EQ(Pen.State().Text.Underline.ColorLine, underline);
    }

    SetUnderlineColor(Pen, RGBColor{0, 0, 1});
    SetUnderlineWidth(Pen, 2);
    SetUnderlineDistance(Pen, 3);
    // Dashes are counted in line widths: 2 and 1 at a width of 2 are written as 4 2.
    SetUnderlineDash(Pen, 2, 1);
    Pen.State().Text.Underline.Style = TPDFUnderlineStyle::usSingle;
    DrawText(Pen, 10, 100, "ab");
    const std::string plain = Written();
    EXPECT_THAT(plain, HasSubstr("ET|0 0 1 RG|10 M 2 w 0 J 0 j|[ 4 2 ] 0 d|"));
    SetUnderlineDistance(Pen, 0);
    DrawText(Pen, 10, 100, "ab");
    // The distance moves the line down by as much.
    const auto lineHeight = [](const std::string& written) {
        // Takes the y before the last " m ". The piece cut out runs on past the number, but stod
        // stops at the space behind it.
        const size_t move = written.rfind(" m ");
        return std::stod(written.substr(written.rfind(' ', move - 1) + 1, move));
    };
    EXPECT_DOUBLE_EQ(lineHeight(Written()) - lineHeight(plain), 3);
}

TEST_F(TextRuns, KeepTwoByteCodesWhole) {
    TPDFFont* font = TwoByteFont(u"a \u0100\u2020");
    SelectFont(Pen, font, 10);
    SetTextWordSpacing(Pen, 2);
    // A viewer applies Tw to the single-byte code 32 only, so for two-byte codes the word spacing
    // goes into the TJ array: 2 at size 10 is -200 thousandths. The two 0x20 bytes of U+2020 must
    // not be taken for spaces. The s suffix keeps the zero bytes in the expected string.
    DrawWideText(Pen, 0, 0, u"\u0100\u2020 a");
    EXPECT_THAT(Written(), HasSubstr("|[(\1\0\x20\x20\0 )-200(\0a)]TJ|"s));

    font->SetKernAmount(u'\u0100', u'a', -80);
    Pen.State().UseKerning = true;
    Pen.ChangeAll();
    DrawWideText(Pen, 0, 0, u"\u0100a");
    EXPECT_THAT(Written(), HasSubstr("|[|(\1\0)|-80 (\0a)] TJ|"s));

    Pen.ChangeAll();
    // Each offset leads from one character to the next, not from the start of the run. The last
    // character starts at 7 + 9 = 16, and the run ends one width of "a" after it.
    const double offsets[] = {7, 9};
    DrawSpacedText(Pen, {}, 0, u"\u0100aa", offsets);
    EXPECT_THAT(Written(), EndsWith("0 0 Td|(\1\0)Tj|7 0 Td|(\0a)Tj|9 0 Td|(\0a)Tj|ET"s));
    EXPECT_DOUBLE_EQ(Pen.TextEnd.X, 16 + WideTextWidth(Pen, u"a"));
}

// Right to left, each character is a marked piece of its own, which a reader that turns a run round cannot turn; the
// run gives its text in the order it is read, digits among letters too, to readers that read it by where it stands.
// A text that were reordered from left to right would come back from them reversed.
TEST_F(TextRuns, RightToLeftKeepTheirCharactersApart) {
    SelectFont(Pen, TwoByteFont(u"\u05E9\u05E0\u0661\u0662"), 10);
    // The matrix turns the x axis round, so advances run left from 300 and the run ends at 300
    // less its width. The codes of the digits show as \6a and \6b, since 0x61 and 0x62 are
    // printable.
    DrawWideTextRightToLeft(Pen, 300, 700, u"\u05E9\u05E0\u0661\u0662");
    EXPECT_THAT(Written(), EndsWith("BT|-1 0 0 1 300 700 Tm|/Span<</ActualText<FEFF05E905E006610662>>>BDC|"
                                    "/Span BMC (\5\xE9)Tj EMC|/Span BMC (\5\xE0)Tj EMC|/Span BMC (\6a)Tj EMC|"
                                    "/Span BMC (\6b)Tj EMC|EMC|ET"s));
    const double width = WideTextWidth(Pen, u"\u05E9\u05E0\u0661\u0662");
    EXPECT_DOUBLE_EQ(Pen.TextEnd.X, 300 - width);
    const auto words = Words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].Text, "\u05E9\u05E0\u0661\u0662");
    EXPECT_NEAR(words[0].Left, 300 - width, 0.5);
    EXPECT_NEAR(words[0].Right, 300, 0.5);
}

TEST_F(TextRuns, RotatedOnesLeaveTheAxesAsTheyWere) {
    // Turned by 90 degrees, two characters of 6 reach up from 400 to 412. The level word after the
    // turned runs must still span 500 to 530, which it would not if a rotation were left in force.
    DrawRotatedWideText(Pen, 300, 400, 90, u"up");
    DrawSpacedText(Pen, {100, 100}, 333, u"slanted", {});
    DrawText(Pen, 500, 700, "level");
    const auto words = Words();
    EXPECT_NEAR(words.front().Bottom, 400, 0.01);
    EXPECT_NEAR(words.front().Top, 412, 0.01);
    EXPECT_NEAR(words.back().Left, 500, 0.01);
    EXPECT_NEAR(words.back().Right, 530, 0.01);
    EXPECT_EQ(Pen.PDFPrecNum, 4);
}

TEST_F(TextRuns, FollowArcsAndGlyphAdvances) {
    Pen.State().Text.Align = TPDFAlignment::paCenter;
    // Angles count from the top, so 90 clockwise is the point (150, 100), where text runs
    // downwards. Centring moves the start back by half the width of 6, to y 103. At 180
    // counterclockwise the text is upright below the centre and starts at x 97.
    DrawTextArc(Pen, {{100, 100}, 50, 90}, "a");
    EXPECT_THAT(Written(), ::testing::StartsWith("0 -1 1 0  150 103 cm|"));
    DrawWideTextArc(Pen, {{100, 100}, 50, 180, ArcDirection::CounterClockwise}, u"a");
    EXPECT_THAT(Written(), ::testing::StartsWith("1 0 0 1  97 50 cm|"));
    // A radius of 0 draws nothing, which the next Written() proves by starting with the glyph
    // list.
    DrawWideTextArc(Pen, {{100, 100}, 0}, u"a");

    // The advances add up to 1000 thousandths, 10 at size 10, and the centring set above still
    // holds, so the list starts at 95. Each advance is written as a negative adjustment after its
    // glyph.
    const TEngineGlyphItem glyphs[] = {{0x4142, 600}, {0x4344, 400}};
    DrawGlyphList(Pen, {100, 20}, glyphs);
    EXPECT_EQ(Written(), "BT|1 0 0 1 95 20 Tm|[|(AB)|-600 (CD)|-400 ] TJ|ET");
}

TEST_F(TextRuns, ARestoredStateIsWrittenAgain) {
    const PainterState saved = Pen.GetState();
    SetTextRise(Pen, 5);
    // A size of 0 is written as 1.
    SelectFont(Pen, StandardFont("Helvetica"), 0);
    DrawText(Pen, 0, 0, "a");
    EXPECT_THAT(Written(), HasSubstr("/F2 1 Tf|0 0 0 rg|100 Tz|5 Ts"));
    // Going back to a saved state does not undo what the page already holds. The font and rise
    // have to be written again, or the second text would keep F2 and the rise of 5.
    Pen.SetState(saved);
    DrawText(Pen, 0, 0, "a");
    EXPECT_THAT(Written(), HasSubstr("/F1 10 Tf|0 0 0 rg|100 Tz|0 Ts"));
}

}  // namespace
}  // namespace quorio::pdf
