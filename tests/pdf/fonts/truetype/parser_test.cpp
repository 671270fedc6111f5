/*
 * Feeds the parser installed fonts and handmade tables, and compares what it reads with FreeType
 * or with values worked out by hand. A handmade case puts a single table into a tiny font, so that
 * a result can be traced to that table. Damaged input has to end in defaults or in fewer entries:
 * counts and lengths that reach past the data, glyph numbers that the font lacks, segments that
 * overlap.
 */
#include "pdf/fonts/truetype/parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pdf/fonts/truetype/tiny_font.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;
using Entries = std::vector<CodeAndGlyph>;

// The font has 40 empty glyphs, so 39 is the last glyph number that a table may use; the character
// map tests lean on this limit.
TPDFTrueTypeParser WithTable(const std::string& tag, const std::string& data) {
    return Parsed(TinyFont(std::vector<std::string>(40), {{tag, data}}));
}

Entries EntriesOf(const std::string& subtable) {
    return WithTable("cmap", Cmap(kUnicodeBmpCmap, subtable)).GetUnicodeChars().UnicodeToGlyph;
}

TEST(TrueTypeParser, CharactersAndNamesAgreeWithFreeType) {
    for (const char* file : {"DejaVuSans.ttf", "LiberationSerif-Italic.ttf", "DroidSansFallbackFull.ttf"}) {
        const TPDFTrueTypeParser font = Parsed(InstalledFontFile(file));
        const ReferenceFont reference{std::string(font.Data())};
        ASSERT_EQ(font.GlyphCount(), reference.GlyphCount());
        const TPDFTTEncodingRecord* narrow = font.Findcmap(kUnicodeBmpCmap);
        const TPDFTTEncodingRecord* widest = font.FindWidestUnicodecmap();
        for (char32_t code = 0; code < 0x20000; ++code) {
            // FreeType gives 0 for a character without a glyph, where our map gives nothing.
            ASSERT_EQ(widest->Find(code).value_or(0), reference.GlyphOf(code)) << file << " " << uint32_t{code};
            // The 16-bit map is compared only below 0xFFFF, the code that closes the segment list
            // of such a map.
            if (code >= 0xFFFF) continue;
            ASSERT_EQ(narrow->Find(code).value_or(0), reference.GlyphOf(code));
        }
        for (int glyph = 0; glyph < font.GlyphCount() && font.PostCount() > 0; ++glyph) {
            const std::string name = reference.GlyphName(glyph);
            // Names are compared, not glyph numbers: two glyphs may bear the same name, and the
            // lookup may then give the other one.
            ASSERT_EQ(reference.GlyphName(font.HasPostName(name).value()), name) << file;
        }
    }
}

TEST(TrueTypeParser, GivesTheMetricsAndNamesOfAFont) {
    const TPDFTrueTypeParser font = Parsed(InstalledFontFile("LiberationMono-Italic.ttf"));
    const TPDFTTMetrics metrics = font.GetMetrics();
    EXPECT_EQ(metrics.Ascent, 832);
    EXPECT_EQ(metrics.Descent, -300);
    EXPECT_EQ(metrics.CapHeight, 658);
    EXPECT_EQ(metrics.AveWidth, 600);
    EXPECT_EQ(metrics.ItalicAngle, -12);
    EXPECT_TRUE(metrics.IsFixedPitch && metrics.IsItalic);
    EXPECT_EQ(font.ReadNameTable().FontName, u"Liberation Mono Italic");
    EXPECT_EQ(font.ReadNameTable().PostscriptFontName, u"LiberationMono-Italic");
    EXPECT_EQ(font.GetCFFDataPosition(), 0U);
    EXPECT_TRUE(Parsed(InstalledFontFile("NimbusRoman-Regular.otf")).GetCFFData().starts_with(Words({0x0100})));
}

TEST(TrueTypeParser, AbsentTablesGiveDefaults) {
    for (const std::string& head : {std::string(), BuildHeadTable({.unitsPerEm = 0})}) {
        const TPDFTrueTypeParser font = WithTable("head", head);
        // Both heads lead to an em of 2048. The widths are divided as whole numbers, so 500 units
        // give 244 and 600 give 292.
        EXPECT_EQ(font.GetWidth(0), 500 * 1000 / 2048);
        EXPECT_EQ(font.GetWidth(30), 600 * 1000 / 2048);
        EXPECT_EQ(font.GetWidth(-1), 750);
        EXPECT_EQ(font.GetMetrics().CapHeight, 700);
    }
    // Only the four bytes of the signature are exchanged: "wOFF" makes the parser read no
    // directory, while "true" is taken as a TrueType font.
    EXPECT_TRUE(Parsed("wOFF" + TinyFont({""}).substr(4)).TableDirectory().empty());
    EXPECT_EQ(Parsed("true" + TinyFont({""}).substr(4)).GlyphCount(), 1);
}

