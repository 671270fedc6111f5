#include "pdf/images/inline_image.h"
#include "pdf/render/content_lexer.h"
#include "pdf/render/page_fixture.h"
#include "platform/dialogs/dialogs.h"

namespace quorio::pdf {
namespace {

using testing::RowCase;
using testing::Sketch;
using Interpreter = testing::PageFixture;

TEST(ContentLexer, CutsTokens) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/F1/F2 1.5[(a)-2<41>]TJ", "/F1|/F2|1.5|[|(a)|-2|<41>|]|TJ|"},
        {"(a(b)\\)c)'", "(a(b)\\)c)|'|"},
        {"<</A<41>>>BDC <</B<</C(>>)>>>>Q", "<</A<41>>>|BDC|<</B<</C(>>)>>>>|Q|"},
        {"Q%note\rq %", "Q|q|"},
        {"(open", "(open|"},
        {"<</A <4", "<</A <4|"},
        {"Q}q)f{B*>>", "Q|}|q|)|f|{|B*|>|>|"},
        {std::string(" \t\r\n\f\0q\0\0Q\t", 11), "q|Q|"},
    };
    for (const auto& [text, expected] : cases) {
        ContentLexer lexer(text);
        std::string tokens;
        for (auto token = lexer.NextContentToken(); !token.empty(); token = lexer.NextContentToken()) {
            tokens.append(token).append("|");
        }
        EXPECT_EQ(tokens, expected);
    }
}

// Only the six white-space bytes part two words; every other byte that is no delimiter, vertical tab and the high
// bytes that some code pages call spaces among them, belongs to the word it stands in.
TEST(ContentLexer, PartsWordsOnlyAtTheSixWhiteSpaceBytes) {
    const std::string_view whiteSpace(" \t\n\f\r\0", 6);
    const std::string_view standsApart("()<>[]{}/%'");
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        if (standsApart.find(byte) != std::string_view::npos) continue;
        const std::string text = std::string(1, byte) + "q" + byte + "Q";
        ContentLexer lexer(text);
        std::string tokens;
        for (auto token = lexer.NextContentToken(); !token.empty(); token = lexer.NextContentToken()) {
            tokens.append(token).append("|");
        }
        EXPECT_EQ(tokens, whiteSpace.find(byte) != std::string_view::npos ? "q|Q|" : text + "|") << "byte " << value;
    }
}

