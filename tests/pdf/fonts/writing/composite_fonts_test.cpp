/*
 * Makes composite fonts from files, installed faces and CJK font numbers, then judges them by
 * their dictionaries and by what pdftotext and pdftoppm make of a page. ReadBack and Ink save that
 * page through Show, which filters the text, takes its codes and only then updates the font, so
 * the dictionaries cover the characters just used. A test that looks into a grown font needs such
 * a call, or an explicit update, first.
 */
#include "base/unicode.h"
#include "pdf/fonts/cid_metrics.h"
#include "pdf/fonts/font_objects.h"
#include "pdf/fonts/outline_checks.h"
#include "pdf/fonts/truetype/tiny_font.h"
#include "pdf/fonts/writing/font_bench.h"
#include "pdf/fonts/writing/font_dictionaries.h"
#include "platform/fonts/installed_face.h"

namespace quorio::pdf {
namespace {

using testing::FontBench;
using testing::InstalledFontFile;

constexpr std::u16string_view kText = u"Äb-Жλ ǻ";

// Gives the reference for the subset tests: the whole face draws the same kText, so its ten counts
// can be compared one by one with those of a subset.
std::vector<int> InkOfWholeFont() {
    FontBench bench;
    MemoryStream file(InstalledFontFile("LiberationSans-Regular.ttf"));
    EXPECT_TRUE(bench.Font.NewTrueTypeFontFromStream(file));
    return bench.Ink(kText);
}

TEST(WArray, UsesRangesForEqualNeighbours) {
    // An entry is either a first CID with a list of widths or a first and last CID with one shared
    // width. In the second case 65 to 67 share 600, and the gap at 68 forces a new entry for 69.
    // In the fourth, the equal widths after 400 stay in its list, while in the fifth the list ends
    // before the two 3s.
    const std::pair<TVavezUZOWidthLookup, const char*> cases[] = {
        {{}, "[]"},
        {{{65, 600}, {66, 600}, {67, 600}, {69, 500}}, "[65 67 600 69 [500]]"},
        {{{65, 500}, {66, 500}, {67, 600}, {68, 700}}, "[65 66 500 67 [600 700]]"},
        {{{65, 400}, {66, 500}, {67, 500}, {68, 500}}, "[65 [400 500 500 500]]"},
        {{{0, 1}, {1, 2}, {2, 3}, {3, 3}, {5, 3}}, "[0 [1 2] 2 3 3 5 [3]]"}};
    TPDFStructure store;
    for (const auto& [widths, text] : cases)
        EXPECT_EQ(NewWArray(store, widths)->Output(), store.Decode(text)->Output());
}

TEST(WholeFont, ShowsTextByGlyphNumbers) {
    FontBench trueType;
    FontBench openType;
    MemoryStream trueTypeFile(InstalledFontFile("LiberationSans-Regular.ttf"));
    MemoryStream openTypeFile(InstalledFontFile("NimbusSans-Regular.otf"));
    // Each maker first gets the other's kind of file and must refuse it. The same streams and
    // fonts then serve for the real attempt, so a refusal has to leave both usable and add no
    // object to the five counted below.
    EXPECT_FALSE(trueType.Font.NewTrueTypeFontFromStream(openTypeFile));
    EXPECT_FALSE(openType.Font.NewOpenTypeFont(trueTypeFile));
    ASSERT_TRUE(trueType.Font.NewTrueTypeFontFromStream(trueTypeFile));
    ASSERT_TRUE(openType.Font.NewOpenTypeFont(openTypeFile));
    for (FontBench* bench : {&trueType, &openType}) {
        EXPECT_EQ(bench->Objects.size(), 5U);
        EXPECT_NEAR(bench->Font.CharWidth('W'), 944, 1);
        EXPECT_EQ(bench->ReadBack(kText), Utf16ToUtf8(kText));
        EXPECT_GT(bench->Ink(kText)[2], 100);
    }
}

TEST(SubsetFont, LooksAndReadsLikeTheWholeFont) {
    FontBench bench;
    MemoryStream file(InstalledFontFile("LiberationSans-Regular.ttf"));
    ASSERT_TRUE(bench.Font.NewSubsettedTrueTypeFontFromStream(file, kText));
    EXPECT_EQ(bench.Font.FontName().substr(6), "+Liberation Sans");
    EXPECT_LT(bench.Text("DescendantFonts/FontDescriptor/FontFile2").size(), file.Data().size() / 10);
    // CID 0 and those of the characters "Ab" (0x41, 0x62), one bit each from the high end of a byte; not that of the
    // Devanagari letter, which the face lacks, though it reads back.
    FontBench small;
    MemoryStream again(InstalledFontFile("LiberationSans-Regular.ttf"));
    ASSERT_TRUE(small.Font.NewSubsettedTrueTypeFontFromStream(again, u"Ab\u0915"));
    // The highest CID is 0x62 = 98, and 98 / 8 is 12 with remainder 2, so the set ends with byte
    // 12 and the bit there is 0x80 >> 2 = 0x20. For 0x41 = 65 it is byte 8 and 0x80 >> 1 = 0x40.
    std::string cidSet(13, '\0');
    cidSet[0] = '\x80';
    cidSet[8] = '\x40';
    cidSet[12] = '\x20';
    EXPECT_EQ(small.Text("DescendantFonts/FontDescriptor/CIDSet"), cidSet);
    EXPECT_EQ(small.ReadBack(u"\u0915b"), "\u0915b");
    EXPECT_EQ(bench.Ink(kText), InkOfWholeFont());
    EXPECT_EQ(bench.ReadBack(kText), Utf16ToUtf8(kText));
}

TEST(SubsetFont, GrowsAsItsOptionsAllow) {
    // With 0 the subset is fixed, with 2 it grows through AddToSubset but not through FixWideText,
    // and with 4 through both.
    for (const int options : {0, 2, 4}) {
        FontBench bench;
        TPDFFont& font = bench.Font;
        ASSERT_TRUE(font.NewSubsettedTrueTypeFont("Arial", u"b", {.Options = options}));
        const size_t objectCount = bench.Objects.size();
        font.AddToSubset(u"b", false);
        EXPECT_FALSE(font.NeedsUpdate());
        font.FixWideText(u"W");
        EXPECT_EQ(font.CharWidth('W'), options == 4 ? 944 : 0);

        // A repeated character must not make the font forget that it is out of date.
        font.AddToSubset(kText, false);
        font.AddToSubset(u"b", false);
        EXPECT_EQ(font.NeedsUpdate(), options != 0);
        if (options == 0) continue;
        EXPECT_EQ(bench.ReadBack(kText), Utf16ToUtf8(kText));
        const std::vector<int> ink = bench.Ink(kText);
        const std::vector<int> expected = InkOfWholeFont();
        for (size_t i = 0; i < ink.size(); ++i) EXPECT_NEAR(ink[i], expected[i], 15);
        // Growing has to rewrite the objects of the first version instead of adding new ones.
        EXPECT_EQ(bench.Objects.size(), objectCount);
    }
}

TEST(SubsetFont, ThatGrowsGivesACharacterBeyondTheBasicPlaneOneCode) {
    FontBench bench;
    ASSERT_TRUE(bench.Font.NewSubsettedTrueTypeFont("DejaVu Serif [Bold]", u"", {.Options = 4}));
    const std::u16string text = u"A\U0001D400\U0001D401";
    // The text has five UTF-16 units, since the last two characters are surrogate pairs, but gets
    // three codes, one for each character.
    const std::u16string codes = bench.Font.FixWideText(text);
    ASSERT_EQ(codes.size(), 3U);
    // Besides checking the text, this call updates the font through Show. The subset began empty,
    // so the glyph lookups below depend on it.
    EXPECT_EQ(bench.ReadBack(text), Utf16ToUtf8(text));

    // The code leads to the glyph of that character, as in the whole face.
    const testing::ReferenceFont subset(bench.Text("DescendantFonts/FontDescriptor/FontFile2"));
    const testing::ReferenceFont whole(InstalledFontFile("DejaVuSerif-Bold.ttf"));
    const int glyph = subset.GlyphOf(0x1D400);
    ASSERT_NE(glyph, 0);
    // The map holds two bytes for each code, high byte first, so the glyph of codes[1] starts at
    // byte 2 * codes[1].
    EXPECT_EQ(bench.Text("DescendantFonts/CIDToGIDMap").substr(2 * codes[1], 2), testing::Words({glyph}));
    EXPECT_TRUE(testing::SameOutline(subset.Outline(glyph), whole.Outline(whole.GlyphOf(0x1D400))));
    EXPECT_NEAR(bench.Font.CharWidth(codes[1]), whole.Outline(whole.GlyphOf(0x1D400)).Advance, 1);
}

TEST(SubsetFont, CutsTheFaceItIsGiven) {
    // This face has no Latin letters, by which a lookup of its name would pass it over.
    const platform::InstalledFace* face = platform::InstalledFace::FindForCharacter({}, U'中', true);
    ASSERT_TRUE(face);
    FontBench bench;
    ASSERT_TRUE(bench.Font.NewSubsettedTrueTypeFont(face->Family(), u"中", {.Face = face}));
    EXPECT_EQ(bench.Font.FontName().substr(7), face->Family());
    const testing::ReferenceFont subset(bench.Text("DescendantFonts/FontDescriptor/FontFile2"));
    const int glyph = subset.GlyphOf(U'中');
    ASSERT_NE(glyph, 0);
    EXPECT_TRUE(testing::SameOutline(
        subset.Outline(glyph), testing::ReferenceFont(std::string(face->FontData())).Outline(face->GlyphIndex(U'中'))));
}

TEST(SubsetFont, WithoutItsProgramNamesTheGlyphsOfTheWholeFace) {
    FontBench bench;
    ASSERT_TRUE(bench.Font.NewSubsettedTrueTypeFont("Arial", u"b", {.Embed = false}));
    const int glyph = testing::ReferenceFont(InstalledFontFile("LiberationSans-Regular.ttf")).GlyphOf('b');
    // The substring runs to the end of the map, so this also checks that the map stops right after
    // the code of b.
    EXPECT_EQ(bench.Text("DescendantFonts/CIDToGIDMap").substr(2 * 'b'), testing::Words({glyph}));
    EXPECT_EQ(bench.Font.GetGIDToCID(glyph), 'b');
    EXPECT_FALSE(bench.At("DescendantFonts/FontDescriptor/FontFile2"));
}

TEST(UnicodeFont, DescribesTheGlyphsThatWereUsed) {
    FontBench bench;
    TPDFFont& font = bench.Font;
    const std::string cmap = testing::Cmap(kUnicodeBmpCmap, testing::CodeRun('A', {1, 2, 3, 4, 5}));
    const std::string file = testing::TinyFont(std::vector<std::string>(6), {{"cmap", cmap}});
    ASSERT_TRUE(font.NewUnicodeFont(Utf8ToUtf16(bench.Folder.Write("tiny.ttf", file)), 0, false));
    // UpdateUnicodeFont brings DW and W in line with the glyphs used so far, so it has to run
    // before each look at them.
    const auto updatedWidths = [&] {
        font.UpdateUnicodeFont();
        return bench.Text("DescendantFonts/DW") + bench.Text("DescendantFonts/W");
    };
    EXPECT_EQ(updatedWidths(), "1000[]");
    const std::pair<char32_t, bool> characters[] = {{U'A', true}, {U'E', true}, {U'F', false}, {U'@', false}};
    for (const auto& [character, exists] : characters) EXPECT_EQ(font.UnicodeCharacterExists(character), exists);

    font.SetCharWidth('A', 500);
    font.SetCharWidth('B', 500);
    font.SetCharWidth('E', 0);
    // A, B and C count as used from here on; x has no glyph, and E is dropped for its width of 0.
    // With two used glyphs of 500 and one of 600, the default becomes 500 and W lists glyph 3
    // alone.
    EXPECT_EQ(font.FixWideText(u"ABCxE"), u"ABC");
    EXPECT_EQ(updatedWidths(), "500[3 [600]]");
    // Asking for a width counts as use too: glyph 4 joins W and ToUnicode although D was in no
    // text.
    EXPECT_EQ(font.GetUnicodeGlyphWidth(4), 600);
    EXPECT_EQ(updatedWidths(), "500[3 4 600]");
    EXPECT_TRUE(Contains(bench.Text("ToUnicode"), "<0004> <0044>"));
    EXPECT_EQ(font.GetUnicodeWidth(u"AxC"), 1100);
    // A character without a glyph takes code 0 here, whereas FixWideText leaves it out.
    EXPECT_EQ(font.GetCharacterCodes(u"Bx"), testing::Words({2, 0}));
}

TEST(UnicodeFont, CanUseAChineseEncoding) {
    const std::string codes[] = {testing::Words({0x4E2D}), testing::Words({0, 0x4E2D}), testing::Words({0x4E2D})};
    for (const int encoding : {1, 2, 3}) {
        FontBench bench;
        ASSERT_TRUE(bench.Font.NewUnicodeFont(u"SimSun", encoding, true));
        EXPECT_EQ(bench.Font.GetCharacterCodes(u"中"), codes[encoding - 1]);
        EXPECT_EQ(bench.ReadBack(u"中文"), "中文");
    }
}

TEST(CJKFont, HasItsNamesAndWidths) {
    FontBench japanese;
    ASSERT_TRUE(japanese.Font.NewCJKFont(2));
    EXPECT_EQ(japanese.Text("BaseFont"), "/HeiseiKakuGo-W5-UniJIS-UCS2-H,Bold");
    EXPECT_EQ(japanese.Text("DescendantFonts/FontDescriptor/StemV"), "140");
    const CIDWidthTable widths(ReadCIDWidths(As<TPDFArray>(japanese.At("DescendantFonts/W")), {}), 0);
    for (const auto& [cid, width] : {std::pair(3, 355), {14, 278}, {34, 667}, {300, 500}, {8718, 500}}) {
        EXPECT_EQ(widths.Find(cid), width) << cid;
    }
    EXPECT_EQ(japanese.Font.CharWidth('A'), 667);
    EXPECT_EQ(japanese.Font.CharWidth(u'日'), 1000);
    EXPECT_EQ(japanese.ReadBack(u"日本A"), "日本A");
    // The byte order mark is removed and the result has the high byte first. In the next case E5
    // 65 is therefore swapped to 65 E5, and the odd last byte is dropped.
    EXPECT_EQ(japanese.Font.FixText("\xFE\xFF\x65\xE5"), "\x65\xE5");
    EXPECT_EQ(japanese.Font.FixText("\xFF\xFE\xE5\x65!"), "\x65\xE5");

    FontBench korean;
    EXPECT_FALSE(korean.Font.NewCJKFont(17));
    ASSERT_TRUE(korean.Font.NewCJKFont(8));
    EXPECT_EQ(korean.Text("DescendantFonts/BaseFont"), "/HYGoThic-Medium,Italic");
    EXPECT_EQ(korean.ReadBack(u"한글"), "한글");
}

TEST(FontMakers, LeaveNothingBehindWhenTheyFail) {
    // One bench takes all the attempts, so an object or a font type left by any of them shows in
    // the two checks at the end.
    FontBench bench;
    MemoryStream junk("no font at all");
    EXPECT_FALSE(bench.Font.NewTrueTypeFontFromStream(junk));
    EXPECT_FALSE(bench.Font.NewSubsettedTrueTypeFontFromStream(junk, u"a"));
    EXPECT_FALSE(bench.Font.NewUnicodeFont(Utf8ToUtf16(bench.Folder.Path("missing.ttf")), 0, false));
    EXPECT_FALSE(bench.Font.NewTrueTypeFont("Nimbus Sans", true, false));  // it has PostScript outlines
    EXPECT_TRUE(bench.Objects.empty());
    EXPECT_EQ(bench.Font.FontType(), TPDFFontType::ftUnknown);
}

}  // namespace
}  // namespace quorio::pdf
