/*
 * Lays out text in lines, boxes, combs and simple HTML, and checks the result mostly by the words
 * found on the drawn page and where they lie. The starting font has 10 points and characters 6
 * points wide, so widths can be counted: 60 points hold ten characters. Measuring calls are
 * compared with what is then drawn, and byte text with the same text in UTF-16. Since words are
 * read from the whole page, a test clears it before it draws the next case.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "base/unicode.h"
#include "pdf/document/painter/html_text.h"
#include "pdf/document/painter/paragraphs.h"
#include "pdf/document/painter/text.h"
#include "pdf/document/painter/text_boxes.h"
#include "support/painted_page.h"

namespace quorio::pdf {
namespace {

using testing::FoundWord;
using ::testing::HasSubstr;

constexpr std::u16string_view kProse = u"one two three four five six seven eight nine ten eleven twelve";
// Left, top, width and height, with y growing upwards, so the box reaches down to 540.
constexpr PageBox kBox{100, 600, 120, 60};
constexpr double kTolerance = 0.05;

class TextLayout : public testing::PaintedPage {
protected:
    /// Clears the page afterwards.
    std::vector<FoundWord> TakeWordsInside(const PageBox& box) {
        // Every word must lie inside the box on all four sides, so a caller tests the placing
        // merely by taking the words.
        std::vector<FoundWord> words = Words();
        for (const FoundWord& word : words) {
            EXPECT_GE(word.Left, box.Left - kTolerance) << word.Text;
            EXPECT_LE(word.Right, box.Left + box.Width + kTolerance) << word.Text;
            EXPECT_LE(word.Top, box.Top + kTolerance) << word.Text;
            EXPECT_GE(word.Bottom, box.Bottom() - kTolerance) << word.Text;
        }
        Document.PageTree().SetContent("");
        return words;
    }

    /// The last word of each line.
    static std::vector<FoundWord> LineEnds(const std::vector<FoundWord>& words) {
        std::vector<FoundWord> ends;
        for (size_t i = 0; i < words.size(); ++i) {
            // The next word begins a new line if its top is more than a point lower. This relies
            // on the words coming in reading order.
            if (i + 1 == words.size() || words[i + 1].Top < words[i].Top - 1) ends.push_back(words[i]);
        }
        return ends;
    }
};

TEST_F(TextLayout, BreaksLines) {
    // A blank at a break is dropped, and a word longer than the line is cut at its width. In
    // "a;bcd e" the wide text breaks after the semicolon, the byte text within the word. After a
    // forced break the wide text keeps a leading blank that the byte text loses. Width 0 still
    // puts one character on each line, and no text gives no lines.
    const struct {
        const char *Text, *Break;
        int Columns;
        const char *AsBytes, *AsWide;
    } cases[] = {
        {"aa bb   c ddd", "~", 9, "aa bb   c|ddd|", "aa bb   c|ddd|"},
        {"x abcdefghij k", "~", 4, "x|abcd|efgh|ij k|", "x|abcd|efgh|ij k|"},
        {"a\r\n\r\n b\r\n", "\r\n", 9, "a\r\n|\r\n|b\r\n|", "a\r\n|\r\n| b\r\n|"},
        {"a;bcd e", "~", 4, "a;bc|d e|", "a;|bcd|e|"},
        {"a;bcd", "~", 4, "a;bc|d|", "a;bc|d|"},
        {"ab c", "", 0, "a|b|c|", "a|b|c|"},
        {"", "~", 5, "", ""},
    };
    for (const auto& row : cases) {
        const double width = row.Columns * 6;
        EXPECT_EQ(GetWrappedTextBreakString(Pen, width, row.Text, "|", row.Break), row.AsBytes);
        EXPECT_EQ(
            Utf16ToUtf8(GetWrappedWideTextBreakString(Pen, width, Utf8ToUtf16(row.Text), u"|", Utf8ToUtf16(row.Break))),
            row.AsWide);
    }
    // Ten characters fit on a line, so a million of them make 100,000 lines.
    EXPECT_EQ(GetWrappedTextLineCount(Pen, 60, std::string(1'000'000, 'x'), "~"), 100'000);
    SetTextCharSpacing(Pen, 1);
    // Each of these characters takes two UTF-16 units. Even at width 0 the pair has to stay
    // together.
    EXPECT_EQ(GetWrappedWideText(Pen, 0, u"\U0001F600\U0001F601", u"|", u""), u"\U0001F600|\U0001F601|");
}

TEST_F(TextLayout, JustifiesAtTheMeasuredHeights) {
    SetTextSpacing(Pen, 3);
    Pen.State().Text.Align = TPDFAlignment::paJustified;
    for (TPDFFont* font : {StandardFont("Helvetica"), TwoByteFont(kProse)}) {
        SelectFont(Pen, font, 11);
        DrawWrappedWideText(Pen, {100, 700}, 100, kProse, u"\n");
        // The point given for drawing is a baseline, so the box for the check begins 20 points
        // higher.
        const auto ends = LineEnds(TakeWordsInside({100, 720, 100, 200}));
        ASSERT_EQ(std::ssize(ends), GetWrappedWideTextLineCount(Pen, 100, kProse, u"\n"));
        // Justified lines end at 100 + 100, all but the last, which keeps its natural width.
        for (size_t i = 0; i + 1 < ends.size(); ++i) EXPECT_NEAR(ends[i].Right, 200, kTolerance) << ends[i].Text;
        EXPECT_LT(ends.back().Right, 195);
        // The distance between the first and the last line plus the height of one line must equal
        // the measured height.
        EXPECT_NEAR(ends.front().Top - ends.back().Top + TextHeight(Pen),
                    GetWrappedWideTextHeight(Pen, 100, kProse, u"\n"), kTolerance);
    }
}

TEST_F(TextLayout, ForcedJustificationSpreadsAWordAndEndsWithTheBlock) {
    Pen.State().Text.Align = TPDFAlignment::paForceJustified;
    // "abc" is 18 wide, and the missing 12 points go into its two gaps as 6 each. In "a b" the one
    // blank takes all 12, with the character spacing back at 0. Both are reset after the block, or
    // the "x" that follows would be drawn with them.
    DrawMultiLineText(Pen, {0, 0}, "~", "abc~a b", 30);
    DrawText(Pen, 0, 0, "x");
    EXPECT_THAT(Written(), HasSubstr("TL|6 Tc|(abc)'|12 Tw|0 Tc|(a b)'|ET|0 Tw 0 Tc|BT"));
}

TEST_F(TextLayout, ABoxKeepsTheLinesThatFit) {
    Pen.State().Text.Align = TPDFAlignment::paRight;
    // Two lines fit and half a line is left over. That half is the distance between the text set
    // at the top and the text set at the bottom.
    const PageBox twoLines{100, 700, 60, 2.5 * TextHeight(Pen)};
    EXPECT_EQ(DrawWideTextBox(Pen, twoLines, kProse, {VerticalAlignment::Top}, u"\n"), 2);
    const auto atTop = LineEnds(TakeWordsInside(twoLines));
    EXPECT_EQ(DrawTextBox(Pen, twoLines, Utf16ToUtf8(kProse), {VerticalAlignment::Bottom}, "\n"), 2);
    const auto atBottom = LineEnds(TakeWordsInside(twoLines));
    ASSERT_EQ(atTop.size() + atBottom.size(), 4U);
    // "three four" has exactly ten characters and fills the 60 points, so it is the second line.
    EXPECT_EQ(atTop[1].Text, "four");
    EXPECT_NEAR(atTop[0].Right, 160, kTolerance);
    EXPECT_NEAR(atTop[0].Top - atBottom[0].Top, TextHeight(Pen) / 2, kTolerance);

    // The box turns about its upper left corner (100, 600). Its width of 120 then points upwards
    // and its height of 60 to the right. One line of 20 characters holds the first four words.
    EXPECT_EQ(DrawRotatedWideTextBox(Pen, kBox, 90, kProse, {.SingleLine = true}, u"\n"), 1);
    EXPECT_EQ(TakeWordsInside({100, 720, 60, 120}).size(), 4U);
    EXPECT_EQ(DrawWideTextBoxMatrix(Pen, 612, 792, u"end", {}, u"\n", {612, 0, 0, 792, 0, 0}), 1);
    // Plain text after the matrix form must land at its own place, which shows that the matrix is
    // no longer in force.
    DrawText(Pen, 100, 100, "after");
    const auto words = Words();
    ASSERT_EQ(words.size(), 2U);
    EXPECT_NEAR(words[0].Right, 612, kTolerance);
}

TEST_F(TextLayout, FitsTheWholeTextAsLargeAsItCanBe) {
    // At 40 points the prose is far too large for the box, so the fit has to shrink it.
    SelectFont(Pen, Pen.State().Font, 40);
    const std::string bytes = Utf16ToUtf8(kProse);
    for (const bool singleLine : {false, true}) {
        const FitOptions options{.Box = {.SingleLine = singleLine}, .KeepWordsWhole = true};
        FitWideTextBox(Pen, kBox, kProse, options, u"\n");
        const auto wide = TakeWordsInside(kBox);
        FitTextBox(Pen, kBox, bytes, options, "\n");
        for (const auto& words : {wide, TakeWordsInside(kBox)}) {
            ASSERT_EQ(words.size(), 12U);
            EXPECT_EQ(LineEnds(words).size(), singleLine ? 1U : 4U);
            if (singleLine) {
                // On a single line the width sets the limit, so the text should nearly reach 100 +
                // 120.
                EXPECT_NEAR(words.back().Right, 220, 0.5);
            }
        }
    }
    for (const bool mayGrow : {false, true}) {
        // At 40 points "ab" is 2 × 24 = 48 wide. If it may grow, it is enlarged until it fills the
        // width of 120.
        FitWideTextBox(Pen, {0, 700, 120, 500}, u"ab", {.Box = {}, .KeepWordsWhole = true, .MayGrow = mayGrow}, u"\n");
        EXPECT_NEAR(TakeWordsInside({0, 700, 120, 500}).at(0).Right, mayGrow ? 120 : 48, kTolerance);
    }
    // The size found by the fit is used for that text and does not stay selected.
    EXPECT_EQ(Pen.State().TextSize, 40);
}

TEST_F(TextLayout, ByteTextIsLaidOutAsTheSameWideText) {
    const std::string bytes = Utf16ToUtf8(kProse);
    const std::pair<std::function<void()>, std::function<void()>> twins[] = {
        {[&] { DrawRotatedText(Pen, 200, 300, 30, bytes); }, [&] { DrawRotatedWideText(Pen, 200, 300, 30, kProse); }},
        {[&] { DrawRotatedTextBox(Pen, kBox, 90, bytes, {}, "\n"); },
         [&] { DrawRotatedWideTextBox(Pen, kBox, 90, kProse, {}, u"\n"); }},
        {[&] { FitRotatedTextBox(Pen, kBox, 45, bytes, {}, "\n"); },
         [&] { FitRotatedWideTextBox(Pen, kBox, 45, kProse, {}, u"\n"); }},
        {[&] { Comb(Pen, kBox, "12345", 7); }, [&] { WideComb(Pen, kBox, u"12345", 7); }}};
    for (const auto& [byteText, wideText] : twins) {
        // Makes the painter write its state lines again. Otherwise the second of a pair would find
        // them in the stream and its output would differ.
        Pen.ChangeAll();
        byteText();
        const std::string expected = Written();
        EXPECT_FALSE(expected.empty());
        Pen.ChangeAll();
        wideText();
        EXPECT_EQ(Written(), expected);
    }

    // At no angle a turned box or text lands where the plain one does.
    const std::pair<std::function<void()>, std::function<void()>> unturned[] = {
        {[&] { FitWideTextBox(Pen, kBox, kProse, {.KeepWordsWhole = true}, u"\n"); },
         [&] { FitRotatedWideTextBox(Pen, kBox, 0, kProse, {.KeepWordsWhole = true}, u"\n"); }},
        {[&] {
             DrawMultiLineWideText(Pen, {100, 500}, u"|", u"one|two");
         },
         [&] {
             DrawRotatedMultiLineWideText(Pen, {100, 500}, 0, u"|", u"one|two");
         }}};
    // Turned and plain forms use different operators, so the places of the words are compared, in
    // tenths of a point.
    const auto placed = [&](const std::function<void()>& draw) {
        Document.PageTree().SetContent("");
        draw();
        std::string text;
        for (const FoundWord& word : Words()) {
            text += word.Text + "@" + std::to_string(std::lround(word.Left * 10)) + "," +
                    std::to_string(std::lround(word.Bottom * 10)) + " ";
        }
        return text;
    };
    for (const auto& [plain, turned] : unturned) {
        const std::string expected = placed(plain);
        EXPECT_NE(expected, "");
        EXPECT_EQ(placed(turned), expected);
    }
    Document.PageTree().SetContent("");
    DrawRotatedMultiLineWideText(Pen, {300, 300}, 90, u"|", u"up|next");
    const auto turnedWords = Words();
    ASSERT_EQ(turnedWords.size(), 2U);
    // At 90 degrees "up" runs upwards, so its box is higher than wide.
    EXPECT_GT(turnedWords[0].Top - turnedWords[0].Bottom, turnedWords[0].Right - turnedWords[0].Left);

    // The widths run from one character per line to the whole prose on one line, as its 62
    // characters need 372 points.
    for (const double width : {0.0, 30.0, 80.0, 400.0}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(GetWrappedText(Pen, width, bytes, "|", "~"),
                  Utf16ToUtf8(GetWrappedWideText(Pen, width, kProse, u"|", u"~")));
        EXPECT_DOUBLE_EQ(GetWrappedTextHeight(Pen, width, bytes, "~"),
                         GetWrappedWideTextHeight(Pen, width, kProse, u"~"));
    }
    EXPECT_GT(GetWrappedTextHeight(Pen, 30, bytes, "~"), 2 * GetWrappedTextHeight(Pen, 400, bytes, "~"));
}

TEST_F(TextLayout, WrappedTextStartsOnTheGivenBaseline) {
    // 80 points hold 13 characters, just enough for "one two three"; "four" goes to the second
    // line.
    DrawWrappedText(Pen, {100, 500}, 80, "one two three four", "~");
    const auto words = Words();
    ASSERT_EQ(words.size(), 4U);
    EXPECT_NEAR(words[0].Left, 100, kTolerance);
    // The first word reaches below and above 500, so that is its baseline and not the top of a
    // box.
    EXPECT_LT(words[0].Bottom, 500);
    EXPECT_GT(words[0].Top, 500);
    EXPECT_EQ(LineEnds(words).size(), 2U);
    for (const FoundWord& word : words) EXPECT_LE(word.Right, 180 + kTolerance) << word.Text;
}

TEST_F(TextLayout, ARightAlignedCombFillsTheLastCells) {
    Pen.State().Text.Align = TPDFAlignment::paRight;
    // Five cells of 40 points each; two digits aligned to the right go into the last two. The
    // fourth cell starts at 220, and a digit 6 wide is centred in it at 220 + 17 = 237.
    WideComb(Pen, {100, 700, 200, 30}, u"12", 5);
    const auto words = Words();
    ASSERT_EQ(words.size(), 2U);
    EXPECT_NEAR(words[0].Left, 237, kTolerance);
    EXPECT_NEAR(words[1].Left, 277, kTolerance);
    EXPECT_EQ(Pen.State().Text.Align, TPDFAlignment::paRight);
}

TEST_F(TextLayout, HTMLChangesFontsAndHandsBackWhatDidNotFit) {
    SetHTMLBoldFont(Pen, StandardFont("Courier-Bold"));
    SetHTMLTagEquivalent(Pen, "loud", "b");
    // Two blanks become one, known entities are decoded, and an unknown entity or a lone "<" stays
    // as text. "LOUD" stands for "b" in either case and with attributes, and the unknown tag is
    // skipped, so "d" is back in the first font.
    DrawHTMLText(Pen, {0, 100}, 500, u"a  &lt;&#x41;&bad; < <LOUD x=1>b<u>c</u></loud><unknown>d");
    EXPECT_THAT(Written(), ::testing::ContainsRegex(
                               "\\(a <A&bad; < \\)Tj.*/F2 10 Tf.*\\(b\\)Tj.*\\(c\\)Tj.* l S.*/F1 10 Tf.*\\(d\\)Tj"));
    Document.PageTree().SetContent("");

    const std::u16string_view markup = u"<p>one two</p><p><i>three four five<br>six</i></p>";
    // At ten characters a line these are "one two", "three four", "five" and "six".
    EXPECT_EQ(GetHTMLTextLineCount(Pen, 60, markup), 4);
    // The result is the width of the longest line, "three four", and not the 65 points allowed.
    EXPECT_DOUBLE_EQ(GetHTMLTextWidth(Pen, 65, markup), 60);
    // Four lines, and one more line height for the gap between the paragraphs.
    EXPECT_NEAR(GetHTMLTextHeightWithDescent(Pen, 60, markup), 5 * TextHeight(Pen), kTolerance);

    // Room for "one two", the gap and "three four". The rest comes back with <i> opened again, so
    // that drawing it later goes on in the same style.
    const PageBox box{100, 700, 60, 3.5 * TextHeight(Pen)};
    const std::u16string rest = DrawHTMLTextBox(Pen, box, markup);
    EXPECT_EQ(rest, u"<i>five<br>six</i></p>");
    const auto words = TakeWordsInside(box);
    ASSERT_EQ(words.size(), 4U);
    EXPECT_NEAR(words[0].Top - words[3].Top,
                GetHTMLLimitedTextHeight(Pen, 60, box.Height, markup) - GetHTMLTextHeight(Pen, 60, u"one"), kTolerance);
    // The rest can be fed straight into the next box, and an empty result says that all is drawn.
    EXPECT_EQ(DrawHTMLTextBox(Pen, box, rest), u"");
}

