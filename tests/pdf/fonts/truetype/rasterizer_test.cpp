/*
 * Draws glyphs from handmade and installed fonts and compares the recorded path commands, advances
 * and glyph numbers with expected ones. The handmade fonts exercise contours, components, metrics
 * and the ways a glyph can be named, and damaged copies of a real font test that loading and
 * drawing always return. The last tests use faces installed on the system: one collects curves
 * letter by letter, the other checks a simpler rasterizer against the parsing one.
 */
#include "pdf/fonts/truetype/rasterizer.h"

#include <gtest/gtest.h>

#include "pdf/fonts/truetype/simple_rasterizer.h"
#include "pdf/fonts/truetype/subsetter.h"
#include "pdf/fonts/truetype/tiny_font.h"
#include "pdf/fonts/truetype/vector_converter.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

/// Draws the first glyph; the second is a triangle of size 10.
std::string DrawnGlyph(const std::string& glyph) {
    TPDFTrueTypeRasterizer2 font;
    font.Parser().LoadFromString(TinyFont({glyph, Triangle(10)}));
    return Drawn(font, "GID:0");
}

TEST(TrueTypeRasterizer, OutlinesAndAdvancesAgreeWithFreeType) {
    for (const char* file : {"DejaVuSans.ttf", "LiberationSerif-Italic.ttf", "LiberationMono-Bold.ttf"}) {
        TPDFTrueTypeRasterizer2 font;
        font.Parser().LoadFromString(InstalledFontFile(file));
        const ReferenceFont reference{std::string(font.FontData())};
        for (int glyph = 0; glyph < reference.GlyphCount(); ++glyph) {
            EXPECT_TRUE(SameOutline(font.GetGlyph("GID:" + std::to_string(glyph)), reference.Outline(glyph)))
                << file << " " << glyph;
        }
    }
}

TEST(TrueTypeRasterizer, BuildsContoursAndComponents) {
    // The first contour has no point on the curve, so it starts midway between its last and first
    // points: (0, 8) and (0, 0) give (0, 4). The second glyph starts its later contour at the
    // point that is on the curve. Contour ends that run backwards, or data cut short, draw
    // nothing. In the component with a full matrix, (10, 0) turns into (0, 10) and moves by (1, 2)
    // to (1, 12); a component that does not exist is passed over.
    const std::pair<std::string, const char*> cases[] = {
        {SimpleGlyph({2}, {{0, 0}, {8, 0}, {0, 8}}), "M 0 4 Q 0 0 4 0 Q 8 0 4 4 Q 0 8 0 4 Z"},
        {SimpleGlyph({0, 2}, {{1, 1, true}, {8, 0}, {0, 8, true}}), "M 1 1 Z M 0 8 Q 8 0 0 8 Z"},
        {SimpleGlyph({2, 1}, {{0, 0}, {8, 0}, {0, 8}}), ""},
        {Triangle(10).substr(0, 20), ""},
        {CompositeGlyph(Words({3, 1, 100, -5})), "M 100 -5 L 110 -5 L 100 5 Z"},
        {CompositeGlyph(Words({9, 1, 100, -5, 0xC000})), "M 0 0 L -10 0 L 0 -10 Z"},
        {CompositeGlyph(Words({131, 1, 1, 2, 0, 0x4000, 0xE000, 0})), "M 1 2 L 1 12 L -4 2 Z"},
        {CompositeGlyph(Words({35, 77, 0, 0, 35, 1, 0, 0})), "M 0 0 L 10 0 L 0 10 Z"},  // a list without an end
    };
    for (const auto& [glyph, expected] : cases) EXPECT_EQ(DrawnGlyph(glyph), expected);
}

