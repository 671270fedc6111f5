/*
 * Makes simple fonts from standard names, installed TrueType faces, Type 1 files, packs and drawn
 * subsets, and loads others, some of them composite, from dictionaries. A maker or Load fills the
 * bench's font, whose objects At and Text then read by path, while ReadBack and Ink let other
 * programs judge a page that uses it. PFMFile and Segment build the parts of a Type 1 font in
 * memory, so that a test can vary single fields or damage the file.
 */
#include "base/files.h"
#include "base/unicode.h"
#include "pdf/fonts/outline_checks.h"
#include "pdf/fonts/writing/code_pages.h"
#include "pdf/fonts/writing/font_bench.h"

namespace quorio::pdf {
namespace {

using enum TPDFFontType;
using testing::FontBench;
using testing::InstalledFontFile;

TEST(StandardFont, MeasuresAndEncodesByItsOwnEncoding) {
    // Width and code are judged apart. Helvetica lacks Ā, so its width is 0, yet its code is a
    // blank; the no-break space gives the same blank but has the width 278.
    const struct {
        const char* Name;
        int Index;
        char16_t Character;
        int Width;
        std::string Code;
    } cases[] = {{"Helvetica", 5, u'W', 944, "W"},      {"Helvetica", 5, u'€', 556, "\x80"},
                 {"Helvetica", 5, u'\u00A0', 278, " "}, {"Helvetica", 5, u'Ā', 0, " "},
                 {"Times-Roman", 9, u'm', 778, "m"},    {"Symbol", 13, u'α', 631, "a"},
                 {"ZapfDingbats", 14, u'!', 974, "!"}};
    for (const auto& each : cases) {
        FontBench bench;
        bench.Font.NewStandardFont(each.Name, each.Index);
        EXPECT_EQ(bench.Font.CharWidth(each.Character), each.Width) << each.Name;
        EXPECT_EQ(bench.Font.GetCharacterCodes({&each.Character, 1}), each.Code) << each.Name;
        // Symbol and ZapfDingbats, with the indexes 13 and 14, get one dictionary entry fewer than
        // the text fonts.
        EXPECT_EQ(DictionaryOf(bench.Font.IndRef())->Count(), each.Index < 13 ? 4 : 3);
    }
}

TEST(StandardFont, FiltersTextAndTakesEdits) {
    FontBench bench;
    TPDFFont& font = bench.Font;
    font.NewStandardFont("Courier", 1);
    // Filtering drops what the font cannot show: Ā goes because it has no code, and further down A
    // goes once its width is 0.
    EXPECT_EQ(font.FixWideText(u"aĀ\u00A0"), u"a\u00A0");
    font.SetCharWidth('A', 0);
    EXPECT_EQ(font.FixText("\tAB"), "B");
    font.SetCharWidth('B', 7);
    // Widths starts at code 24, so the entry of B has the index 66 - 24 = 42.
    EXPECT_EQ(As<TPDFArray>(bench.At("Widths"))->IntAt('B' - 24), 7);
    font.SetEncoding("MacRomanEncoding");
    EXPECT_EQ(font.GetCharacterCodes(u"ä"), "\x8A");
    font.SetName("F1");
    font.SetName("F2");
    EXPECT_EQ(bench.Text("Name"), "/F2");
    EXPECT_EQ(font.Name(), "F");  // the resource name stays
    font.SetKernAmount(u'Ł', u'V', 30);
    EXPECT_EQ(font.GetKernAmount(u'Ł', u'V'), 30);
    EXPECT_EQ(font.GetKernAmount(u'A', u'V'), 0);
    EXPECT_FALSE(font.SaveToFile(Utf8ToUtf16(bench.Folder.Path("none"))));
}

TEST(TrueTypeFont, IsEmbeddedWithWidthsKerningAndFlags) {
    FontBench bench;
    TPDFFont& font = bench.Font;
    // Set before the font is made, this lets the program be stored compressed. FontSize is then
    // smaller than the file, while Length1 and the saved copy still have the full length.
    font.SetCompress(true);
    ASSERT_TRUE(font.NewTrueTypeFont("Times New Roman [BoldItalic]", true, true));
    EXPECT_EQ(bench.Text("BaseFont"), "/TimesNewRoman,BoldItalic");
    EXPECT_EQ(font.CharWidth(u'œ'), 722);
    EXPECT_GT(font.GetKernAmount('A', 'V'), 0);
    EXPECT_EQ(bench.ReadBack(u"Größe 5€Ā"), "Größe 5€");

    const std::string program = InstalledFontFile("LiberationSerif-BoldItalic.ttf");
    EXPECT_LT(font.FontSize(), std::ssize(program));
    EXPECT_EQ(IntegerOf(bench.At("FontDescriptor/FontFile2/Length1")), std::ssize(program));
    ASSERT_TRUE(font.SaveToFile(Utf8ToUtf16(bench.Folder.Path("font.ttf"))));
    EXPECT_TRUE(ReadFile(bench.Folder.Path("font.ttf")) == program);

    font.SetFlags({.Fixed = true, .Italic = true});
    // 97 is 1 for fixed pitch, 32 for nonsymbolic and 64 for italic. GetFlags counts bits from 0,
    // so 5 asks for the 32.
    EXPECT_EQ(bench.Text("FontDescriptor/Flags"), "97");
    EXPECT_EQ(std::vector({font.GetFlags(3), font.GetFlags(5), font.GetFlags(9)}), std::vector({0, 1, 0}));
}

TEST(FontRecords, ReportTheMetricsAndNamesTheyWereMadeWith) {
    FontBench standard;
    standard.Font.NewStandardFont("Helvetica", 5);
    EXPECT_EQ(standard.Font.Height(), 1000);
    EXPECT_EQ(standard.Font.InitChar(), 24);
    EXPECT_FALSE(standard.Font.IsSubsetted());
    EXPECT_FALSE(standard.Font.HasKernData());
    EXPECT_FALSE(standard.Font.UnicodeCharacterExists(U'A'));
    standard.Font.SetKernAmount('A', 'V', -80);
    EXPECT_TRUE(standard.Font.HasKernData());

    FontBench installed;
    EXPECT_FALSE(installed.Font.Compress());
    installed.Font.SetCompress(true);
    EXPECT_TRUE(installed.Font.Compress());
    ASSERT_TRUE(installed.Font.NewTrueTypeFont("Times New Roman [BoldItalic]", true, true));
    // The cell of the face, scaled to 1000 units: usWinAscent 1825 and usWinDescent 443 of 2048.
    EXPECT_EQ(installed.Font.AscentTM(), 891);
    // 443 * 1000 / 2048 is 216.3, rounded to 216 and negative because it lies below the baseline;
    // Height adds both parts as positive numbers.
    EXPECT_EQ(installed.Font.DescentTM(), -216);
    EXPECT_EQ(installed.Font.Height(), 891 + 216);
    EXPECT_TRUE(installed.Font.HasKernData());
    EXPECT_EQ(installed.Font.InitChar(), 32);

    // A subset is known by six letters before the plus sign, so ABCDE+ with its five does not
    // count. The system info joins Registry, Ordering and Supplement with hyphens. The family
    // comes from the font descriptor, so the last case, which has none, gives an empty one.
    const std::tuple<std::string_view, std::string_view, bool, std::string_view> loaded[] = {
        {"<</Subtype/Type0/BaseFont/ABCDEF+Mincho/CIDSystemInfo<</Registry(Adobe)/Ordering(Japan1)/Supplement 4>>"
         "/DescendantFonts[<</Subtype/CIDFontType2/BaseFont/ABCDEF+Mincho/FontDescriptor<</FontFamily(Mincho)>>>>]>>",
         "Adobe-Japan1-4", true, "Mincho"},
        {"<</Subtype/TrueType/BaseFont/ABCDE+Arial/FontDescriptor<</FontFamily(Arial)>>>>", "", false, "Arial"},
        {"<</Subtype/TrueType/BaseFont/ABCDEF+Arial>>", "", true, ""}};
    for (const auto& [dictionary, info, subsetted, family] : loaded) {
        FontBench bench;
        bench.Load(dictionary);
        EXPECT_EQ(bench.Font.CIDSystemInfo(), info) << dictionary;
        EXPECT_EQ(bench.Font.IsSubsetted(), subsetted) << dictionary;
        EXPECT_EQ(bench.Font.FontFamily(), family) << dictionary;
        bench.Font.SetCIDSystemInfo("Adobe-Identity-0");
        EXPECT_EQ(bench.Font.CIDSystemInfo(), "Adobe-Identity-0");
    }
}

TEST(TrueTypeFont, WithoutANameTakesThatOfItsFace) {
    FontBench bench;
    ASSERT_TRUE(bench.Font.NewTrueTypeFont("", true, false));
    EXPECT_EQ(bench.Text("FontDescriptor/FontName"), "/LiberationSans");
    // The face's cell reaches higher than its typographic ascent, but its capitals do not.
    EXPECT_EQ(bench.Text("FontDescriptor/Ascent"), "728");
    EXPECT_EQ(bench.Text("FontDescriptor/CapHeight"), "688");
    EXPECT_EQ(bench.Font.GetGIDToCID(testing::ReferenceFont(bench.Text("FontDescriptor/FontFile2")).GlyphOf('A')), 'A');
}

TEST(TrueTypeFont, WritesTheTextOfItsCodePage) {
    const std::pair<const char*, std::u16string> cases[] = {
        {"{1250}", u"Łódźˇ¦·"}, {"{1251}", u"Жёлтый"}, {"{1253}", u"λόγος"}, {"{437}", u"a╬é"}, {"{1257}", u"ģėļ"}};
    for (const auto& [codePage, text] : cases) {
        FontBench bench;
        ASSERT_TRUE(bench.Font.NewTrueTypeFont(std::string("Arial ") + codePage, true, false));
        EXPECT_EQ(bench.ReadBack(text), Utf16ToUtf8(text));
        EXPECT_GT(bench.Font.CharWidth(text[1]), 0);
    }
    FontBench bench;
    ASSERT_TRUE(bench.Font.NewTrueTypeFont("Arial{932}", false, false));
    EXPECT_EQ(bench.Font.FixWideText(u"a\u00A0"), u"\u00A0");
}

TEST(CodePageDifferences, NameEachListedCharacter) {
    // Joins code and name wherever a name is present, in rising order of the codes, so that
    // ends_with looks at the highest ones.
    const auto listed = [](int codePage) {
        const TPDFCharsetNames names = *CodePageDifferences(codePage);
        std::string text;
        for (int code = 0; code < 256; ++code) text += names[code].empty() ? "" : std::to_string(code) + names[code];
        return text;
    };
    EXPECT_EQ(listed(1252), "128Euro142Zcaron149bullet153trademark158zcaron160space");
    EXPECT_EQ(listed(1258),
              "128Euro149bullet153trademark160space195Abreve204gravecomb208Dcroat210hookabovecomb213Ohorn221Uhorn"
              "222tildecomb227abreve236acutecomb240dcroat242dotbelowcomb245ohorn253uhorn254dong");
    EXPECT_TRUE(listed(437).ends_with("254blacksquare255nbspace"));
    EXPECT_TRUE(Contains(listed(1256), "229afii57470"));
    EXPECT_TRUE(Contains(listed(874), "218phinthuthai223bahtthai"));
}

/// Metrics for the codes 65 and 66.
std::string PFMFile(int capHeight) {
    // The parts of the file are found by offsets stored in it. The block at 147 takes 14 bytes and
    // five values of two bytes, so the widths start at 147 + 14 + 10 = 171 and the face name,
    // after two widths, at 175. A change of any part moves those behind it.
    std::string file(147, '\0');
    file += std::string(14, '\0');
    for (const int value : {capHeight, 500, 700, 200, -125, /* the widths */ 667, 650}) AppendU16LE(file, value);
    file += std::string("Face\0", 5);
    // This writes a single byte, so each value, including the total size of 180, has to stay below
    // 256.
    const auto put = [&](size_t position, size_t value) { file[position] = static_cast<char>(value); };
    put(1, 1), put(2, file.size()), put(66, 129), put(90, 0x10), put(95, 65), put(96, 66);
    put(105, 175), put(119, 147), put(123, 171);
    return file;
}

std::string Segment(int type, std::string_view data) {
    // The header is the byte 0x80, the type and the length of the data in four bytes, lowest
    // first.
    std::string segment = {'\x80', static_cast<char>(type)};
    AppendU32LE(segment, data.size());
    return segment.append(data);
}

TEST(Type1Font, JoinsItsSegmentsAndReadsItsMetrics) {
    const std::string clear = "%!\n9 dict begin /FontName /Tiny def /FontBBox{-1 -2 3 4} def currentfile eexec\n";
    // With a cap height of 710 the descent of 200 is read as -200 and the slant of -125 tenths of
    // a degree as -12. With 2500 both come out as 0, while the widths, flags and box stay as they
    // are.
    for (const int capHeight : {710, 2500}) {
        FontBench bench;
        bench.Folder.Write("a.pfb",
                           Segment(1, clear) + Segment(2, "abc") + Segment(2, "de") + Segment(1, "0") + "\x80\3");
        // This file is one byte longer than the size it states, and the next has no program of the
        // same name beside it. Both must fail without adding an object.
        const std::string damaged = bench.Folder.Write("a.bad", PFMFile(capHeight) + "x");
        EXPECT_FALSE(bench.Font.NewType1Font(Utf8ToUtf16(damaged)));
        EXPECT_FALSE(bench.Font.NewType1Font(Utf8ToUtf16(bench.Folder.Write("alone.pfm", PFMFile(capHeight)))));
        EXPECT_TRUE(bench.Objects.empty());

        ASSERT_TRUE(bench.Font.NewType1Font(Utf8ToUtf16(bench.Folder.Write("a.pfm", PFMFile(capHeight)))));
        // The two binary segments are joined, so Length2 is 3 + 2 = 5, and neither the headers nor
        // the end mark get into the program.
        EXPECT_EQ(bench.Text("FontDescriptor/FontFile"), clear + "abcde0");
        EXPECT_EQ(bench.Text("FontDescriptor/FontFile/Length2"), "5");
        EXPECT_EQ(bench.Text("FontDescriptor/FontBBox"), "[-1 -2 3 4]");
        EXPECT_EQ(bench.Text("FontDescriptor/Flags"), "34");
        EXPECT_EQ(bench.Text("FontDescriptor/ItalicAngle"), capHeight == 710 ? "-12" : "0");
        EXPECT_EQ(bench.Font.Descent(), capHeight == 710 ? -200 : 0);
        EXPECT_EQ(bench.Font.FontName(), "Tiny");
        EXPECT_EQ(bench.Font.CharWidth('B'), 650);
    }
}

TEST(PackagedFont, NeedsTheWholePack) {
    // The pack opens with a name and a program, each behind a length of four bytes. The numbers
    // after them begin with the bounding box and end with the first code, the last code, the count
    // of widths and the widths.
    std::string pack("\1\0\0\0N\3\0\0\0ttf", 12);
    for (const int value : {-1, -2, 3, 4, 0, 700, 800, -200, 900, 500, 65, 66, 2, 600, 610}) AppendU32LE(pack, value);
    FontBench bench;
    // The pack has 12 + 15 * 4 = 72 bytes, so the sizes tried run from 0 to 70 and each of them
    // cuts it short.
    for (size_t size = 0; size < pack.size(); size += 5) {
        EXPECT_FALSE(bench.Font.NewPackagedFont(Utf8ToUtf16(bench.Folder.Write("pack", pack.substr(0, size)))));
    }
    EXPECT_TRUE(bench.Objects.empty());
    ASSERT_TRUE(bench.Font.NewPackagedFont(Utf8ToUtf16(bench.Folder.Write("pack", pack))));
    // The pack stores left, bottom, right and top, whereas TRect takes left, top, right and
    // bottom.
    EXPECT_EQ(bench.Font.Bound(), (TRect{-1, 4, 3, -2}));
    EXPECT_EQ(bench.Font.CharWidth('B'), 610);
    EXPECT_EQ(bench.Text("FontDescriptor/FontFile2"), "ttf");
}

TEST(Type3Font, GivesEachCharacterOneCode) {
    FontBench bench;
    ASSERT_TRUE(bench.Font.NewSubsettedFont("Arial", 0, u"ABAЖЯ", true));
    // The repeated A gets one code. A and B keep their own, while the other letters are numbered
    // down from 255 in the order of the text: Ж is 255 and Я is 254.
    EXPECT_EQ(bench.Text("Encoding/Differences"), "[65 /Quor_PDF0041 /Quor_PDF0042 254 /Quor_PDF042F /Quor_PDF0416]");
    EXPECT_EQ(bench.Font.GetSubsetString(u"BxЯ"), "B\xFE");
    EXPECT_EQ(bench.Font.CharWidth('B'), 667);
    EXPECT_TRUE(bench.Text("CharProcs/Quor_PDF0041").starts_with("667 0 2 0 665 688 d1\n"));
    // The reader first remarks that glyph names with an underscore are no ligatures it knows.
    EXPECT_TRUE(bench.ReadBack(u"ЖABЯ").ends_with("ЖABЯ"));
    EXPECT_GT(bench.Ink(u"ЖABЯ")[2], 100);
}

TEST(LoadedFont, IsKnownByItsDictionary) {
    // In the Type 3 case the codes start at -1, so x, y and Euro are -1, 0 and 1, and Euro has the
    // third width, 6. A last code of 2000000000 reaches far beyond the widths given and must still
    // load. In the first W array the later range wins for CID 2, giving 7 instead of 6.
    const struct {
        const char* Dictionary;
        TPDFFontType Type;
        char16_t Character;
        int Width;
    } cases[] = {
        {"<</Subtype/Type1/BaseFont/Arial,Bold>>", ftStandard, 'A', 722},
        {"<</Subtype/Type1/BaseFont/Helvetica/FirstChar 65/LastChar 66/Widths[1 2]>>", ftStandard, 'B', 2},
        {"<</Subtype/TrueType/Encoding/MacRomanEncoding/FirstChar 138/LastChar 138/Widths[3]>>", ftTrueTypeRef, u'ä',
         3},
        {"<</Subtype/Type3/Encoding<</Differences[-1/x/y/Euro 999/z]>>/FirstChar -1/LastChar 2000000000"
         "/Widths[4 5 6]>>",
         ftType3, u'€', 6},
        {"<</Subtype/Type0/DescendantFonts[<</Subtype/CIDFontType2/W[1[5 6]2 2000000000 7]>>]>>", ftTrueTypeCID, 2, 7},
        {"<</Subtype/Type0/DescendantFonts[<</Subtype/CIDFontType2/W[1[5 6]]>>]>>", ftTrueTypeCID, 3, 500},
        {"<</Subtype/CIDFontType2/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/W[4[8]]>>",
         ftTrueTypeCID, '!', 8},
        {"<</Subtype/CIDFontType0/BaseFont/HeiseiKakuGo-W5>>", ftCJK, '#', 556},
        {"42", ftUnknown, 'A', 0},
    };
    for (const auto& each : cases) {
        FontBench bench;
        bench.Load(each.Dictionary);
        EXPECT_EQ(bench.Font.FontType(), each.Type) << each.Dictionary;
        EXPECT_EQ(bench.Font.CharWidth(each.Character), each.Width) << each.Dictionary;
    }
    FontBench bench;
    bench.Load("<</Subtype/TrueType/BaseFont/ArialMT/FontDescriptor<</Descent -9/FontFile2 9 0 R>>>>");
    // The descriptor gives a descent but no ascent, so 718 comes from the metrics of Helvetica,
    // for which ArialMT stands.
    EXPECT_EQ(std::pair(bench.Font.Ascent(), bench.Font.Descent()), std::pair(718, -9));
    // The FontFile2 entry is enough to count as embedded; this test never creates the object 9
    // that it refers to.
    EXPECT_TRUE(bench.Font.IsEmbedded());
}

}  // namespace
}  // namespace quorio::pdf