// No font is designed on a grid of a few units to the em: a head table that says so, or says 0, is damaged. A font
// without the table takes the default em, which serves.
TEST(TrueTypeParser, TellsAnEmTooSmallToDrawBy) {
    // The limit lies between 15 and 16. The head cut to 18 bytes ends just before its unitsPerEm
    // field, so it counts as damaged, unlike a head that is absent.
    const std::pair<std::string, bool> cases[] = {
        {BuildHeadTable({.unitsPerEm = 0}), false},
        {BuildHeadTable({.unitsPerEm = 1}), false},
        {BuildHeadTable({.unitsPerEm = 15}), false},
        {BuildHeadTable({.unitsPerEm = 16}), true},
        {BuildHeadTable({.unitsPerEm = 2048}), true},
        {BuildHeadTable({.unitsPerEm = 1000}).substr(0, 18), false},
        {std::string(), true},
    };
    for (const auto& [head, isUsable] : cases) {
        const TPDFTrueTypeParser font = WithTable("head", head);
        EXPECT_EQ(font.GetHeadTable().HasUsableEm, isUsable) << head.size() << " " << font.GetHeadTable().unitsPerEm;
        // Holds for an unusable em too, so that dividing by it is possible in every case.
        EXPECT_GT(font.GetHeadTable().unitsPerEm, 0);
    }
}

TEST(TrueTypeParser, PicksAFontOfACollection) {
    constexpr int kHeaderSize = 20;
    std::string first = TinyFont({""});
    std::string second = TinyFont({"", ""});
    const int secondOffset = kHeaderSize + static_cast<int>(first.size());
    // Table offsets in a collection count from the start of the file, so each directory is
    // adjusted to the place where its font lands. The header is 20 bytes: the signature and eight
    // words.
    ShiftTableOffsets(first, -kHeaderSize);
    ShiftTableOffsets(second, -secondOffset);
    const std::string file = "ttcf" + Words({1, 0, 0, 2, 0, kHeaderSize, 0, secondOffset}) + first + second;

    EXPECT_EQ(Parsed(file, 1).GlyphCount(), 2);
    // An index past the end falls back to the first font.
    EXPECT_EQ(Parsed(file, 5).GlyphCount(), 1);
    EXPECT_EQ(Parsed(file, 5).FontCollectionCount(), 2);
    // The header claims 0xFFFFFFFF fonts but has no offsets to go with them.
    EXPECT_EQ(Parsed("ttcf" + Words({1, 0, -1, -1}) + first).GlyphCount(), 0);
}

TEST(TrueTypeParser, ReadsTheEdgesOfCharacterMaps) {
    // One segment from 0xFFFD to 0xFFFF with a delta of 4. Glyph numbers wrap at 65536, so 0xFFFD
    // + 4 gives 1 and the next code 2; 0xFFFF itself is not entered.
    EXPECT_EQ(EntriesOf(Words({4, 24, 0, 2, 0, 0, 0, 0xFFFF, 0, 0xFFFD, 4, 0})), (Entries{{0xFFFD, 1}, {0xFFFE, 2}}));
    // A list of glyphs that is cut short; the delta applies to those that are not 0.
    EXPECT_EQ(EntriesOf(Words({4, 99, 0, 2, 0, 0, 0, 67, 0, 65, 1, 2, 7, 0})), (Entries{{65, 8}, {66, 0}, {67, 0}}));
    // Glyph 40 does not exist in this font, so code 66 is dropped.
    EXPECT_EQ(EntriesOf(CodeRun(65, {3, 40, 4})), (Entries{{65, 3}, {67, 4}}));
    // The group count is 0xFFFFFFFF, but the data holds two groups, both without a real end. The
    // first stops at 0x10FFFF, the last Unicode code, and the second after one entry, because it
    // starts at the last glyph, 39. The entries come out sorted by code.
    EXPECT_EQ(EntriesOf(Words({12, 0, 0, 0, 0, 0, -1, -1, 0x10, 0xFFFF, -1, -1, 0, 1, 0, 9, -1, -1, 0, 39})),
              (Entries{{9, 39}, {0x10FFFF, 1}}));

    constexpr int kSegments = 8000;
    // All 8000 segments run from 0 to 0xFFFF. Entering each of them in full would make over 500
    // million entries.
    const std::string overlapping = Words({4, 0, 0, 2 * kSegments, 0, 0, 0}) + std::string(2 * kSegments, '\xFF') +
                                    std::string(2 + 6 * kSegments, '\0');
    EXPECT_LE(ReadCmapSubtable(overlapping, 0, 0xFFFF).Entries.size(), 0x10000U);

    // Codes 65 and 67 share glyph 5; the way back is sorted by glyph and keeps the lower code.
    const UnicodeChars chars = WithTable("cmap", Cmap(kUnicodeBmpCmap, CodeRun(65, {5, 2, 5}))).GetUnicodeChars();
    EXPECT_EQ(chars.GlyphToUnicode, (Entries{{66, 2}, {65, 5}}));
}

