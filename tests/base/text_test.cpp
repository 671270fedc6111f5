/*
 * Checks line splitting, strict number parsing and text conversion, mostly on edge cases and
 * malformed input.
 */
#include "base/text.h"

#include <gmock/gmock.h>

#include "base/unicode.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;

TEST(Text, SplitsLinesAtEveryKindOfLineEnd) {
    // A final line end adds no empty line.
    EXPECT_THAT(SplitLines("a\r\nb\n\nc\rd\n"), ElementsAre("a", "b", "", "c", "d"));
}

TEST(Text, ParsesOnlyWholeNumbers) {
    EXPECT_EQ(ParseInt("+12"), 12);
    EXPECT_EQ(ParseDouble("-.5e1"), -5.0);
    // The last number is one more than an int holds.
    for (const char* text : {"", "1x", "+-1", " 1", "2147483648"}) EXPECT_EQ(ParseInt(text), std::nullopt) << text;
    for (const char* text : {"1,5", "inf", "nan", "1e999"}) EXPECT_EQ(ParseDouble(text), std::nullopt) << text;
}

TEST(Unicode, ConvertsEveryLengthAndReplacesMalformedText) {
    EXPECT_EQ(Utf8ToUtf16("aé€𝄞"), u"aé€𝄞");
    EXPECT_EQ(Utf16ToUtf8(u"aé€𝄞"), "aé€𝄞");
    // An overlong form, a surrogate and a sequence cut short each become one replacement
    // character.
    EXPECT_EQ(Utf8ToUtf16("\xC0\x80-\xED\xA0\x80-\xE2\x82"), u"\uFFFD-\uFFFD-\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(u"\xD800-"), "\uFFFD-");
}

TEST(Unicode, ConvertsCodePages) {
    EXPECT_EQ(DecodeCodePage("\x80\x81\xE9"), u"€\x81é");
    // U+0080 has no byte here, since 0x80 is the euro sign.
    EXPECT_EQ(EncodeCodePage(u"€\x81\x80Ж𝄞"), "\x80\x81???");
    EXPECT_EQ(DecodeCodePage("\xE0\xC8", 1255), u"\u05D0\u05B8");
    EXPECT_EQ(DecodeCodePage("\x93\xFA", 932), u"日");
}

}  // namespace
}  // namespace quorio