TEST_F(Interpreter, PaintsAndClipsUnderTheGraphicsState) {
    Resources = "/ExtGState << /A#20B << /LW 4 /D [[2 1] 1] >> /Odd << /Type /Pattern /ca 0 >> /Over << /ca 7 >> >>";
    const std::vector<RowCase> cases{
        {"q 1 0 0 1 4 0 cm 0 0 2 1 re f Q 0 0 1 1 re f", "#...##.."},
        {"7 7 xx 2 0 1 1 re f", "..#....."},
        {"2 0 1 1 @ 1 1 re f", "........"},
        {"2 0 1 1 \xE9 1 1 re f", "........"},
        {"0 0 6 1 re 2 0 2 1 re f", "######.."},
        {"0 0 6 1 re 2 0 2 1 re f*", "##..##.."},
        {"q 2 0 3 1 re W n 0 0 8 1 re f Q 1 0 0 rg 7 0 1 1 re f", "..###..R"},
        {"1 0 0 rg Q 0 0 2 1 re f", "RR......"},
        {"1 0 0 rg 0 0 1 RG 2 w 2 -5 4 10 re B", ".BBRRBB."},
        {"0 w 2.5 -1 m 2.5 2 l S 1500 w 5.5 -1 m 5.5 2 l S", "..#..#.."},
        {"4 0 0 1 0 0 cm 0 w .625 -1 m .625 2 l S", "..#....."},
        {"4 0 0 1 0 0 cm 0 w [.25 .25] 0 d 0 .5 m 2 .5 l S", "#.#.#.#."},
        {"[2 1] 1 d 0 .5 m 8 .5 l S", "#.##.##."},
        {"[2 1] 1 d [] 0 d 0 .5 m 8 .5 l S", "########"},
        {"/A#20B gs 0 -1 m 8 -1 l S", "#.##.##."},
        {"/Odd gs /Missing gs 0 0 1 1 re f /Over gs 2 0 1 1 re f", "#.#....."},
        {"2 w 4 -9 m 9 -9 l h 4 0 4 9 v S", "...##..."},
        {"2 w 4 -9 m 4 0 4 9 y S", "...##..."},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(Row(content), expected) << content;
    EXPECT_NE(Row("1 J 4 w 4 .5 m 4 .5 l S").find('#'), std::string::npos);
}

// The line width is measured in user space, so a rectangle stroked under a page transform four times wider than tall
// has sides four times wider than its top and bottom.
TEST_F(Interpreter, StrokesWithAPenOfTheUserSpace) {
    Width = 24;
    Height = 12;
    const std::string full(24, 'B');
    const std::string sides = "BBBBBBBB........BBBBBBBB";
    const std::string none(24, '.');
    EXPECT_EQ(Draw("q 4 0 0 1 0 0 cm 0 0 1 RG 2 w 1 2 4 8 re S Q"),
              (Sketch{none, full, full, sides, sides, sides, sides, sides, sides, full, full, none}));
}

TEST_F(Interpreter, FadesByTheAlphaOfItsSide) {
    Resources = "/ExtGState << /G << /ca 0.25 /CA 0.5 >> >>";
    Draw("/G gs 0 0 1 1 re f 1.5 -1 m 1.5 2 l S");
    EXPECT_NEAR(platform::RedOf(Renderer.Bitmap().Pixel(0, 0)), 191, 1);
    EXPECT_NEAR(platform::RedOf(Renderer.Bitmap().Pixel(1, 0)), 127, 1);
}

TEST_F(Interpreter, JoinsTheStreamsOfAPageWithBlanks) {
    DefineStream(1, "", "2 0 3");
    DefineStream(2, "", "1 re f");
    EXPECT_EQ(Row("", "/Contents [1 0 R 7 0 R 2 0 R]"), "..###...");
}

TEST_F(Interpreter, DrawsFormsInTheCallersStateAndKeepsItApart) {
    DefineStream(1, "/Subtype /Form /BBox [0 0 1 1] /Matrix [2 0 0 1 3 0]",
                 "Q Q /Inner Do 0 1 0 rg q q 0 0 0 0 re W n");
    DefineStream(2, "/Subtype /Form", "-9 0 99 1 re f");
    Resources = "/XObject << /Outer 1 0 R /Inner 2 0 R >>";
    EXPECT_EQ(Row("1 0 0 rg /Outer Do /Missing Do 0 0 1 1 re f"), "R..RR...");
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

TEST_F(Interpreter, LeavesAClipThatAFormAskedForToTheCallersNextPath) {
    DefineStream(1, "/Subtype /Form /BBox [0 0 0 0]", "W");
    DefineStream(2, "/Subtype /Form", "0 0 8 1 re W");
    Resources = "/XObject << /Bare 1 0 R /Open 2 0 R >>";
    const std::vector<RowCase> cases{
        {"q /Bare Do Q 2 0 2 1 re f 0 0 8 1 re f", "..##...."},
        {"/Open Do 5 0 2 1 re f 0 0 8 1 re f", ".....##."},
        {"/Open Do 0 3 m 8 3 l S 0 0 8 1 re f", "........"},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(Row(content), expected) << content;
}

TEST_F(Interpreter, DrawsAFormThatCallsItselfOnce) {
    DefineStream(1, "/Subtype /Form", "/A Do /A Do 0 0 1 1 re f");
    DefineStream(2, "/Subtype /Form", "2 0 1 1 re f /C Do");
    DefineStream(3, "/Subtype /Form", "/B Do 4 0 1 1 re f");
    Resources = "/XObject << /A 1 0 R /B 2 0 R /C 3 0 R >>";
    EXPECT_EQ(Row("/A Do /B Do 6 0 1 1 re f"), "#.#.#.#.");
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

TEST_F(Interpreter, SkipsDamageBetweenOperatorsAndGoesOn) {
    const std::vector<RowCase> cases{
        {"q 0 0 1 1 re W n Q} 2 0 2 1 re f", "..##...."},     // the clip still ends at a brace
        {"q 0 0 1 1 re W n Q) 2 0 2 1 re f", "..##...."},     // at a parenthesis
        {"q 0 0 1 1 re W n Q>> 2 0 2 1 re f", "..##...."},    // at the end of no dictionary
        {"q 0 0 1 1 re W n Q{ 2 0 2 1 re f", "..##...."},     // at an opening brace
        {"0 0 1 1 re f} 0 0 1 rg 3 0 1 1 re f", "#..B...."},  // the first path is filled by itself
        {"\x01\xff ] ] >> foo 9 nan 2 0 2 1 re f", "..##...."},
        {"1 0 0 foo 0 0 1 rg 0 0 1 1 re f", "B......."},       // operands end at any word
        {"2 0 0 1 n 0 0 1 1 re f", "#......."},                // and are no later operator's
        {"9 9 9 0 0 1 1 re f", "#......."},                    // an operator takes the last of too many
        {"0 0 1 1 re f 4 0 l 4 1 l 5 1 l f", "#......."},      // no line without a current point
        {"q 1 8 0 0 0 0 cm 2 w 0 0 m 1 1 l S Q", "........"},  // nor through a flattened page
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(Row(content), expected) << content;
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

std::string Repeated(std::string_view text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

// An operator that lacks operands would draw with numbers meant for something else: stray lines to the corner, or a
// white fill over the page. The run ends there, and only the run: the page goes on after a form.
TEST_F(Interpreter, EndsTheContentAtAnOperatorThatLacksOperands) {
    DefineStream(1, "/Subtype /Form", "2 0 1 1 re f 5 m 2 0 8 1 re f");
    Resources = "/XObject << /X 1 0 R >>";
    const std::vector<RowCase> cases{
        {"0 0 1 1 re f 1 rg 2 0 1 1 re f", "#......."},
        {"0 1 0 foo 1 rg 0 0 1 1 re f", "........"},  // a word leaves the operator none
        {"0 0 1 1 re f 2 w 0 .5 m 8 .5 l 4 l S", "#......."},
        {"0 0 1 1 re f /F1 Tf 2 0 1 1 re f", "#......."},
        {"0 0 1 1 re f BT Tj ET 2 0 1 1 re f", "#......."},
        {"[1 1] d 0 0 1 1 re f", "........"},
        {"[] 0 d 0 0 1 1 re f", "#......."},  // an array is one operand
        {"0 0 1 1 re f 1 MP 2 0 1 1 re f", "#.#....."},
        {"0 0 1 1 re f DP 2 0 1 1 re f", "#......."},  // operators that draw nothing are held to their count too
        {"/X Do 4 0 1 1 re f", "..#.#..."},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(Row(content), expected) << content;
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

/// Flate data that yields `prefix` and then breaks off, with its input unread: a stored block that is not the last,
/// followed by a block of a type that does not exist.
std::string BrokenFlate(const std::string& prefix) {
    std::string data = "\x78\x01";
    data += '\0';
    data += static_cast<char>(prefix.size());
    data += '\0';
    data += static_cast<char>(~prefix.size());
    data += '\xff';
    return data + prefix + std::string(16, '\xff');
}

// The parts of a page run as one text, what a broken Flate part yields among them. When it breaks off in an operator,
// that operator lacks operands and ends the page before the next part fills it; when it breaks between operators,
// the page goes on.
TEST_F(Interpreter, DrawsTheNextPartAfterBrokenFlateDataOnlyWhenItBreaksBetweenOperators) {
    DefineStream(1, "", "0 g 0 0 1 1 re f");
    DefineStream(3, "", "0 g 2 0 6 1 re f");
    const std::vector<RowCase> cases{
        {"0 0 1 rg 50 m\n", "#......."},
        {"0 0 1 rg 50 0 m\n", "#.######"},
    };
    for (const auto& [prefix, expected] : cases) {
        DefineStream(2, "/Filter /FlateDecode", BrokenFlate(prefix));
        EXPECT_EQ(Row("", "/Contents [1 0 R 2 0 R 3 0 R]"), expected) << prefix;
    }
}

// Past a hundred words that are no operators, what follows is garbage rather than a slip, and is not drawn; the words
// are counted through all the parts of a page. Between `BX` and `EX` such words are meant to be passed over.
TEST_F(Interpreter, EndsTheContentAtTheHundredthWordThatIsNoOperator) {
    const auto words = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += " 1.2." + std::to_string(i) + " x" + std::to_string(i) + "q";
        return text + " ";
    };
    const std::vector<RowCase> cases{
        {"0 0 1 1 re f" + words(99) + "2 0 1 1 re f", "#.#....."},
        {"0 0 1 1 re f" + words(100) + "2 0 1 1 re f", "#......."},
        {"0 0 1 1 re f" + words(60) + "BX" + words(60) + "EX 2 0 1 1 re f", "#.#....."},
        {"0 0 1 1 re f BX BX EX" + words(60) + "EX" + words(60) + "2 0 1 1 re f", "#.#....."},
        {"0 0 1 1 re f BX EX EX" + words(50) + "BX" + words(50) + "2 0 1 1 re f", "#.#....."},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(Row(content), expected) << content.substr(0, 40);
    DefineStream(1, "", "0 g 0 0 1 1 re f" + words(60));
    DefineStream(2, "", words(40) + "1 g 0 0 8 1 re f");
    EXPECT_EQ(Row("", "/Contents [1 0 R 2 0 R]"), "#.......");
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

// No operator takes an array inside an array, but a "[" in garbage that is never closed takes the rest of the content
// with it, so that the garbage after it is not drawn.
TEST_F(Interpreter, NestsArrays) {
    const std::vector<RowCase> cases{
        {"0 0 1 1 re f [ [1] 2 0 1 1 re f", "#......."},
        {"[ [1] ] 0 d 0 0 1 1 re f", "#......."},
        {"[1 [2] 3 0 d 0 0 1 1 re f", "........"},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(Row(content), expected) << content;
}

TEST_F(Interpreter, EndsFormsThatBranchAtEveryLevel) {
    for (int level = 1; level < 50; ++level) {
        DefineStream(level, "/Subtype /Form /Resources << /XObject << /X " + std::to_string(level + 1) + " 0 R >> >>",
                     "/X Do /X Do");
    }
    Resources = "/XObject << /X 1 0 R >>";
    EXPECT_EQ(Row("/X Do 0 0 1 1 re f"), "#.......");
    EXPECT_TRUE(Contains(Renderer.ErrorDesc(), "too many"));
}

// Half a million forms run, and each calls itself too. Those calls are skipped, but they take time all the same, and
// the forms could as well call every open one at every level.
TEST_F(Interpreter, CountsTheCallsThatItSkipsAmongTheRuns) {
    for (int level = 1; level < 20; ++level) {
        DefineStream(level,
                     "/Subtype /Form /Resources << /XObject << /X " + std::to_string(level + 1) + " 0 R /Self " +
                         std::to_string(level) + " 0 R >> >>",
                     "/X Do /X Do /Self Do");
    }
    Resources = "/XObject << /X 1 0 R >>";
    EXPECT_EQ(Row("/X Do 0 0 1 1 re f"), "#.......");
    EXPECT_TRUE(Contains(Renderer.ErrorDesc(), "too many forms"));
}

// Each form draws the next ten times, ten deep, and the last has a thousand operators: 10^13 of them from a page of a
// few kilobytes. The work that a page may do is in proportion to its content, so this one stops early. A page that
// draws a mark from each of a hundred thousand places, which is as much work as a whole page's allowance, holds those
// places, and is drawn whole.
TEST_F(Interpreter, DoesWorkInProportionToItsContent) {
    for (int level = 1; level <= 10; ++level) {
        DefineStream(level, "/Subtype /Form /Resources << /XObject << /X " + std::to_string(level + 1) + " 0 R >> >>",
                     Repeated("/X Do ", 10));
    }
    DefineStream(11, "/Subtype /Form", Repeated("0 0 m ", 1000));
    DefineStream(12, "/Subtype /Form", Repeated("0 0 m ", 15) + "0 0 1 1 re f");
    Resources = "/XObject << /X 1 0 R /Mark 12 0 R >>";
    EXPECT_EQ(Row("2 0 1 1 re f /X Do 7 0 1 1 re f"), "..#....#");
    EXPECT_TRUE(Contains(Renderer.ErrorDesc(), "too much")) << Renderer.ErrorDesc();

    EXPECT_EQ(Row(Repeated("/Mark Do ", 100'000) + "q 1 0 0 1 3 0 cm /Mark Do Q"), "#..#....");
    EXPECT_EQ(Renderer.ErrorDesc(), "");
}

TEST_F(Interpreter, CountsTheSavedStatesOfAllOpenRunsTogether) {
    Draw(Repeated("q Q ", 210'000));
    EXPECT_EQ(Renderer.ErrorDesc(), "");
    const std::string saves = Repeated("q ", 105'000);
    DefineStream(1, "/Subtype /Form", saves);
    Resources = "/XObject << /X 1 0 R >>";
    Draw(saves + "/X Do");
    EXPECT_TRUE(Contains(Renderer.ErrorDesc(), "too many graphics states"));
}

// Each image lacks the end mark of its coding, so its data ends at the keyword. Were each of them to look for the mark
// through the rest of the page, here a long comment, the page would be searched once for every image.
TEST_F(Interpreter, ReadsImagesWithoutEndMarksInTimeInProportionToThePage) {
    constexpr int kImages = 1000;
    constexpr size_t kRestOfPage = 1 << 20;
    const std::string page = Repeated("BI /W 1 /H 1 /BPC 8 /CS /G /F /A85 ID zz EI ", kImages) + "\n%" +
                             std::string(kRestOfPage, 'x') + "\n7 0 1 1 re f";
    const size_t before = InlineImageBytesSearched();
    EXPECT_EQ(Row(page), "#......#");
    EXPECT_EQ(Renderer.ErrorDesc(), "");
    EXPECT_LT(InlineImageBytesSearched() - before, 2 * page.size());
}

TEST_F(Interpreter, KeepsOnlyTheStartOfAnEndlessDashPattern) {
    const std::string lengths = "[" + Repeated("2 1 ", 1000) + "-1]";  // the last would make the line solid
    Resources = "/ExtGState << /G << /D [" + lengths + " 0] >> >>";
    EXPECT_EQ(Row(lengths + " 0 d 0 .5 m 8 .5 l S"), "##.##.##");
    EXPECT_EQ(Row("/G gs 0 .5 m 8 .5 l S"), "##.##.##");
}

TEST_F(Interpreter, ReportsWhereAnErrorEndedTheContent) {
    Renderer.Objects.OnFindObject = [this](TPDFIndRef& reference) {
        if (reference.ObjNum == 1) throw Exception("Unreadable");
        return Objects[reference.ObjNum];
    };
    Resources = "/XObject << /X 1 0 R >>";
    EXPECT_EQ(Row("0 0 1 1 re f /X Do 2 0 1 1 re f"), "#.......");
    EXPECT_EQ(Renderer.ErrorDesc(), "Rendering exception: Unreadable\r\nToken position 19");
}

TEST_F(Interpreter, HidesOptionalContent) {
    Define(1, "<< /Type /OCG >>");
    Define(2, "<< /Type /OCG >>");
    Renderer.OCGStateList = {{Store.NewIndirectRef(1), false}};
    DefineStream(4, "/Subtype /Form /OC 3 0 R", "1 0 1 1 re f");
    Resources = "/Properties << /Off 1 0 R /On 2 0 R /Mix 3 0 R >> /XObject << /X 4 0 R >>";
    EXPECT_EQ(Row("/OC /Off BDC /OC /On BDC 0 0 1 1 re f EMC /P BMC EMC 1 0 1 1 re f EMC EMC 2 0 1 1 re f"),
              "..#.....");

    const std::vector<std::pair<std::string, bool>> memberships{
        {"", true},
        {"/OCGs 1 0 R", false},
        {"/OCGs [1 0 R 2 0 R]", true},
        {"/OCGs [1 0 R 2 0 R] /P /AllOn", false},
        {"/OCGs [1 0 R 2 0 R] /P /AnyOff", true},
        {"/OCGs [1 0 R 2 0 R] /P /AllOff", false},
        {"/OCGs [1 0 R] /P /AllOff", true},
    };
    for (const auto& [entries, isVisible] : memberships) {
        Define(3, "<< /Type /OCMD " + entries + ">>");
        EXPECT_EQ(Row("/OC /Mix BDC 0 0 1 1 re f EMC /X Do"), isVisible ? "##......" : "........") << entries;
    }
}

TEST_F(Interpreter, SendsRisingProgressToTheWindow) {
    std::vector<int> reports;
    platform::SetWindowMessageHook([&](const auto& message) { reports.push_back(message.SecondParameter); });
    Draw("q Q");
    Renderer.GDIPlusSettings.ProgressWindow = 1;
    Draw("q q Q Q  n");
    platform::SetWindowMessageHook({});
    EXPECT_EQ(reports, (std::vector{2020, 2040, 2060, 2080, 2100}));
}

}  // namespace
}  // namespace quorio::pdf
