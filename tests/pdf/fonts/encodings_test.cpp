/*
 * Pins the tables that turn character codes, glyph names and Unicode characters into one another,
 * and the built-in widths and colour profile that go with them. The checks call free functions and
 * compare results with fixed values; they share no state, so their order does not matter. Much of
 * the value lies in the misses: depending on the function, an unknown input gives 0, -1, an empty
 * string or ".notdef", and callers have to test for the right one.
 */
#include "pdf/fonts/encodings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pdf/fonts/standard_fonts.h"
#include "pdf/objects/builtin_data.h"

namespace quorio::pdf {
namespace {

using enum TPDFEncodingVector;

TEST(Encodings, HaveTheirNumberOfGlyphs) {
    const auto latin = LatinCharacterSet();
    // A glyph counts as encoded from code 0 upwards, since a negative code marks one that the
    // encoding lacks. Identity-H names no Latin glyph, hence its count of 0.
    const auto encoded = [&](TPDFEncodingVector vector) {
        return std::count_if(latin.begin(), latin.end(), [&](const auto& glyph) { return glyph.Code(vector) >= 0; });
    };
    EXPECT_EQ(encoded(peStandard), 149);
    EXPECT_EQ(encoded(peMacRoman), 207);
    EXPECT_EQ(encoded(peWinAnsi), 216);
    EXPECT_EQ(encoded(pePDFDoc), 229);
    EXPECT_EQ(encoded(peIdentityH), 0);
    EXPECT_EQ(SymbolCharacterSet().size(), 189u);
    // Indices start at 1 because 0 is the answer for a name outside the set, as "alpha" shows.
    EXPECT_EQ(LatinGlyphIndex("A"), 1);
    EXPECT_EQ(LatinGlyphIndex("zero"), 229);
    EXPECT_EQ(LatinGlyphIndex("alpha"), 0);
}

TEST(Encodings, NameTheirCodes) {
    // Several codes can share a name: 32 and 160 are both "space" in WinAnsi, so going from name
    // to code is ambiguous. An undefined code is ".notdef" in the Latin encodings shown but an
    // empty string in Symbol, so a test for one of them misses the other.
    const std::tuple<TPDFEncodingVector, int, std::string> cases[] = {{peWinAnsi, 31, ".notdef"},
                                                                      {peWinAnsi, 32, "space"},
                                                                      {peWinAnsi, 127, "bullet"},
                                                                      {peWinAnsi, 128, "Euro"},
                                                                      {peWinAnsi, 160, "space"},
                                                                      {peWinAnsi, 173, "hyphen"},
                                                                      {peWinAnsi, 175, "macron"},
                                                                      {peWinAnsi, 181, "mu"},
                                                                      {peWinAnsi, 183, "periodcentered"},
                                                                      {peWinAnsi, 124, "bar"},
                                                                      {peStandard, 39, "quoteright"},
                                                                      {peStandard, 174, "fi"},
                                                                      {peMacRoman, 202, "space"},
                                                                      {peMacRoman, 219, "currency"},
                                                                      {peMacRoman, 240, ".notdef"},
                                                                      {pePDFDoc, 138, "minus"},
                                                                      {peSymbol, 240, ""},
                                                                      {peSymbol, 160, "Euro"},
                                                                      {peMacExpertEncoding, 190, "AEsmall"},
                                                                      {peMacExpertEncoding, 97, "Asmall"},
                                                                      {peMacExpertEncoding, 65, ".notdef"}};
    for (const auto& [vector, code, name] : cases) EXPECT_EQ(FillEncodingNames(vector)[code], name) << code;
    EXPECT_EQ(FillSymbolUnicodeNames(peSymbol)[65], "U+0391");
    EXPECT_EQ(FillSymbolUnicodeNames(peSymbol)[96], "U+F8E5");
}

TEST(Encodings, TranslateBetweenNamesAndCharacters) {
    // "C" followed by digits is a decimal code, so "C65" gives 65, 'A'; "C" alone and "Cacute"
    // remain ordinary names. "Delta" is the increment sign U+2206, not the Greek letter U+0394.
    // The result 0 means no character, and "uni0041" gets it too: that form is not resolved here.
    const std::pair<std::string, char16_t> cases[] = {{"A", 'A'},
                                                      {"Delta", 0x2206},
                                                      {"dalethatafpatah", 0x05D3},
                                                      {"zukatakana", 0x30BA},
                                                      {"C65", 'A'},
                                                      {"C", 'C'},
                                                      {"Cacute", 0x106},
                                                      {"[", 0},
                                                      {"uni0041", 0},
                                                      {"", 0}};
    for (const auto& [name, character] : cases) EXPECT_EQ(GlyphNameToUnicode(name), character) << name;
    EXPECT_EQ(DingbatNameToUnicode("a1"), 0x2701);
    // Some dingbats have no character of their own in Unicode and land in the private use area.
    EXPECT_EQ(DingbatNameToUnicode("a96"), 0xF8E4);
    EXPECT_EQ(UnicodeToGlyphName('-'), "hyphen");
    EXPECT_EQ(UnicodeToGlyphName(0x2212), "minus");
    EXPECT_EQ(UnicodeToGlyphName(0x4E00), "");

    // A name without a WinAnsi code becomes 0 but keeps its place, so positions still match the
    // input. "CID:65" carries its code in the name, while "CID:x" has no number to read.
    const auto codes = NamesToWinAnsiChars({"Euro", "Lslash", "CID:65", "CID:x"});
    EXPECT_EQ(std::vector(codes.begin(), codes.begin() + 4), (std::vector<uint8_t>{128, 0, 65, 0}));
}

TEST(StandardFonts, KnowTheirWidths) {
    // Position 0 of the result is the width of "at" and position 1 that of "alpha". The array
    // starts zeroed, so the 0 expected for the unknown font "Foo" is a defined value.
    const auto widthsOf = [](std::string_view font) {
        TPDFCharsetWidths widths{};
        FillWidthsByGlyphName(FindStandardFont(font), {"at", "alpha"}, widths);
        return widths;
    };
    const std::pair<std::string, int> atSigns[] = {{"Courier-Oblique", 600},
                                                   {"Helvetica-BoldOblique", 975},
                                                   {"Helvetica-Oblique", 1015},
                                                   {"Times-Italic", 920},
                                                   {"Times-BoldItalic", 832},
                                                   {"Symbol", 750},
                                                   {"Foo", 0}};
    for (const auto& [font, width] : atSigns) EXPECT_EQ(widthsOf(font)[0], width) << font;
    EXPECT_EQ(widthsOf("Symbol")[1], 631);
    // A known font gives 750 for a name its metrics lack, just as Symbol does for "at".
    EXPECT_EQ(widthsOf("Times-Roman")[1], 750);
    // Two names were passed, yet position 254 is filled: ZapfDingbats takes its widths by code and
    // not by the names given.
    EXPECT_EQ(widthsOf("ZapfDingbats")[254], 918);
}

TEST(StandardFonts, GiveCharactersToCIDsInTheStandardOrder) {
    // The result -1 means no character and also occurs between valid entries: 99 and 229 have
    // none, while 101 and 253 do. A search must not stop at the first -1.
    const std::pair<int, int> cases[] = {{0, -1},      {1, ' '},     {8, 0x2019}, {65, 0x2018},  {99, -1},
                                         {101, 0x192}, {228, 0x17E}, {229, -1},   {253, 0x20AC}, {355, -1}};
    for (const auto& [cid, character] : cases) EXPECT_EQ(CFFStandardUnicode(cid), character) << cid;
}

TEST(BuiltInData, HoldsAnRGBProfile) {
    // In an ICC header, bytes 12 to 23 hold three four-letter fields: device class "mntr", colour
    // space "RGB " and connection space "XYZ ".
    EXPECT_EQ(BuiltInSRGBProfile().substr(12, 12), "mntrRGB XYZ ");
}

}  // namespace
}  // namespace quorio::pdf
