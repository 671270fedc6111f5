/*
 * CMaps are parsed, looked up, chained, saved and written here, and the results compared code by
 * code. Two readers run over the same text: a strict one, whose values may be glyph numbers or
 * text, and a forgiving one that gives text only. CMapList hands out ids for predefined and
 * embedded CMaps, splits shown bytes into codes and looks those up, going on to the CMap named by
 * usecmap when a code is not found. The ToUnicode tests close the circle by feeding the written
 * text to the readers.
 */
#include "pdf/fonts/cmaps/cmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "base/errors.h"
#include "base/stream.h"
#include "base/text.h"
#include "pdf/fonts/cmaps/cmap_list.h"
#include "pdf/fonts/cmaps/predefined_cmaps.h"
#include "pdf/fonts/cmaps/to_unicode.h"
#include "pdf/fonts/writing/font_dictionaries.h"

namespace quorio::pdf {
namespace {

// Declares two-byte codes only. Several bodies below map one-byte codes all the same, and the
// lookups still expect them to be found.
std::string CMapOf(const std::string& body) {
    return "begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange " + body + " endcmap\n";
}

// The count may be negative when there is no value. Without the max the end of the range would lie
// before its beginning.
std::u16string ValueOf(const TVavezuPDFLibraryCMap& cmap, uint32_t code) {
    CMapValue value;
    const int count = cmap.GetValue(code, value);
    return {value.begin(), value.begin() + std::max(count, 0)};
}

TEST(CodeRangeMap, AgreesWithASearchInOrder) {
    std::mt19937 random(1);
    // The 64 codes end at the largest uint32_t, where a search that steps to last + 1 would wrap
    // round to 0.
    constexpr uint32_t kBase = UINT32_MAX - 63;
    for (int round = 0; round < 200; ++round) {
        CodeRangeMap map;
        std::array<std::optional<int>, 64> expected;
        for (int i = 0; i < 12; ++i) {
            const uint32_t first = random() % 64;
            // When the random part is 0, last is first - 1, a backward range that must match
            // nothing. With first 0 as well, the subtraction wraps and the minimum makes it 63, a
            // range over all 64 codes.
            const uint32_t last = std::min<uint32_t>(first + random() % 16 - 1, 63);
            map.Add(kBase + first, kBase + last, i);
            // The range added first keeps a code, since value_or leaves a value already there
            // alone.
            for (uint32_t code = first; code <= last; ++code) expected[code] = expected[code].value_or(i);
        }
        for (uint32_t code = 0; code < 64; ++code) ASSERT_EQ(map.Find(kBase + code), expected[code]);
    }
}

TEST(CMap, IsReadStrictlyForGlyphsAndForgivinglyForText) {
    // Ranges count up in the last unit of their text: 0x11 is one past <0010>, so <00410042>
    // becomes "AC". An array covers no more codes than it has elements, so the one running to
    // <FFFFFFFF> does not hide the range after it, where 4 gives "b". The strict reader gives
    // nothing for a missing count, a one-byte text or range ends of unequal length, while the
    // forgiving one reads all three.
    const struct {
        std::string Body;
        int Code;
        // Braced numbers are strings of one unit: {0} is a single zero character, not an empty
        // string, and {634} is a glyph number, 633 + 1 for the second code of its range. The
        // forgiving reader gives no text for such a number unless the CMap is of type 2.
        std::u16string Strict, Forgiving;
    } cases[] = {
        {"2 beginbfchar <01> <0041> % note\n<02><0042> endbfchar", 2, u"B", u"B"},
        {"1 beginbfrange<0010><0012><00410042>endbfrange", 0x11, u"AC", u"AC"},
        {"1 beginbfrange <0000> <FFFF> <0000> endbfrange", 'x', u"x", u"x"},
        {"2 beginbfchar <01> <0000> <01> <0041> endbfchar", 1, u"A", {0}},
        {"2 beginbfrange <00> <02> [<0041> <0042> <0043>] <03> <04> <0061> endbfrange", 1, u"B", u"B"},
        {"2 beginbfrange <00> <FFFFFFFF> [<0041>] <03> <04> <0061> endbfrange", 4, u"b", u"b"},
        {"1 beginbfrange <00> <FFFFFFFF> [<0041> <0042>", 2, u"", u""},
        {"beginbfchar <01> <0041> endbfchar", 1, u"", u"A"},
        {"1 beginbfchar <01> <41> endbfchar", 1, u"", u"A"},
        {"1 beginbfrange <00> <00FF> <0041> endbfrange", 1, u"", u"B"},
        {"/CMapType 1 def 1 begincidrange <8140> <817E> 633 endcidrange", 0x8141, {634}, u""},
        {"/CMapType 2 def 1 begincidrange <20> <7E> <0020> endcidrange", 'A', u"", u"A"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ValueOf(ParseCMapString(CMapOf(test.Body)), test.Code), test.Strict) << test.Body;
        EXPECT_EQ(TPDFCMap::ReadToUnicodeRanges(CMapOf(test.Body)).TextOf(test.Code), test.Forgiving) << test.Body;
    }
}

TEST(CMap, SortsRangesByTheirFirstCode) {
    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
    // Covers no range, a single one, reversed order and wide code gaps. Start and end must move
    // together, so both are compared.
    const std::pair<Ranges, Ranges> cases[] = {{{}, {}},
                                               {{{5, 9}}, {{5, 9}}},
                                               {{{9, 9}, {1, 4}, {5, 8}}, {{1, 4}, {5, 8}, {9, 9}}},
                                               {{{0xFFFF, 0xFFFF}, {0, 0xFF}, {0x8140, 0x817E}, {0x100, 0x8000}},
                                                {{0, 0xFF}, {0x100, 0x8000}, {0x8140, 0x817E}, {0xFFFF, 0xFFFF}}},
                                               {{{3, 7}, {2, 2}, {1, 1}}, {{1, 1}, {2, 2}, {3, 7}}}};
    for (const auto& [given, sorted] : cases) {
        std::vector<TVavezuPDFLibraryCMapRange> ranges;
        for (const auto& [start, end] : given) ranges.push_back({start, end});
        TVavezuPDFLibraryCMap::Sort(ranges);
        Ranges result;
        for (const auto& range : ranges) result.emplace_back(range.StartCode, range.EndCode);
        EXPECT_EQ(result, sorted);
    }
}

TEST(CMap, KeepsWhatPrecedesACut) {
    const std::string text =
        CMapOf("<< /A (b) >> 2 beginbfrange <01> <02> [<0041> <0042>] <03> <04> <0043> endbfrange");
    // Goes through all proper beginnings of the text, the empty one included. Code 2 has its text
    // as soon as the closing > of <0042> is there, even with the array and the block still open. A
    // hex string cut in the middle counts for nothing.
    for (size_t size = 0; size < text.size(); ++size) {
        const std::string cut = text.substr(0, size);
        EXPECT_EQ(ValueOf(ParseCMapString(cut), 2), Contains(cut, "<0042>") ? u"B" : u"") << cut;
    }
}

TEST(CMap, EncodesThroughSectionsThatSurviveAStream) {
    TVavezuPDFLibraryCMap written;
    // The number is the section a mapping belongs to. Of the two mappings for the space in section
    // 2, the first is the one found later.
    written.AddMapping(2, 0x20AC, "\x80");
    written.AddMapping(2, ' ', "_");
    written.AddMapping(2, ' ', "-");
    written.AddMapping(1, 'f', "\x30\x42");
    MemoryStream stream;
    written.SaveToStream(stream);

    TVavezuPDFLibraryCMap cmap;
    // Saving leaves the stream at its end, so it has to be wound back before reading.
    stream.Seek(0);
    cmap.LoadFromStream(stream);
    EXPECT_EQ(cmap.GetMappingToByteArray(2, 0x20AC), "\x80");
    // A character without a mapping takes that of the space in its section. Section 1 has none, so
    // the same character gives nullopt there.
    EXPECT_EQ(cmap.GetMappingToByteArray(2, 'x'), "_");
    EXPECT_EQ(cmap.GetMappingToByteArray(1, 'x'), std::nullopt);
    // Section 0 holds nothing itself, yet finds the mapping of section 1. The bytes 30 42 are read
    // with the high one first.
    EXPECT_EQ(cmap.GetMappingToWord(0, 'f'), 0x3042);
    EXPECT_EQ(cmap.GetMappingToWideString(1, 'f'), u"あ");
    // From here on the character value itself is the code, as two bytes, and the mapping to 0x80
    // no longer counts.
    cmap.SetIdentityMapping();
    EXPECT_EQ(cmap.GetMappingToByteArray(2, 0x20AC), "\x20\xAC");

    // One byte short must throw instead of loading part of the mappings silently.
    ViewStream cut(std::string_view(stream.Data()).substr(0, stream.Data().size() - 1));
    EXPECT_THROW(cmap.LoadFromStream(cut), EReadError);
}

TEST(PredefinedCMaps, LeadFromCodesToCharacters) {
    // The code page chooses the table that leads from glyph numbers to characters. Vertical CMaps
    // must give the same characters as horizontal ones. The odd last byte after Identity-V makes
    // no code, as it would otherwise add a character or a question mark.
    const std::tuple<std::string, int, std::string, std::u16string> cases[] = {
        {"90ms-RKSJ-H", 932, "A\x82\xA0", u"Aあ"}, {"90ms-RKSJ-V", 932, "A\x82\xA0", u"Aあ"},
        {"GBK-EUC-H", 936, "\xBA\xBA", u"汉"},     {"KSCms-UHC-H", 949, "\xB0\xA1", u"가"},
        {"ETenms-B5-V", 950, "\xA4\xA4", u"中"},   {"Identity-V", 932, "\x03\x4B\x01", u"あ"}};
    CMapList list;
    for (const auto& [name, codePage, shown, expected] : cases) {
        const int id = list.GetCMAP(name);
        std::u16string text;
        for (const ShownCode code : list.ResourceCMapCodeSplit(id, shown)) {
            const int cid = list.ResourceCMapGetValue(id, code);
            text += cid < 0 ? u'?' : GetCIDToUnicodeTable(codePage)[cid];
        }
        EXPECT_EQ(text, expected) << name;
    }
    // Names are matched with their case.
    EXPECT_EQ(list.GetCMAP("identity-h"), kNoCMap);
    const auto cids = GetPredefinedCMap("UniJIS-UTF16-H")->GetCIDList();
    // The binary search needs the list sorted by character. U+20B9F lies beyond 16 bits, so its
    // code in this CMap is a surrogate pair.
    EXPECT_TRUE(std::binary_search(cids.begin(), cids.end(), std::pair(U'\U00020B9F', 13803)));
}

TEST(CMapList, KeepsEmbeddedCMapsOfOneNameApart) {
    CMapList list;
    const std::string text = CMapOf("/Identity-H usecmap 1 begincidchar <0001> 7 endcidchar");
    const int first = list.ResourcesAddCMapFromString("Own", text);
    // The second CMap has the name it refers to, and /Own must mean the one already in the list,
    // not itself. Code 2 shows the whole path: not in the second, not in the first, then 2 from
    // Identity-H.
    const int second =
        list.ResourcesAddCMapFromString("Own", CMapOf("/Own usecmap 1 begincidchar <0001> 8 endcidchar"));
    EXPECT_EQ(list.ResourceCMapGetValue(first, {1}), 7);
    EXPECT_EQ(list.ResourceCMapGetValue(second, {1}), 8);
    EXPECT_EQ(list.ResourceCMapGetValue(second, {2}), 2);
    // The same name with the same text gives the id already handed out, while the same name with
    // other text gets a new one.
    EXPECT_EQ(list.ResourcesAddCMapFromString("Own", text), first);

    MemoryStream file(CMapOf("1 begincidchar <0001> 9 endcidchar"));
    const int third = list.ResourcesAddCMapFromStream("Own", file);
    EXPECT_EQ(list.ResourceCMapGetValue(third, {1}), 9);
}

// Every font of a file may bring a CMap that adds to the one before; a code is looked for through a few of them only.
TEST(CMapList, CutsALongChainOfCMapsThatAddToOneAnother) {
    CMapList list;
    // Only the first CMap knows code 1, so finding it from ids[n] takes n steps. Ten steps still
    // succeed and 99 do not, while code 2 is found in the CMap asked, without any step.
    std::vector<int> ids{list.ResourcesAddCMapFromString("C0", CMapOf("1 begincidchar <0001> 7 endcidchar"))};
    for (int i = 1; i < 100; ++i) {
        const std::string body =
            "/C" + std::to_string(i - 1) + " usecmap 1 begincidchar <0002> " + std::to_string(i) + " endcidchar";
        ids.push_back(list.ResourcesAddCMapFromString("C" + std::to_string(i), CMapOf(body)));
    }
    EXPECT_EQ(list.ResourceCMapGetValue(ids[10], {1}), 7);
    EXPECT_EQ(list.ResourceCMapGetValue(ids[99], {1}), -1);
    EXPECT_EQ(list.ResourceCMapGetValue(ids[99], {2}), 99);

    // A CMap that names itself, or one that is yet to come, adds to nothing.
    const int circle = list.ResourcesAddCMapFromString("A", CMapOf("/B usecmap 1 begincidchar <0003> 5 endcidchar"));
    list.ResourcesAddCMapFromString("B", CMapOf("/A usecmap 1 begincidchar <0004> 6 endcidchar"));
    EXPECT_EQ(list.ResourceCMapGetValue(circle, {4}), -1);
    EXPECT_EQ(list.ResourceCMapGetValue(circle, {3}), 5);
}

TEST(ToUnicode, IsWrittenInBlocks) {
    // Blocks hold 100 entries at most, so 250 glyphs make two full ones and a last of 50 that
    // starts at 200, <00C8>. The character beyond 16 bits is written as the surrogate pair D83D
    // DE00.
    std::vector<uint16_t> glyphs(250);
    std::iota(glyphs.begin(), glyphs.end(), 0);
    std::u32string characters(glyphs.size(), U'x');
    characters[5] = U'\U0001F600';
    const std::string text = BuildToUnicodeCMap(glyphs, characters);
    EXPECT_TRUE(Contains(text, "\r\n<0005> <D83DDE00>\r\n"));
    EXPECT_TRUE(Contains(text, "endbfchar\r\n50 beginbfchar\r\n<00C8>"));
    EXPECT_EQ(ValueOf(ParseCMapString(text), 249), u"x");

    // 254 and 255 merge because both code and text go up by one. 256 continues the text but starts
    // a range of its own, since the high byte of the code changes there. 257 stays apart because x
    // does not follow c.
    const TPDFCMapEntry entries[] = {{254, 254, u"a"}, {255, 255, u"b"}, {256, 256, u"c"}, {257, 257, u"x"}};
    EXPECT_EQ(FormatToUnicodeBlocks(MergeToUnicodeRanges(entries), {.AsRanges = true}),
              "3 beginbfrange\n<00FE> <00FF> <0061>\n<0100> <0100> <0063>\n<0101> <0101> <0078>\nendbfrange\n");
}

// A code-page font's names all go in one block, however many they are, and an empty line ends its entries.
TEST(ToUnicode, CodePageFontsWriteEveryNameInOneBlock) {
    const TPDFCMapEntry two[] = {CodeText(0x41, u'A'), CodeText(0xE9, u'\u00E9')};
    EXPECT_EQ(ToUnicodeText(ToUnicodeKind::CodePage, two),
              "/CIDInit /ProcSet findresource begin\r\n12 dict begin\r\nbegincmap\r\n/CIDSystemInfo\r\n"
              "<< /Registry (Adobe)\r\n/Ordering ()\r\n/Supplement 0\r\n>> def\r\n/CMapName /Adobe--000 def\r\n"
              "/CMapType 2 def\r\n1 begincodespacerange\r\n<00> <FF>\r\nendcodespacerange\r\n"
              "2 beginbfchar\r\n<41> <0041>\r\n<E9> <00E9>\r\n\r\nendbfchar\r\n"
              "endcmap\r\nCMapName currentdict /CMap defineresource pop\r\nend\r\nend\r\n");
    std::vector<TPDFCMapEntry> all;
    // All 256 one-byte codes, well past the 100 at which the glyph CMap above starts a new block.
    // Both readers must take the large count and the empty line before endbfchar.
    for (int code = 0; code < 256; ++code) all.push_back(CodeText(code, static_cast<char16_t>(0x400 + code)));
    const std::string text = ToUnicodeText(ToUnicodeKind::CodePage, all);
    EXPECT_TRUE(Contains(text, "endcodespacerange\r\n256 beginbfchar\r\n<00> <0400>\r\n<01> <0401>\r\n")) << text;
    EXPECT_TRUE(Contains(text, "\r\n<FF> <04FF>\r\n\r\nendbfchar\r\nendcmap\r\n")) << text;
    EXPECT_EQ(ValueOf(ParseCMapString(text), 0xFF), u"\u04FF");
    EXPECT_EQ(TPDFCMap::ReadToUnicodeRanges(text).TextOf(0xFF), u"\u04FF");
}

// Each kind of written font keeps a frame of its own; every one must be read back, by the strict reader and by the
// forgiving one, with its codes' texts, and end its lines one way throughout.
TEST(ToUnicode, EveryWrittenFrameReadsBack) {
    std::vector<TPDFCMapEntry> entries;
    // Texts repeat every 50 codes from A: 98 gives 48 places after A, which is q, and 228 gives 28
    // places, which is ]. The 115 entries are more than one block of 100 holds, so frames that
    // split their entries are read across the split.
    for (int code = 0; code < 230; code += 2)
        entries.push_back(CodeText(code, static_cast<char16_t>(u'A' + code % 50)));
    const std::vector<uint16_t> glyphs{3, 7, 200};
    const std::u32string characters = U"q\U0001F600z";
    const std::pair<std::string, std::vector<std::pair<int, std::u16string>>> cases[] = {
        {ToUnicodeText(ToUnicodeKind::CodePage, entries), {{0, u"A"}, {98, u"q"}, {228, u"]"}}},
        {ToUnicodeText(ToUnicodeKind::WholeFont, entries), {{0, u"A"}, {98, u"q"}, {228, u"]"}}},
        {ToUnicodeText(ToUnicodeKind::Subset, entries), {{0, u"A"}, {98, u"q"}, {228, u"]"}}},
        {ToUnicodeText(ToUnicodeKind::Type3, entries), {{0, u"A"}, {98, u"q"}, {228, u"]"}}},
        {BuildToUnicodeCMap(glyphs, characters), {{3, u"q"}, {7, u"\U0001F600"}, {200, u"z"}}},
    };
    for (const auto& [text, expected] : cases) {
        const TVavezuPDFLibraryCMap strict = ParseCMapString(text);
        const TPDFCMap forgiving = TPDFCMap::ReadToUnicodeRanges(text);
        for (const auto& [code, characterText] : expected) {
            EXPECT_EQ(ValueOf(strict, code), characterText) << code << "\n" << text;
            EXPECT_EQ(forgiving.TextOf(code), characterText) << code << "\n" << text;
        }
        // The first line is left out of the check. In the rest, either the carriage returns are as
        // many as the line feeds or there are none.
        const std::string_view rest = std::string_view(text).substr(text.find('\n') + 1);
        const bool crlf = Contains(rest, "\r\n");
        EXPECT_EQ(std::count(rest.begin(), rest.end(), '\r'), crlf ? std::count(rest.begin(), rest.end(), '\n') : 0)
            << text;
    }
}

TEST(CMapList, TellsCodesOfOneValueApartByTheirLength) {
    CMapList list;
    // No code space is declared, so the lengths of the mapped codes have to guide the split.
    // <0020> and <20> are both 32 as numbers, and only their length tells 0x20 from 500.
    const int id = list.ResourcesAddCMapFromString(
        "Mixed", "begincmap 1 begincidrange <0000> <00FF> 0 endcidrange 1 begincidchar <20> 500 endcidchar endcmap");
    std::vector<int> cids;
    // The length is given because the bytes contain zeros, at which a plain string would end. They
    // split into 00 20, then 20, then 00 41.
    for (const ShownCode code : list.ResourceCMapCodeSplit(id, std::string_view("\0\x20\x20\0\x41", 5))) {
        cids.push_back(list.ResourceCMapGetValue(id, code));
    }
    EXPECT_EQ(cids, (std::vector{0x20, 500, 0x41}));
}

}  // namespace
}  // namespace quorio::pdf
