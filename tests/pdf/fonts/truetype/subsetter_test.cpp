#include "pdf/fonts/truetype/subsetter.h"

#include <gtest/gtest.h>

#include "pdf/fonts/truetype/tiny_font.h"
#include "platform/fonts/font_catalogue.h"
#include "platform/fonts/installed_face.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

/// FreeType must find every character in the subset, looking as it does in the source.
TrueTypeSubset CheckedSubset(const char* file, const std::u32string& characters) {
    const TPDFTrueTypeParser source = Parsed(InstalledFontFile(file));
    TrueTypeSubset subset = SubsetByCharacters(source, characters);
    const ReferenceFont whole{std::string(source.Data())};
    const ReferenceFont part(subset.Font);
    for (size_t i = 0; i < characters.size(); ++i) {
        const int glyph = whole.GlyphOf(characters[i]);
        EXPECT_EQ(part.GlyphOf(characters[i]), subset.Glyphs[i]);
        EXPECT_TRUE(SameOutline(part.Outline(subset.Glyphs[i]), whole.Outline(glyph))) << uint32_t{characters[i]};
        EXPECT_EQ(subset.Widths[i], glyph == 0 ? 0 : static_cast<int>(whole.Outline(glyph).Advance));
    }
    EXPECT_EQ(TableChecksum(subset.Font), 0xB1B0AFBA);
    return subset;
}

TEST(TrueTypeSubsetter, KeepsOnlyTheGlyphsNeeded) {
    const TrueTypeSubset letters = CheckedSubset("LiberationSans-Regular.ttf", U"BA\u4E00B");
    EXPECT_EQ(letters.Glyphs, (std::vector{2, 1, 0, 2}));
    EXPECT_EQ(letters.Font.substr(0, 12), Words({1, 0, 11, 128, 3, 48}));
    const TPDFTrueTypeParser parsed = Parsed(letters.Font);
    EXPECT_EQ(parsed.GlyphCount(), 3);
    EXPECT_EQ(parsed.GetHheaTable().numberOfHMetrics, 2);  // A and B are equally wide
    EXPECT_EQ(parsed.GetHeadTable().indexToLocFormat, kShortGlyphOffsets);

    // The letter and its accent come before the glyph that is made of them.
    EXPECT_EQ(CheckedSubset("DejaVuSans.ttf", U"\u00E9").Glyphs, std::vector{3});
    CheckedSubset("DejaVuSans.ttf", U"\u01D5 x\U0001F600");
}

TEST(TrueTypeSubsetter, HoldsMoreCharactersThanShortOffsetsAndOneSegmentTableCan) {
    std::u32string ideographs;
    for (char32_t code = 0x4E00; ideographs.size() < 8300; code += 2) ideographs += code;
    const TrueTypeSubset subset = CheckedSubset("DroidSansFallbackFull.ttf", ideographs);
    EXPECT_EQ(Parsed(subset.Font).GetHeadTable().indexToLocFormat, kLongGlyphOffsets);
}

TEST(TrueTypeSubsetter, CharactersMayShareAGlyph) {
    const auto source =
        Parsed(TinyFont({"", "", Triangle(9)}, {{"cmap", Cmap(kUnicodeBmpCmap, CodeRun('A', {2, 2}))}}));
    const TrueTypeSubset subset = SubsetByCharacters(source, U"AB");
    EXPECT_EQ(subset.Widths, (std::vector{600, 600}));
    EXPECT_EQ(Parsed(subset.Font).GetUnicodeChars().UnicodeToGlyph, (std::vector<CodeAndGlyph>{{'A', 1}, {'B', 1}}));
}

/// Glyph 1 advances 600; "B" is made of it and takes its advance, "C" is made of it and keeps its own of 0, and "D" is
/// a glyph of no advance at all, as a combining mark is.
std::string FontOfLentAdvances() {
    constexpr int kUseMyMetrics = 512;
    constexpr int kOffsets = 2;
    const std::string lends = CompositeGlyph(Words({kUseMyMetrics | kOffsets, 1, 0}));
    const std::string keeps = CompositeGlyph(Words({kOffsets, 1, 0}));
    return TinyFont({Triangle(5), Triangle(9), lends, keeps, Triangle(3)},
                    {{"cmap", Cmap(kUnicodeBmpCmap, CodeRun('A', {1, 2, 3, 4}))},
                     {"hhea", Words({1, 0, 800, -200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3})},
                     {"hmtx", Words({500, 0, 600, 0, 0, 0, 0, 0, 0, 0})}});
}

// Readers measure embedded text by the program's own advances, which must agree with the widths that the PDF gives.
TEST(TrueTypeSubsetter, GivesEveryGlyphTheAdvanceItShows) {
    const std::string font = FontOfLentAdvances();
    const testing::ScratchFolder folder;
    const platform::InstalledFace face({folder.Write("lent.ttf", font)});
    EXPECT_EQ((std::vector{face.GlyphWidth(1), face.GlyphWidth(2), face.GlyphWidth(3), face.GlyphWidth(4)}),
              (std::vector{600, 600, 0, 0}));

    const auto advances = [&](int leastAdvance) {
        const TrueTypeSubset subset =
            SubsetByGlyphs(Parsed(font), {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 4}}, false, leastAdvance);
        const TPDFTrueTypeParser parsed = Parsed(subset.Font);
        std::vector<int> inProgram;
        for (const int glyph : subset.Glyphs) inProgram.push_back(parsed.GetHorizontalMetric(glyph)->advanceWidth);
        EXPECT_EQ(inProgram, subset.Widths);
        return inProgram;
    };
    EXPECT_EQ(advances(0), (std::vector{600, 600, 0, 0}));
    EXPECT_EQ(advances(400), (std::vector{600, 600, 400, 400}));
}

TEST(TrueTypeSubsetter, RefusesWhatHasNoTrueTypeOutlines) {
    for (const std::string& source : {std::string("no font"), InstalledFontFile("NimbusRoman-Regular.otf"),
                                      TinyFont({""}, {{"hhea", ""}}), TinyFont({""}, {{"hmtx", ""}})}) {
        EXPECT_EQ(SubsetByCharacters(Parsed(source), U"A").Font, "");
    }
}

}  // namespace
}  // namespace quorio::pdf
