#include "pdf/objects/parser.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "pdf/objects/syntax.h"
#include "support/small_stack.h"

namespace quorio::pdf {
namespace {

TEST(Parser, ReadsOneObjectAndTellsItsLength) {
    const struct {
        std::string_view Source;
        std::string_view Output;
        size_t Length;
    } cases[] = {
        {"", "null", 0},
        {")", "null", 0},
        {"(abc", "null", 0},
        {"trueish", "null", 0},
        {" %note\r false/", "false", 13},
        {"12 0 obj", "12", 2},
        {"1 %\n2 RG", "1 2 R", 7},
        {"1.0 2 R", "1", 3},
        {"99999999999 0 R", "0 0 R", 15},
        {"[-.5 4. +3 1.5.5 15E-1 12345678901]", "[ -0.5 4 3 1.5 0.5 1.5 12345678901 ]", 35},
        {"[1 [2", "[ 1 [ 2 ] ]", 5},
        {"<</A 1/A 2 >>stream", "<<\n/A 2\n>>\n", 13},
        {"<</A 1 2/B 3>>", "<<\n/A 1\n/B 3\n>>\n", 14},
        {"<</A \xFF 0 R/B 3 /C}>>", "<<\n/B 3\n>>\n", 20},
        {"<</A [1 \x7F 2 ) >>", "<<\n/A [ 1 2 ]\n>>\n", 16},
        {"<</A 1 endobj 2 0 obj", "<<\n/A 1\n>>\n", 7},
        {"<</A 1 /B stream\r\n", "<<\n/A 1\n>>\n", 10},
        {R"((a\)(b)\101\9\5011) )", R"((a\)\(b\)A9A1))", 19},
        {"(a\r\nb\\\r\nc\rd)", "(a\\nbc\\nd)", 12},
        {"<4 1z4>x", "<4140>", 7},
        {"[/A#42/#2/]", "[ /AB /#232 / ]", 11},
    };
    for (const auto& test : cases) {
        TPDFStructure store;
        const TPDFDecoded decoded = store.DecodeWithLength("skip" + std::string(test.Source), 5);
        EXPECT_EQ(decoded.Object->Output(), test.Output) << test.Source;
        EXPECT_EQ(decoded.Length, test.Length) << test.Source;
        EXPECT_FALSE(decoded.Object->HasChanged()) << test.Source;
    }
}

/// The nesting and the bottom of an object: an array's first item or a dictionary's /A, as long as there are such.
std::pair<int, TPDFObject*> Bottom(TPDFObject* object) {
    int depth = 0;
    for (TPDFObject* inner = object; inner != nullptr; ++depth) {
        object = inner;
        inner = Is<TPDFArray>(object) ? As<TPDFArray>(object)->GetItem(0) : Find(object, "A");
    }
    return {depth - 1, object};
}

// Nesting beyond the limit is cut there, and read as null, with what holds it kept: the parse goes on after the end of
// what was too deep, however it is written, or ends with the text. It needs no stack, however deep the text goes.
TEST(Parser, CutsNestingAtTheLimitAndKeepsWhatHoldsIt) {
    const auto nested = [](size_t depth, std::string_view inside) {
        std::string text;
        for (size_t i = 0; i < depth; ++i) text += i % 2 == 0 ? "[" : "<</A ";
        text += inside;
        for (size_t i = depth; i-- > 0;) text += i % 2 == 0 ? "]" : ">>";
        return text;
    };
    const size_t limit = kMaxObjectNesting;
    struct Case {
        std::string Text;
        int Depth;  ///< of the containers read
        TPDFKind Bottom;
    };
    const std::vector<Case> cases{
        {nested(limit, "1"), kMaxObjectNesting, TPDFKind::Numeric},
        {nested(limit + 1, "1"), kMaxObjectNesting, TPDFKind::Null},
        {nested(limit + 1, "(]>>) % ]\n<5D3E3E>"), kMaxObjectNesting, TPDFKind::Null},
        {std::string(1000000, '['), kMaxObjectNesting, TPDFKind::Null},
        // A dictionary in the place of a key is dropped, as any key that is no name.
        {std::string(1000000, '<'), 0, TPDFKind::Dictionary},
        {"[" + std::string(1000000, '[') + "(", kMaxObjectNesting, TPDFKind::Null},
    };
    testing::RunOnSmallStack([&] {
        for (const Case& test : cases) {
            TPDFStructure store;
            const auto [depth, bottom] = Bottom(store.Decode(test.Text));
            EXPECT_EQ(depth, test.Depth) << test.Text.substr(0, 8);
            EXPECT_EQ(bottom->SpyType(), test.Bottom) << test.Text.substr(0, 8);
        }
        // What follows the part that is too deep is read.
        TPDFStructure store;
        const std::string tooDeep =
            std::string(limit, '[') + "(]" + std::string(limit, ']') + ")" + std::string(limit, ']');
        TPDFObject* holder = store.Decode("<</A " + tooDeep + " /B 2>> 3");
        EXPECT_EQ(Bottom(holder).first, kMaxObjectNesting);
        EXPECT_EQ(Find(holder, "B")->Output(), "2");
        EXPECT_EQ(store.DecodeWithLength("<</A " + tooDeep + ">> 3").Length, tooDeep.size() + 7);
    });
}

TEST(Parser, ReadsBackEveryByteOfNamesAndStrings) {
    std::string bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), '\0');
    bytes += '\\';
    TPDFStructure store;
    EXPECT_EQ(NameOf(store.Decode(FormatName(bytes))), bytes);
    EXPECT_EQ(StringOf(store.Decode(FormatLiteralString(bytes))), bytes);
    EXPECT_EQ(StringOf(store.Decode(FormatHexString(bytes))), bytes);
}

TEST(Syntax, DecodesTheStringsOfContentStreams) {
    EXPECT_EQ(DecodeString("(a\r\\\nb\\7\\)"), "a\rb\a");
    EXPECT_EQ(HexStringDecode("<4a zz 4>"), std::string("J\0@", 3));
    EXPECT_EQ(HexStringDecode("4a"), "");
}

TEST(Syntax, LaysOutOneTokenToALine) {
    EXPECT_EQ(KillWhitespace("  <</A[1  2] %note\n/B(x y)/C<4 1>>> stream\r\n a b"),
              "<<\n/A\n[\n1\n2\n]\n/B\n(x y)\n/C\n<41>\n>>\nstream\r\n a b");
}

}  // namespace
}  // namespace quorio::pdf