TEST(TrueTypeRasterizer, AGlyphBeginsAtItsSideBearingAndAdvancesByItsWidth) {
    TPDFTrueTypeRasterizer2 font;
    // The third glyph takes the metrics of its component, and so does the fourth, which holds the third.
    font.Parser().LoadFromString(
        TinyFont({Triangle(10), CompositeGlyph(Words({3, 0, 0, 0})),
                  CompositeGlyph(Words({0x23, 1, 0, 0, 0x203, 0, 0, 0})), CompositeGlyph(Words({0x203, 2, 0, 0}))},
                 {{"hmtx", Words({500, 30, 600, 70, 70, 70})}}));
    EXPECT_EQ(Drawn(font, "GID:0"), "M 30 0 L 40 0 L 30 10 Z");
    EXPECT_EQ(Drawn(font, "GID:1"), "M 70 0 L 80 0 L 70 10 Z");
    // Both triangles start at 30: the whole glyph is moved to its side bearing, and the 70 of the
    // component is not added on the way.
    EXPECT_EQ(Drawn(font, "GID:2"), "M 30 0 L 40 0 L 30 10 Z M 30 0 L 40 0 L 30 10 Z");
    EXPECT_EQ(Drawn(font, "GID:3"), Drawn(font, "GID:2"));
    const std::vector<double> advances = {500, 600, 500, 500};
    for (int glyph = 0; glyph < std::ssize(advances); ++glyph) {
        EXPECT_EQ(font.GetGlyph("GID:" + std::to_string(glyph)).Advance, advances[glyph]) << glyph;
        EXPECT_EQ(font.Parser().GetWidth(glyph), advances[glyph]) << glyph;
    }
}

TEST(TrueTypeRasterizer, DrawsGlyphsThatAreStoredOutOfOrder) {
    const std::string point = SimpleGlyph({0}, {{1, 1, true}});
    const int second = static_cast<int>(point.size());
    TPDFTrueTypeRasterizer2 font;
    // Glyph 0 starts at the second shape and its end, taken from the next entry, is 0, so the end
    // lies before the start. The glyph still has to be drawn, which means that its data cannot be
    // judged by that difference alone.
    font.Parser().LoadFromString(TinyFont({point, Triangle(10)}, {{"loca", Words({0, second, 0, 0, 0, second})}}));
    EXPECT_EQ(Drawn(font, "GID:0"), "M 0 0 L 10 0 L 0 10 Z");
    EXPECT_EQ(Drawn(font, "GID:1"), "M 1 1 Z");
}

TEST(TrueTypeRasterizer, AGlyphThatContainsItselfManyTimesEnds) {
    std::string components = Words({35, 1, 0, 0});
    // Each level would refer to the glyph a hundred times more, a million times by the third, so a
    // limit on depth alone would not end this soon enough. How often the triangle is repeated is
    // left open.
    for (int i = 0; i < 100; ++i) components += Words({35, 0, 0, 0});
    EXPECT_TRUE(DrawnGlyph(CompositeGlyph(components)).starts_with("M 0 0 L 10 0"));
}