// A directory may give the character maps a length that cannot hold their subtables, which say how long they are.
TEST(TrueTypeParser, ReadsCharacterMapsThatTheDirectoryCutsShort) {
    const std::string subtable = Words({6, 14, 0, 0xF041, 2, 5, 6});
    const std::string font = TinyFont(std::vector<std::string>(40), {{"cmap", Cmap(kSymbolCmap, subtable)}});
    const TPDFTTDirectoryEntry cmap = *Parsed(font).FindTable("cmap");
    // The header with its one record takes 12 bytes and the subtable 14, so 26 is the true length.
    // The shorter ones end before, at or inside the subtable.
    for (const uint32_t length : {0U, 4U, 12U, 20U, 26U, 0xFFFFFFFFU}) {
        std::string file = font;
        PatchBE(file, cmap.readPosition + sizeof(cmap.offset), length, sizeof(length));
        const TPDFTrueTypeParser parsed = Parsed(file);
        const TPDFTTEncodingRecord* symbols = parsed.Findcmap(kSymbolCmap);
        ASSERT_TRUE(symbols) << length;
        EXPECT_EQ(symbols->Entries, (Entries{{0xF041, 5}, {0xF042, 6}})) << length;
    }
}

TEST(TrueTypeParser, NamesGlyphsByEveryVersionOfThePostTable) {
    EXPECT_EQ(WithTable("post", PostHeader(1)).HasPostName("A"), 36);
    // Version 2.5 stores a signed distance from the glyph number to the standard name: glyph 1
    // with 35 gives name 36, which is "A".
    EXPECT_EQ(WithTable("post", PostHeader(2.5) + Words({2, 35})).HasPostName("A"), 1);
    EXPECT_EQ(WithTable("post", PostHeader(3)).PostCount(), 0);
    // Numbers from 258 on count into the strings that follow, so 260 is "three" and 258 is "one",
    // while 257 is still a standard name. No string belongs to 900, which leaves three names for
    // four glyphs.
    const auto font = WithTable("post", PostHeader(2) + Words({4, 260, 258, 257, 900}) + "\3one\3two\5three");
    EXPECT_EQ(font.HasPostName("three"), 0);
    EXPECT_EQ(font.HasPostName("one"), 1);
    EXPECT_EQ(font.HasPostName("dcroat"), 2);
    EXPECT_EQ(font.PostCount(), 3);
}

// A symbol is found by its low byte under whichever high byte comes first, as trying every high byte in turn finds it,
// in maps of symbols, of wide codes and of codes repeated by a faulty font.
TEST(TrueTypeParser, FindsACodeByItsLowByteUnderTheFirstHighByteThatHasIt) {
    std::mt19937 random(34);
    const auto randomMap = [&](int count, char32_t lowest, char32_t highest) {
        TPDFTTEncodingRecord map;
        std::uniform_int_distribution<char32_t> codes(lowest, highest);
        // Each entry gets its own glyph number, so a match shows which of several repeated codes
        // was found. The stable sort keeps repeats in the order they were drawn.
        for (int i = 0; i < count; ++i) map.Entries.push_back({codes(random), static_cast<uint16_t>(i + 1)});
        std::stable_sort(map.Entries.begin(), map.Entries.end(),
                         [](const CodeAndGlyph& a, const CodeAndGlyph& b) { return a.code < b.code; });
        return map;
    };
    const TPDFTTEncodingRecord maps[] = {
        {},
        randomMap(224, 0xF020, 0xF0FF),
        randomMap(50, 0, 0x2FF),
        randomMap(3000, 0, 0xFFFF),
        randomMap(400, 0xFF00, 0x10FFFF),
        randomMap(600, 0x4100, 0x41FF),  // many repeated
    };
    for (size_t index = 0; index < std::size(maps); ++index) {
        for (int byte = 0; byte < 256; ++byte) {
            std::optional<int> expected;
            // The plain search that the fast one has to equal: 0x41, 0x141, 0x241 and so on up to
            // 0xFFFF. Wider codes must not be found, even if their low byte fits.
            for (char32_t code = byte; code <= 0xFFFF && !expected; code += 256) expected = maps[index].Find(code);
            ASSERT_EQ(maps[index].FindByLowByte(byte), expected) << "map " << index << ", byte " << byte;
        }
    }
    // A value outside a byte finds nothing; it is not cut down to its low bits.
    EXPECT_EQ(maps[1].FindByLowByte(-1), std::nullopt);
    EXPECT_EQ(maps[1].FindByLowByte(256), std::nullopt);
}

}  // namespace
}  // namespace quorio::pdf