TEST_F(TextLayout, HTMLTakesTheFontOfEachStyle) {
    // Fonts are numbered /F2 on in the order in which they are added.
    SetHTMLNormalFont(Pen, StandardFont("Times-Roman"));
    SetHTMLBoldFont(Pen, StandardFont("Times-Bold"));
    SetHTMLItalicFont(Pen, StandardFont("Times-Italic"));
    SetHTMLBoldItalicFont(Pen, StandardFont("Times-BoldItalic"));
    // "bi" is bold and italic at once and must take /F5, not /F3 or /F4. Closing the tags leads
    // back to the normal font, /F2.
    DrawHTMLText(Pen, {0, 100}, 500, u"n<b>b<i>bi</i></b><i>i</i>n");
    EXPECT_THAT(Written(),
                ::testing::ContainsRegex("/F2 10 Tf.*\\(n\\)Tj.*/F3 10 Tf.*\\(b\\)Tj.*/F5 10 Tf.*\\(bi\\)Tj.*"
                                         "/F4 10 Tf.*\\(i\\)Tj.*/F2 10 Tf.*\\(n\\)Tj"));
}

TEST_F(TextLayout, MatrixFormsPlaceTheirBoxAndLeaveTheFontSelected) {
    // Takes the unit square to the box. A layout area of 60 by 30 laid over it is therefore
    // doubled in both directions.
    const PageMatrix ontoBox{kBox.Width, 0, 0, kBox.Height, kBox.Left, kBox.Bottom()};
    const std::function<void()> forms[] = {
        [&] {
            DrawHTMLTextMatrix(Pen, 60, u"abcde", {2, 0, 0, 2, kBox.Left, kBox.Top});
        },
        [&] { EXPECT_EQ(DrawHTMLTextBoxMatrix(Pen, 60, 30, u"abcde", ontoBox), u""); },
        [&] { DrawMultiLineWideTextMatrix(Pen, 60, 30, u"~", u"abcde", ontoBox); },
    };
    for (const auto& draw : forms) {
        Pen.ChangeAll();
        draw();
        // Drawn without a matrix, this word is 5 × 6 = 30 wide and ends at 210, while "abcde" is
        // doubled to 60 and ends at 160. A size or matrix left over from the form would move it.
        DrawText(Pen, 180, 550, "after");
        const auto words = TakeWordsInside(kBox);
        ASSERT_EQ(words.size(), 2U);
        EXPECT_NEAR(words[0].Right, 160, kTolerance);
        EXPECT_NEAR(words[1].Right, 210, kTolerance);
    }

    // An area without width or height takes no text: nothing is written to the page, and the HTML
    // form hands the whole text back.
    EXPECT_EQ(DrawHTMLTextBoxMatrix(Pen, 0, 30, u"kept", ontoBox), u"kept");
    DrawMultiLineWideTextMatrix(Pen, 60, 0, u"~", u"none", ontoBox);
    EXPECT_EQ(Trim(Document.PageTree().ExtractContent()), "");
}

}  // namespace
}  // namespace quorio::pdf