TEST(TrueTypeRasterizer, FindsGlyphsByEveryFormOfName) {
    std::string macGlyphs(256, '\0');
    macGlyphs[0x80] = 3;
    // Names three of the four glyphs: 1 is "logo" and 2 is "A". Glyph 3 has no name, so a case
    // that finds it went through a character map or a number.
    const std::string post = PostHeader(2) + Words({3, 0, 258, 36}) + "\4logo";
    // The cases also fix the order of the sources. A Unicode map wins over the glyph names, so "A"
    // gives 3 there, but the names win over a Mac map, where "A" gives 2 and only "B" falls
    // through to the map. The flags decide whether code 65 may be sought as 0xF041: with 4 it is
    // found, with 32 it is not.
    const struct {
        std::string cmap;
        int flags;
        const char* name;
        std::optional<int> glyph;
    } cases[] = {
        {Cmap(kUnicodeBmpCmap, CodeRun(0x20AC, {3})), 0, "Euro", 3},
        {Cmap(kUnicodeBmpCmap, CodeRun(0x20AC, {3})), 0, "U+20AC", 3},
        {Cmap(kUnicodeBmpCmap, CodeRun(0x20AC, {3})), 0, "uni20AC", 3},
        {Cmap(kUnicodeBmpCmap, CodeRun(0x261E, {3})), 0, "a12", 3},
        {Cmap(kUnicodeBmpCmap, CodeRun(0, {3})), 0, "logo", 1},
        {Cmap(kUnicodeBmpCmap, CodeRun(0, {3})), 0, "another", std::nullopt},
        {Cmap({kUnicodePlatform, 3}, CodeRun('A', {3})), 0, "A", 3},
        {Cmap(kSymbolCmap, CodeRun(0xF041, {3})), 4, "CID:65", 3},
        {Cmap({kUnicodePlatform, 0}, CodeRun(65, {3})), 4, "CID:65", 3},
        {Cmap(kSymbolCmap, CodeRun(0xF041, {3})), 32, "CID:65", std::nullopt},
        {Cmap(kMacRomanCmap, Words({0, 262, 0}) + macGlyphs), 0, "Adieresis", 3},
        {Cmap(kMacRomanCmap, CodeRun('A', {3, 3})), 0, "A", 2},
        {Cmap(kMacRomanCmap, CodeRun('A', {3, 3})), 0, "B", 3},
        {"", 0, "U+0041", 2},
        {"", 0, "PS:logo", 1},
        {"", 4, "GID:3", 3},
        {"", 0, "g3", 3},
        {"", 0, "g4", std::nullopt},
        {"", 0, "GID:x", 0},
    };
    for (const auto& [cmap, flags, name, glyph] : cases) {
        TPDFTrueTypeRasterizer2 font;
        font.Parser().LoadFromString(TinyFont({"", "", "", ""}, {{"cmap", cmap}, {"post", post}}));
        font.SetFlags(flags);
        EXPECT_EQ(font.FindGlyph(name), glyph) << name;
    }
}

TEST(TrueTypeRasterizer, KeepsOneShapeAndPlacesItAnywhere) {
    TPDFTrueTypeRasterizer2 font;
    font.Parser().LoadFromString(TinyFont({Triangle(10)}));
    // The address is kept to show that outlines handed out earlier stay in place while a thousand
    // others are asked for. Numbers past the only glyph still count as served.
    const GlyphOutline* first = &font.GetGlyph("GID:0");
    for (int i = 1; i < 1000; ++i) EXPECT_TRUE(font.GetGlyph("GID:" + std::to_string(i)).Served);
    EXPECT_EQ(&font.GetGlyph("GID:0"), first);
    // The origin is added before the matrix applies: the top of the triangle is (1 + 10) * -1 =
    // -11.
    EXPECT_EQ(Drawn(font, "GID:0", {100, 1}, Scaling(2, -1)), "M 200 -1 L 220 -1 L 200 -11 Z");
    EXPECT_FALSE(TPDFTrueTypeRasterizer2().GetGlyph("GID:0").Served);
}

TEST(TrueTypeRasterizer, TakesWidthsFromAnInstalledFace) {
    TPDFTrueTypeRasterizer2 font;
    font.LoadFromFont({"Arial"});
    TPDFCharsetNames names;
    names[1] = "W";
    // Sets the first width only. Code 0 has no name here and must keep its 7, while code 1 takes
    // the width of the W it is named after.
    TPDFCharsetWidths widths{7};
    font.GetWidths(names, widths);
    EXPECT_FALSE(font.HasCFFTable());
    EXPECT_EQ(widths[0], 7);
    EXPECT_EQ(widths[1], 943);
    EXPECT_EQ(widths['i'], 222);
}

// Damage must be survived, and must cost no more than it breaks: of copies with a few bytes changed, many still draw
// a glyph as the whole font does.
TEST(TrueTypeRasterizer, SurvivesDamagedFonts) {
    const std::u32string text = U"Ag8\u00E9\u01D5";
    const std::string sound = SubsetByCharacters(Parsed(InstalledFontFile("DejaVuSans.ttf")), text).Font;
    TPDFTrueTypeRasterizer2 whole;
    whole.Parser().LoadFromString(sound);
    const std::string a = Drawn(whole, "A");
    // If the whole font drew nothing, each copy too broken to draw would count as a match below.
    ASSERT_NE(a, "");
    int drawn = 0;
    ForEachDamagedCopy(sound, [&](const std::string& file) {
        TPDFTrueTypeRasterizer2 font;
        font.Parser().LoadFromString(file);
        for (const char* name : {"A", "g", "eight", "eacute", "uni01D5", "GID:2", "unknown"}) font.GetGlyph(name);
        drawn += Drawn(font, "A") == a;
        // The results of these calls do not matter, only that they come back without an exception
        // or a crash.
        font.Parser().GetMetrics();
        font.Parser().ReadNameTable();
        font.Parser().GetUnicodeChars();
        SubsetByCharacters(font.Parser(), text);
    });
    EXPECT_GE(drawn, 90) << "of 300 copies";  // 115 draw as the whole font
}

TEST(InstalledOutlines, ConverterCollectsGlyphsUntilCleared) {
    TTTFToVectorConverter converter;
    converter.GetCharacterGlyphs(' ');
    EXPECT_TRUE(converter.CurveCollection().empty());
    EXPECT_EQ(converter.CharWidth(), 278);
    converter.GetCharacterGlyphs('I');
    converter.GetCharacterGlyphs('O');
    ASSERT_EQ(converter.CurveCollection().size(), 3U);
    EXPECT_TRUE(std::holds_alternative<TFontLine>(converter.CurveCollection()[0].Segments[0]));
    EXPECT_TRUE(std::holds_alternative<TFontSpline>(converter.CurveCollection()[1].Segments[0]));
    converter.Clear();
    EXPECT_TRUE(converter.CurveCollection().empty());

    // Another face gives another width of the same letter: every letter of a typewriter face is 600 wide.
    EXPECT_EQ(converter.Font().Name, "Arial");
    converter.GetCharacterGlyphs('O');
    EXPECT_EQ(converter.CharWidth(), 778);
    converter.SetFont({"Courier New"});
    EXPECT_EQ(converter.Font().Name, "Courier New");
    converter.Clear();
    converter.GetCharacterGlyphs('O');
    EXPECT_FALSE(converter.CurveCollection().empty());
    EXPECT_EQ(converter.CharWidth(), 600);
}

TEST(InstalledOutlines, SimpleRasterizerDrawsCodesAndInDirectModeNames) {
    TPDFTrueTypeRasterizer2 parsed;
    parsed.LoadFromFont({"Arial"});
    TPDFSimpleTrueTypeRasterizer font({"Arial"});
    // Three names for the same letter: 84 is 0x54, the code of T, and the glyph number is taken
    // from the parsed copy of the face.
    for (const std::string& name :
         std::vector<std::string>{"CID:84", "U+0054", "GID:" + std::to_string(*parsed.FindGlyph("T"))}) {
        EXPECT_TRUE(SameOutline(font.GetGlyph(name), parsed.GetGlyph("T"))) << name;
    }
    EXPECT_NE(Drawn(font, "U+4E00"), "");

    PathRecorder canvas;
    // A plain glyph name is refused, with nothing drawn, until SetupDirectFont has been called;
    // the order of these steps matters. Afterwards "seven" draws as code 55, the digit 7.
    EXPECT_FALSE(font.RenderToCanvas({}, canvas, kIdentityXForm, "seven"));
    EXPECT_EQ(canvas.Text, "");
    font.SetupDirectFont(canvas);
    EXPECT_EQ(Drawn(font, "seven", {5, 5}), Drawn(font, "CID:55", {5, 5}));
}

}  // namespace
}  // namespace quorio::pdf
