/*
 * Checks what a font collection makes of PDF font dictionaries: names, widths, encodings, outlines
 * and the codes of shown strings. A test puts streams into a numbered object table, writes a font
 * dictionary as PDF source and selects it, which builds a record and makes it the current font.
 * Expectations read that record or ask the collection, whose GetWideMap and GetCodeList answer for
 * the font selected last, so their place after a selection matters. Many outlines are compared
 * with those of installed faces, so those fonts have to be on the machine.
 */
#include "pdf/fonts/font_collection.h"

#include <gtest/gtest.h>

#include <map>

#include "pdf/fonts/outline_checks.h"
#include "pdf/fonts/truetype/rasterizer.h"
#include "pdf/fonts/truetype/simple_rasterizer.h"
#include "pdf/fonts/truetype/tiny_font.h"
#include "pdf/fonts/type1/decoder.h"
#include "pdf/fonts/type1/tiny_type1.h"
#include "platform/fonts/installed_face.h"
#include "support/installed_fonts.h"

namespace quorio::pdf {
namespace {

// Holds the object table, the collection under test and the number of the last font. Each test
// gets a fresh fixture, so its first font is object 101.
class FontCollection : public ::testing::Test {
protected:
    FontCollection() {
        // A number that was never added yields a null object, because the map's operator[] creates
        // an empty entry for it. That is how a dangling reference looks to the collection.
        Store.OnIndObjLookup = [this](int objNum, int) { return Objects[objNum]; };
        Fonts.Options.InstallFonts = true;
    }

    // The content is copied with its length, so zero bytes in it survive and the caller's buffer
    // may go away. Adding a number again replaces the object.
    void AddStream(int objNum, std::string_view content, std::string_view dictionary = "<< >>") {
        Objects[objNum] = Store.NewStreamWithDict(std::string(content), As<TPDFDictionary>(Store.Decode(dictionary)));
    }

    // Every call takes a new object number, so the collection builds a new record instead of
    // finding an earlier one, and changed options or streams take effect. Tests keep the returned
    // reference across later calls, so a record has to stay at its address while the collection
    // grows.
    TPDFFontCollectionData& Select(const std::string& entries) {
        Objects[++LastFont] = Store.Decode("<< " + entries + " >>");
        Fonts.GetFontData(*Store.NewIndirectRef(LastFont));
        return *Fonts.FoundFontData();
    }

    // The descendant font is written directly into the array, with its character collection added;
    // the ordering decides how CIDs map to characters when a substitute draws.
    TPDFFontCollectionData& SelectComposite(const std::string& entries, const std::string& descendant,
                                            const std::string& ordering = "Identity") {
        return Select("/Subtype /Type0 " + entries + " /DescendantFonts [<< " + descendant +
                      " /CIDSystemInfo << /Registry (Adobe) /Ordering (" + ordering + ") /Supplement 0 >> >>]");
    }

    TPDFStructure Store;
    std::map<int, TPDFObject*> Objects;
    TPDFFontCollection Fonts;
    // Starts well above the stream numbers that the tests use, so that a font never overwrites a
    // stream.
    int LastFont = 100;
};

// Null when the record has no rasteriser or one of another kind, so it serves both as a check and
// as access.
template <class Rasterizer>
Rasterizer* RasterizerAs(const TPDFFontCollectionData& font) {
    return dynamic_cast<Rasterizer*>(font.Rasterizer.get());
}

// The -1 for a font without an outline rasteriser is no possible width in these tests, so a
// comparison fails rather than dereferencing null.
double AdvanceOf(const TPDFFontCollectionData& font, std::string_view glyphName) {
    auto* rasterizer = RasterizerAs<OutlineRasterizer>(font);
    return rasterizer ? rasterizer->GetGlyph(glyphName).Advance : -1;
}

std::string_view ProgramOf(const char* family) {
    return platform::InstalledFace::Find({family})->FontData();
}

TEST_F(FontCollection, KeepsOneRecordForEachFont) {
    // A font reached by reference is found again by its object number, a direct one by its
    // dictionary. Neither lookup may build a second record, which the pointer comparisons would
    // reveal.
    const auto* indirect = &Select("/Subtype /Type1 /BaseFont /Courier");
    auto* dictionary = As<TPDFDictionary>(Store.Decode("<< /Subtype /Type1 /BaseFont /Times-Bold >>"));
    Fonts.GetFontDataFromDict(*dictionary);
    const auto* direct = Fonts.FoundFontData();
    // No record has the number 7, so the fast lookup must leave the current font as it was.
    Fonts.FastGetFontData(7);
    EXPECT_EQ(Fonts.FoundFontData(), direct);
    Fonts.GetFontData(*Store.NewIndirectRef(indirect->ObjNum));
    EXPECT_EQ(Fonts.FoundFontData(), indirect);
    Fonts.GetFontDataFromDict(*dictionary);
    EXPECT_EQ(Fonts.FoundFontData(), direct);
}

TEST_F(FontCollection, GivesABrokenCompositeFontARecordOfItsOwn) {
    // The first case names object 101, which is the number this very font receives: the font is
    // its own descendant, and following that without a check would not end. The others have no
    // descendant, two empty ones, and a number in place of a dictionary.
    for (const std::string descendants : {"[101 0 R]", "[]", "[<< >> << >>]", "[5]"}) {
        const auto& font = Select("/Subtype /Type0 /DescendantFonts " + descendants);
        EXPECT_EQ(font.ObjNum, LastFont);
        EXPECT_EQ(font.FontName, "Arial");
        EXPECT_FALSE(font.IsComposite || font.Rasterizer) << descendants;
    }
}

TEST_F(FontCollection, DrawsAndMeasuresStandardFonts) {
    // The Differences are traced code by code: -1 gives /x a code below the range, so it is
    // dropped; /at then falls on 0; the string is skipped without using up a code, so /alpha gets
    // 1; 255 takes /A, and /B would be 256, past the end. Code 128 keeps "Euro" from the base
    // encoding.
    const auto& bold = Select(
        "/Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding << /BaseEncoding /WinAnsiEncoding "
        "/Differences [-1 /x /at (skipped) /alpha 255 /A /B] >>");
    EXPECT_EQ(bold.FontName, "Arial,Bold");
    EXPECT_EQ(bold.Ascent, 718);
    EXPECT_EQ(std::tuple(bold.Widths[0], bold.Widths[1], bold.Widths[128], bold.Widths[255]),
              std::tuple(975, 750, 556, 722));
    EXPECT_NEAR(AdvanceOf(bold, "at"), 975, 1);
    EXPECT_EQ(Fonts.GetWideMap(128), u"€");
    // Code 2 has no glyph name, and a simple font then gives the code itself as the character. A
    // composite font gives an empty string instead.
    EXPECT_EQ(Fonts.GetWideMap(2), u"\2");

    // The symbolic standard fonts must come out the same with a descriptor and without one.
    for (const std::string descriptor : {"", " /FontDescriptor << /Flags 4 >>"}) {
        const auto& symbol = Select("/Subtype /Type1 /BaseFont /Symbol" + descriptor);
        EXPECT_EQ(symbol.Encoding['a'], "U+03B1");
        EXPECT_EQ(symbol.Widths['a'], 631);
        EXPECT_EQ(Fonts.GetWideMap('a'), u"α");

        const auto& dingbats =
            Select("/Subtype /Type1 /BaseFont /ZapfDingbats /Encoding /WinAnsiEncoding" + descriptor);
        // The WinAnsiEncoding in the dictionary must not win: it would make '4' a digit, whereas
        // 846 is the width of the dingbat at that code.
        EXPECT_EQ(dingbats.Widths['4'], 846);
        EXPECT_NEAR(AdvanceOf(dingbats, dingbats.Encoding['4']), 846, 1);
    }
}

// A code that the encoding leaves undefined takes no room. Code 32 that names no glyph of the metrics stays as wide as
// the space; any other name that the metrics lack is 750 wide.
TEST_F(FontCollection, MeasuresCodesOfAStandardFontThatNameNoGlyphOfIt) {
    const std::tuple<std::string, char, double> cases[] = {
        {"/Times-Roman /Encoding << /Differences [32 /.notdef 65 /.notdef] >>", ' ', 250},
        {"/Times-Roman /Encoding << /Differences [32 /.notdef 65 /.notdef] >>", 'A', 0},
        {"/Helvetica-Bold /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [32 /nothing 65 /A] >>", ' ', 278},
        {"/Helvetica-Bold /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [32 /nothing 65 /A] >>", 'A', 722},
        {"/Helvetica /Encoding << /Differences [65 /nothing] >>", 'A', 750},
        {"/Courier /Encoding << /Differences [32 /.notdef] >>", ' ', 600},
        {"/Symbol /Encoding << /Differences [32 /.notdef] >>", ' ', 250},
        {"/Symbol /Encoding << /Differences [32 /.notdef] >>", 'A', 722},
        {"/Times-Roman /Encoding << /Differences [32 /A] >>", ' ', 722},
        {"/Helvetica", '\x80', 0},
        {"/Courier", '\0', 0},
        {"/Symbol", '\x7F', 0},
        {"/Helvetica /Encoding /WinAnsiEncoding", '\t', 0},
        {"/Helvetica /Encoding /WinAnsiEncoding", '\x81', 350},  // a bullet, as in every reader
    };
    for (const auto& [entries, code, width] : cases) {
        const auto& font = Select("/Subtype /Type1 /BaseFont " + entries);
        // Without the cast, a code such as '\x80' is negative where char is signed and would index
        // before the array.
        EXPECT_EQ(font.Widths[static_cast<uint8_t>(code)], width) << entries << " " << int{code};
    }
}

// A name like "uni00E9" stands for the character's own glyph, in the built-in widths as in the face.
TEST_F(FontCollection, MeasuresAndDrawsGlyphsNamedByTheirCharacters) {
    // The names take consecutive codes from 97, so 'a', 'b' and 'c' pair up in both fonts. The
    // fourth, "uni00E9x", has a letter too many and must count as an unknown name.
    for (const std::string baseFont : {"Helvetica", "Times-Bold", "Courier"}) {
        const auto& byCharacter = Select("/Subtype /Type1 /BaseFont /" + baseFont +
                                         " /Encoding << /Differences [97 /uni00E9 /uni20AC /uni0141 /uni00E9x] >>");
        const auto& byName = Select("/Subtype /Type1 /BaseFont /" + baseFont +
                                    " /Encoding << /Differences [97 /eacute /Euro /Lslash] >>");
        for (const char code : {'a', 'b', 'c'}) {
            EXPECT_EQ(byCharacter.Widths[code], byName.Widths[code]) << baseFont << " " << code;
            EXPECT_EQ(testing::Drawn(*byCharacter.Rasterizer, byCharacter.Encoding[code]),
                      testing::Drawn(*byName.Rasterizer, byName.Encoding[code]))
                << baseFont << " " << code;
        }
        // Two names that both missed would agree on the fallback 750, so equality alone would
        // prove nothing.
        EXPECT_NE(byCharacter.Widths['a'], 750) << baseFont;
        EXPECT_EQ(byCharacter.Widths['d'], 750) << baseFont;
    }
}

TEST_F(FontCollection, DrawsEveryGlyphOfSymbol) {
    const auto& symbol = Select("/Subtype /Type1 /BaseFont /Symbol");
    TPDFType1Decoder face;
    face.LoadCFFFromString(ProgramOf("Standard Symbols PS"));
    // The record names its glyphs by character ("U+03B1"), the program by name ("alpha"). Equal
    // outlines show that both routes reach the same glyph.
    for (const SymbolicGlyph& glyph : SymbolCharacterSet()) {
        const std::string drawn = testing::Drawn(*symbol.Rasterizer, symbol.Encoding[glyph.Code]);
        EXPECT_EQ(drawn, testing::Drawn(face, glyph.Name)) << glyph.Name;
        // The space is the one glyph that may be blank; for the rest, two empty outlines would
        // otherwise pass as equal.
        EXPECT_EQ(drawn.empty(), glyph.Name == "space") << glyph.Name;
    }
}

/// How an installed face draws a glyph, read by the rasteriser of its own kind.
std::string DrawnByFace(const platform::TFont& face, std::string_view glyphName) {
    const std::string_view program = platform::InstalledFace::Find(face)->FontData();
    // "OTTO" is the signature of an OpenType file with compact (CFF) outlines, which the Type 1
    // decoder reads; other programs are taken to have TrueType outlines.
    if (program.starts_with("OTTO")) {
        TPDFType1Decoder decoder;
        decoder.LoadCFFFromString(program);
        return testing::Drawn(decoder, glyphName);
    }
    TPDFTrueTypeRasterizer2 trueType;
    trueType.LoadFromFont(face);
    return testing::Drawn(trueType, glyphName);
}

// A document that calls a standard font by its PostScript name, or calls Courier by Courier New, gets the free face
// drawn to that font's metrics; one that calls it by another Windows name of its row gets the stand-in for that
// Windows face.
TEST_F(FontCollection, DrawsLatinStandardFontsWithTheFacesOfTheirMetrics) {
    const platform::FontStyle bold{.Bold = true};
    const struct {
        std::string Entries;
        platform::TFont Face;
        double WidthOfA;
    } cases[] = {
        {"/Subtype /Type1 /BaseFont /Courier", {"Nimbus Mono PS"}, 600},
        {"/Subtype /Type1 /BaseFont /Courier /FontDescriptor << >>", {"Nimbus Mono PS"}, 600},
        {"/Subtype /Type1 /BaseFont /Helvetica,BoldItalic", {"Nimbus Sans", {true, true}}, 556},
        {"/Subtype /TrueType /BaseFont /Times-Bold /FontDescriptor << /Flags 34 >>", {"Nimbus Roman", bold}, 500},
        {"/Subtype /Type1 /BaseFont /Arial-BoldMT", {"Arial", bold}, 556},
        {"/Subtype /TrueType /BaseFont /CourierNewPSMT /FontDescriptor << /Flags 34 >>", {"Nimbus Mono PS"}, 600},
        {"/Subtype /TrueType /BaseFont /CourierNew,Bold", {"Nimbus Mono PS", bold}, 600},
    };
    // The width cannot tell the faces apart, since 'a' is 556 wide in several of them, so the
    // outline is compared as well.
    for (const auto& test : cases) {
        const auto& font = Select(test.Entries + " /Encoding /WinAnsiEncoding");
        const std::string drawn = testing::Drawn(*font.Rasterizer, "a");
        EXPECT_FALSE(drawn.empty()) << test.Entries;
        EXPECT_EQ(drawn, DrawnByFace(test.Face, "a")) << test.Entries;
        EXPECT_EQ(font.Widths['a'], test.WidthOfA) << test.Entries;
    }
    // If these two faces drew alike, the Arial-BoldMT case could not show which of them was
    // chosen.
    EXPECT_NE(DrawnByFace({"Nimbus Sans", bold}, "a"), DrawnByFace({"Arial", bold}, "a"));

    // The outlines know their glyphs by name only; the face's character map finds the others.
    const auto& font = Select("/Subtype /Type1 /BaseFont /Times-Roman /Encoding << /Differences [97 /uni00E9] >>");
    EXPECT_EQ(testing::Drawn(*font.Rasterizer, font.Encoding['a']), DrawnByFace({"Nimbus Roman"}, "eacute"));
    EXPECT_FALSE(DrawnByFace({"Nimbus Roman"}, "eacute").empty());
}

// An encoding name that is none of the known ones leaves the program's own encoding, as if there were no name.
TEST_F(FontCollection, KeepsTheProgramsEncodingUnderAnUnknownName) {
    AddStream(1, testing::InstalledFontFile("StandardSymbolsPS.t1"));
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/NULL", "alpha", "beta"},
        {"<< /BaseEncoding /Unknown /Differences [98 /bullet] >>", "alpha", "bullet"},
        {"<< /Differences [98 /bullet] >>", "alpha", "bullet"},
        {"/StandardEncoding", "a", "b"},
        {"<< /BaseEncoding /WinAnsiEncoding /Differences [98 /bullet] >>", "a", "bullet"},
    };
    // Code 98 is 'b', so the Differences change that entry and 'a' reveals the base: "alpha" comes
    // from the Symbol program, "a" from a known encoding that has replaced it. Differences still
    // apply when the base name is unknown.
    for (const auto& [encoding, a, b] : cases) {
        const auto& font =
            Select("/Subtype /Type1 /BaseFont /ABCDEF+Sym /FontDescriptor << /FontFile 1 0 R >> /Encoding " + encoding);
        EXPECT_EQ(font.Encoding['a'] + " " + font.Encoding['b'], a + " " + b) << encoding;
    }
}

TEST_F(FontCollection, ReadsTheMetricsOfSimpleFonts) {
    // FirstChar is -1, so the width 1 belongs to code -1 and is dropped. Code 0 gets 2.5, code 1
    // gets 0 because /x is no number, and code 2 gets 4. The 5 lies past LastChar, so code 3 takes
    // the MissingWidth of 9.
    const auto& font = Select(
        "/Subtype /TrueType /BaseFont /Foo /FirstChar -1 /LastChar 2 /Widths [1 2.5 /x 4 5] "
        "/FontDescriptor << /MissingWidth 9 /CapHeight 0.7 /FontBBox [1 2 3 4] /Flags 2 >>");
    EXPECT_EQ(std::vector(font.Widths.begin(), font.Widths.begin() + 4), (std::vector<double>{2.5, 0, 4, 9}));
    // There is no Ascent entry, so CapHeight serves, and a value as small as 0.7 is read in ems:
    // 0.7 times 1000.
    EXPECT_DOUBLE_EQ(font.Ascent, 700);
    // A PDF box lists the lower y before the upper one; TRect takes them the other way round.
    EXPECT_EQ(font.Bound, (TRect{1, 4, 3, 2}));
    EXPECT_TRUE(font.Substituted);
    // Flag 1 marks a fixed-pitch font, so even a narrow 'i' gets 600.
    EXPECT_EQ(Select("/Subtype /Type1 /BaseFont /Foo /FontDescriptor << /Flags 1 >>").Widths['i'], 600);
    // The distance between these bounds does not fit a 32-bit int, and the one width belongs to
    // the lowest code. Code 0 has to stay 0 without an overflow or a walk over the whole range.
    EXPECT_EQ(Select("/Subtype /Type1 /FirstChar -2147483648 /LastChar 2147483647 /Widths [7]").Widths[0], 0);
}

TEST_F(FontCollection, MeasuresAnEmbeddedStandardFontWithoutWidthsByItsMetrics) {
    AddStream(1, ProgramOf("Liberation Sans"));
    AddStream(2, ProgramOf("Nimbus Roman"));
    // The first case embeds the regular face under a bold name: 500 is the width of 'a' in
    // Times-Bold, so the name, without its subset tag, picks the metrics. Widths in the dictionary
    // come before both, as the 7 for code 97 shows.
    const std::pair<std::string, double> cases[] = {
        {"/Subtype /Type1 /BaseFont /ABCDEF+Times-Bold /FontDescriptor << /FontFile3 2 0 R >>", 500},
        {"/Subtype /TrueType /BaseFont /Arial-BoldMT /FontDescriptor << /Flags 32 /FontFile2 1 0 R >>", 556},
        {"/Subtype /TrueType /BaseFont /Arial-BoldMT /Widths [7] /FirstChar 97 /FontDescriptor << /FontFile2 1 0 R >>",
         7},
    };
    for (const auto& [entries, width] : cases) EXPECT_EQ(Select(entries).Widths['a'], width) << entries;
}

// Without widths of its own or built-in metrics, a font is as wide as its program draws it, whatever its kind: the
// widths are those of the glyphs that the codes name, scaled by the program's own matrix.
TEST_F(FontCollection, MeasuresAnEmbeddedFontWithoutWidthsByItsProgram) {
    AddStream(1, ProgramOf("DejaVu Sans"));
    AddStream(2, testing::InstalledFontFile("C059-Roman.t1"));
    AddStream(3, testing::InstalledFontFile("C059-Roman.otf"));
    const struct {
        std::string Entries;
        double WidthOfI, WidthOfW;
    } cases[] = {
        {"/Subtype /TrueType /FontDescriptor << /Flags 32 /FontFile2 1 0 R >>", 278, 988},
        {"/Subtype /TrueType /FontDescriptor << /Flags 4 /FontFile2 1 0 R >>", 278, 988},
        {"/Subtype /Type1 /FontDescriptor << /Flags 32 /FontFile 2 0 R >>", 315, 981},
        {"/Subtype /Type1 /FontDescriptor << /Flags 32 /FontFile3 3 0 R >>", 315, 981},
        {"/Subtype /Type1 /FirstChar 105 /Widths [7] /FontDescriptor << /FontFile 2 0 R /MissingWidth 5 >>", 7, 5},
    };
    // In the last case the dictionary has Widths, so the program is not asked at all: 'i' (105)
    // gets 7, and 'W' gets the MissingWidth 5, not the 981 of the program.
    for (const auto& test : cases) {
        const auto& font = Select("/BaseFont /ABCDEF+Foo /Encoding /WinAnsiEncoding " + test.Entries);
        EXPECT_TRUE(font.Embedded && !font.Substituted) << test.Entries;
        EXPECT_NEAR(font.Widths['i'], test.WidthOfI, 1) << test.Entries;
        EXPECT_NEAR(font.Widths['W'], test.WidthOfW, 1) << test.Entries;
    }
}

TEST_F(FontCollection, DrawsNarrowFontsThatAreNotEmbeddedWithANarrowFace) {
    // A narrow face is chosen by a word in the name or by the FontStretch entry. The narrow 'a' is
    // 0.82 times the normal one: 556 times 0.82 is about 456. A stretch of /Normal must leave the
    // width alone.
    const std::pair<std::string, double> cases[] = {
        {"/Subtype /TrueType /BaseFont /ArialNarrow /FontDescriptor << /Flags 32 >>", 456},
        {"/Subtype /Type1 /BaseFont /Helvetica-Narrow-Bold", 456},
        {"/Subtype /TrueType /BaseFont /Arial /FontDescriptor << /Flags 32 /FontStretch /Condensed >>", 456},
        {"/Subtype /TrueType /BaseFont /Arial /FontDescriptor << /Flags 32 /FontStretch /Normal >>", 556},
    };
    for (const auto& [entries, width] : cases) EXPECT_NEAR(Select(entries).Widths['a'], width, 1) << entries;
}

TEST_F(FontCollection, ChoosesTheRasteriserByTheProgram) {
    AddStream(1, ProgramOf("Liberation Serif"));
    AddStream(2, ProgramOf("Nimbus Roman"));
    AddStream(3, "%!PS-AdobeFont-1.0 cut short");
    const std::string symbolic =
        "/Subtype /TrueType /Encoding << /Differences [65 /Euro] >> /FontDescriptor << /Flags 4 /FontFile2 1 0 R >>";
    // A symbolic TrueType font finds its glyphs by code, so the name given in Differences does not
    // reach the encoding. It still decides the text: the next check reads the euro sign.
    EXPECT_EQ(Select(symbolic).Encoding['A'], "CID:65");
    EXPECT_EQ(Fonts.GetWideMap('A'), u"€");
    // The key FontFile2 announces TrueType, but the program is a compact one and gets the decoder
    // that can read it.
    EXPECT_TRUE(RasterizerAs<TPDFType1Decoder>(Select("/Subtype /TrueType /FontDescriptor << /FontFile2 2 0 R >>")));
    EXPECT_NEAR(AdvanceOf(Select("/Subtype /Type1 /FontDescriptor << /FontFile3 2 0 R >>"), "at"), 921, 1);
    // A program that keeps some of its glyphs only is refused as one that keeps none: a face stands in for all.
    const std::string program = testing::InstalledFontFile("C059-Roman.t1");
    AddStream(4, program.substr(0, program.size() / 2));
    for (const int cut : {3, 4}) {
        const auto& damaged =
            Select("/Subtype /Type1 /BaseFont /Foo /FontDescriptor << /FontFile " + std::to_string(cut) + " 0 R >>");
        EXPECT_TRUE(damaged.Embedded && damaged.Substituted) << cut;
        EXPECT_FALSE(testing::Drawn(*damaged.Rasterizer, "zero").empty()) << cut;
    }

    // Options are read while a record is built, so the same dictionary must be selected again to
    // show their effect. With the text funnel, the encoding keeps the glyph name instead of the
    // code.
    Fonts.Options.UsingTextFunnel = true;
    EXPECT_EQ(Select(symbolic).Encoding['A'], "Euro");
    Fonts.Options.InstallFonts = false;
    const auto& bare = Select(symbolic);
    // Without InstallFonts the program is not loaded and no face stands in, so there is nothing to
    // draw with.
    EXPECT_FALSE(bare.Embedded || bare.Rasterizer);
}

TEST_F(FontCollection, ReadsTheTablesOfCompositeFonts) {
    AddStream(1, ProgramOf("Liberation Serif"));
    // Seven bytes make three big-endian numbers, 5, 7 and 256; the odd last byte is dropped.
    AddStream(2, std::string("\0\5\0\7\1\0\1", 7));
    AddStream(3,
              "begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange "
              "1 beginbfchar <0001> <00660069> endbfchar endcmap ");
    std::string events;
    // The log shows that each stream is closed again before the next is opened, in the order
    // program, glyph map, ToUnicode.
    Fonts.Objects.OnDecrypt = [&](TPDFStream&, TPDFIndRef& ref) { events += "<" + std::to_string(ref.ObjNum); };
    Fonts.Objects.OnEncrypt = [&](TPDFStream&, TPDFIndRef&) { events += ">"; };
    const auto& font =
        SelectComposite("/Encoding /Identity-H /ToUnicode 3 0 R",
                        "/Subtype /CIDFontType2 /BaseFont /ABCDEF+Foo /FontDescriptor << /FontFile2 1 0 R >> "
                        "/CIDToGIDMap 2 0 R /DW 900 "
                        "/W [1 [500 /x 600] 9 5 1 10 2147483647 300 2147483647 [1 2] /end 4 4 1] /DW2 [800 -900] "
                        "/W2 [20 [-1000 500 880 -900 400 800] 30 31 1 2 3]");

    EXPECT_TRUE(font.IsComposite && font.Embedded && font.Subsetted && !font.Substituted);
    EXPECT_EQ(events, "<1><2><3>");
    EXPECT_EQ(font.CIDToGIDMap, (std::vector<uint16_t>{5, 7, 256}));
    // From /W: CID 2 meets /x and keeps the default 900, while 3 still gets 600. The range 9 to 5
    // runs backwards and is dropped. The range from 10 is cut at 65535, so 65536 has the default.
    // The name /end stops the reading, so the later width 1 for CID 4 is not used.
    const std::pair<int, int> widths[] = {{1, 500}, {2, 900}, {3, 600}, {4, 900}, {7, 900}, {65535, 300}, {65536, 900}};
    for (const auto& [cid, width] : widths) {
        EXPECT_EQ(font.CIDWidths->Find(cid).value_or(font.CIDWidths->Default()), width) << cid;
    }
    EXPECT_EQ(font.DW2_w1, -900);
    // Under a CID with an array, three numbers describe one glyph, so six give entries for 20 and
    // 21; the range 30 to 31 stays one entry.
    EXPECT_EQ(font.W2,
              (std::vector<TPDFW2Entry>{{20, 20, -1000, 500, 880}, {21, 21, -900, 400, 800}, {30, 31, 1, 2, 3}}));
    // Identity-H takes two bytes per code, high byte first: 1 and 2 make 0x102, and the lone 3 is
    // dropped.
    EXPECT_EQ(Fonts.GetCodeList("\1\2\3"), TVavezUZOCodeList{{0x102}});
    EXPECT_EQ(Fonts.GetWideMap(1), u"fi");
    EXPECT_EQ(Fonts.GetWideMap(2), u"");
}

// Where entries overlap, a CID takes the entry that starts nearest below or at it, the last listed of those that start
// together, and the default beyond that entry's end: a lone CID inside a range cuts the range short there.
TEST_F(FontCollection, GivesEachCIDTheEntryThatStartsNearestBelowIt) {
    const auto& font = SelectComposite("/Encoding /Identity-V",
                                       "/Subtype /CIDFontType2 /FontDescriptor << >> /DW 900 "
                                       "/W [32 [500] 0 60 400 61 [300] 62 100 200 70 [700] 70 72 800] "
                                       "/W2 [20 [-1000 500 880] 0 40 -1 2 3 20 [-900 400 800] 50 [-800 300 700]]");
    // CID 33 lies within 0 to 60, but the entry at 32 starts nearer and ends at 32, so the default
    // 900 applies. At 70 the later entry, 70 to 72, wins with 800, and 73 does not fall back to
    // the range 62 to 100.
    const std::pair<int, int> widths[] = {{0, 400},  {31, 400}, {32, 500}, {33, 900}, {60, 900}, {61, 300},
                                          {62, 200}, {69, 200}, {70, 800}, {72, 800}, {73, 900}, {100, 900}};
    for (const auto& [cid, width] : widths) {
        EXPECT_EQ(font.CIDWidths->Find(cid).value_or(font.CIDWidths->Default()), width) << cid;
    }
    // The stored list is sorted and free of overlaps: 0 to 40 is cut to end at 19, and the second
    // entry for 20 replaces the first.
    EXPECT_EQ(font.W2,
              (std::vector<TPDFW2Entry>{{0, 19, -1, 2, 3}, {20, 20, -900, 400, 800}, {50, 50, -800, 300, 700}}));
}

// A program that is damaged throughout is replaced by a face, as one that is not embedded would be; one that is only
// unusual draws itself.
TEST_F(FontCollection, ReplacesAnEmbeddedProgramThatCannotBeDrawn) {
    // Builds a one-glyph font whose units per em can be set. The TrueType format allows 16 and
    // more, so 0 and 8 count as damage and 16 is just valid.
    const auto trueType = [](int unitsPerEm) {
        return testing::TinyFont({testing::Triangle(700)},
                                 {{"head", BuildHeadTable({.unitsPerEm = static_cast<uint16_t>(unitsPerEm)})}});
    };
    AddStream(1, "");
    AddStream(2, trueType(0));
    AddStream(3, trueType(8));
    AddStream(4, trueType(16));
    AddStream(5, testing::TinyType1{.Room = 47098}.PFB());
    // Left open on purpose: each case adds its own FontFile2 and the closing brackets.
    const std::string simple =
        "/Subtype /TrueType /BaseFont /Lost /Encoding /WinAnsiEncoding /FontDescriptor << /Flags 32";
    const std::pair<std::string, bool> cases[] = {
        {"/Subtype /Type1 /BaseFont /Lost /FontDescriptor << /FontFile3 1 0 R >>", true},
        {simple + " /FontFile2 2 0 R >>", true},
        {simple + " /FontFile2 3 0 R >>", true},
        {simple + " /FontFile2 4 0 R >>", false},
        {"/Subtype /Type1 /BaseFont /Lost /FontDescriptor << /Flags 32 /FontFile 5 0 R >>", false},
    };
    for (const auto& [entries, isReplaced] : cases) {
        const auto& font = Select(entries);
        // Embedded stays true after a replacement, as the document does carry a program;
        // Substituted tells whether another face draws in its place.
        EXPECT_TRUE(font.Embedded) << entries;
        EXPECT_EQ(font.Substituted, isReplaced) << entries;
        if (isReplaced) {
            EXPECT_FALSE(testing::Drawn(*font.Rasterizer, "A").empty()) << entries;
        }
    }
    // This outline is the tiny program's own, so the font is really drawn by it and not merely
    // reported as kept.
    EXPECT_EQ(testing::Drawn(*Select(cases[4].first).Rasterizer, "A"), "M 40 20 L 45 20 Z");
    const auto& composite = SelectComposite(
        "/Encoding /Identity-H", "/Subtype /CIDFontType2 /BaseFont /Lost /FontDescriptor << /FontFile2 2 0 R >>");
    EXPECT_TRUE(composite.Embedded && composite.Substituted);
}

// Some writers put TrueType programs into streams that announce compact ones: the program's own bytes tell.
TEST_F(FontCollection, DrawsTrueTypeProgramsWhereCompactOnesAreAnnounced) {
    AddStream(1, ProgramOf("Liberation Serif"), "<< /Subtype /Type1C >>");
    AddStream(2, ProgramOf("Liberation Serif"), "<< /Subtype /CIDFontType0C >>");
    // A glyph map of two entries: CID 0 gives glyph 0, and CID 1 gives 0x44, which is 68 and hence
    // "GID:68" below.
    AddStream(3, std::string("\0\0\0\x44", 4));
    const auto& simple = Select(
        "/Subtype /Type1 /BaseFont /ABCDEF+Serif /Encoding /WinAnsiEncoding /FontDescriptor << /Flags 32 "
        "/FontFile3 1 0 R >>");
    EXPECT_TRUE(simple.Embedded && !simple.Substituted);
    ASSERT_TRUE(RasterizerAs<TPDFTrueTypeRasterizer2>(simple));
    EXPECT_EQ(testing::Drawn(*simple.Rasterizer, simple.Encoding['a']), DrawnByFace({"Liberation Serif"}, "a"));
    EXPECT_NEAR(simple.Widths['a'], 444, 1);

    const auto& composite = SelectComposite(
        "/Encoding /Identity-H", "/Subtype /CIDFontType0 /FontDescriptor << /FontFile3 2 0 R >> /CIDToGIDMap 3 0 R");
    // The map counts although the stream announces CIDFontType0C, because the bytes turn out to be
    // TrueType.
    EXPECT_TRUE(composite.Embedded && !composite.Substituted && composite.HasOwnCIDToGIDMap);
    ASSERT_TRUE(RasterizerAs<TPDFTrueTypeRasterizer2>(composite));
    EXPECT_EQ(composite.MappedCID(1), 0x44);
    const std::string drawn = testing::Drawn(*composite.Rasterizer, "GID:68");
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, DrawnByFace({"Liberation Serif"}, "GID:68"));
}

TEST_F(FontCollection, MapsTheGlyphsOfOpenTypeButNotOfABareCompactProgram) {
    AddStream(2, "\1\2");
    // The program is empty, so the announced subtype alone decides whether the map is taken.
    // Object 1 is replaced in each round, and the new font number makes the collection read it
    // afresh.
    for (const std::string kind : {"OpenType", "CIDFontType0C"}) {
        AddStream(1, "", "<< /Subtype /" + kind + " >>");
        const auto& font =
            SelectComposite("/Encoding /Identity-H",
                            "/Subtype /CIDFontType0 /CIDToGIDMap 2 0 R /FontDescriptor << /FontFile3 1 0 R >>");
        EXPECT_EQ(font.HasOwnCIDToGIDMap, kind == "OpenType");
    }
}

TEST_F(FontCollection, CutsStringsByAnEmbeddedCMap) {
    AddStream(1, "begincmap 1 begincidchar <20> 1 endcidchar endcmap ", "<< /CMapName /Own >>");
    const auto& font = SelectComposite("/Encoding 1 0 R", "/Subtype /CIDFontType0 /FontDescriptor << >>");
    EXPECT_TRUE(font.EncodingBuiltIn && font.SingleByteCMap);
    // The CMap maps 0x20 as a one-byte code. 0x81 takes the next byte with it, giving 0x8140, and
    // the last 0x81 has no partner and stands alone, marked as one byte. Unlike with Identity-H,
    // it is not dropped.
    EXPECT_EQ(Fonts.GetCodeList("\x20\x81\x40\x81"), (TVavezUZOCodeList{{0x20, true}, {0x8140}, {0x81, true}}));
}

// Codes of three and four bytes are told from the shorter ones by the code-space ranges, byte by byte; a byte that
// no range holds is a code by itself.
TEST_F(FontCollection, CutsStringsByTheCodeSpaceOfACMapWithLongCodes) {
    AddStream(1,
              "begincmap 4 begincodespacerange <00> <80> <A1A1> <FEFE> <8EA1A1A1> <8EA2FEFE> <8FA1A1> <8FFEFE> "
              "endcodespacerange 4 begincidrange <20> <7E> 1 <A1A1> <A1FE> 100 <8EA1A1A1> <8EA1A1FE> 200 "
              "<8FA1A1> <8FA1FE> 300 endcidrange endcmap ",
              "<< /CMapName /Long >>");
    const auto& font = SelectComposite("/Encoding 1 0 R", "/Subtype /CIDFontType0 /FontDescriptor << >>");
    // Near the end, 8E A3 fails at its second byte, since the four-byte range allows A1 to A2
    // there, so 8E stands alone. A3 could then begin a two-byte code, but the string ends. FF fits
    // no range at all.
    const TVavezUZOCodeList codes = Fonts.GetCodeList("\x41\x8E\xA1\xA1\xA3\xA1\xA2\x8F\xA1\xA2\xFF\x8E\xA3");
    EXPECT_EQ(codes, (TVavezUZOCodeList{
                         {0x41, true}, {0x8EA1A1A3}, {0xA1A2}, {0x8FA1A2}, {0xFF, true}, {0x8E, true}, {0xA3, true}}));
    std::vector<int> cids;
    for (const ShownCode code : codes) cids.push_back(Fonts.CMaps().ResourceCMapGetValue(font.GIDToCIDMap, code));
    // A CID is the range's first CID plus the distance from its first code: 0x41 is 33 after 0x20,
    // giving 1 + 33 = 34, and 0x8EA1A1A3 gives 200 + 2. Codes that no range maps give -1.
    EXPECT_EQ(cids, (std::vector<int>{34, 202, 101, 301, -1, -1, -1}));

    // A predefined CMap of four-byte codes: U+3042 and U+20B9F of the Japanese collection.
    const auto& utf32 =
        SelectComposite("/Encoding /UniJIS-UTF32-H", "/Subtype /CIDFontType0 /FontDescriptor << >>", "Japan1");
    cids.clear();
    // The length is passed because the codes contain zero bytes, at which a plain literal would
    // end.
    for (const ShownCode code : Fonts.GetCodeList(std::string("\0\0\x30\x42\0\2\x0B\x9F", 8))) {
        cids.push_back(Fonts.CMaps().ResourceCMapGetValue(utf32.GIDToCIDMap, code));
    }
    EXPECT_EQ(cids, (std::vector<int>{843, 13803}));
}

TEST_F(FontCollection, FindsTheGlyphsOfSubstitutesByCharacter) {
    const struct {
        std::string CMap, Subtype, Ordering;
        int Code;
        std::string Glyph;
    } cases[] = {{"90ms-RKSJ-H", "CIDFontType2", "Japan1", 0x82A0, "U+3042"},
                 {"90ms-RKSJ-H", "CIDFontType0", "Japan1", 'A', "U+0041"},
                 {"Identity-H", "CIDFontType0", "Identity", 34, "U+0041"},
                 {"Identity-H", "CIDFontType2", "Identity", 8, "U+0025"},
                 {"Identity-H", "CIDFontType2", "Identity", 112, "U+00E9"},
                 {"KSCms-UHC-H", "CIDFontType0", "Korea1", 0xB0A1, "U+AC00"}};
    // With Identity the font type decides how a number is read: 34 in a CIDFontType0 is 'A' (34 +
    // 31 = 65), while 8 in a CIDFontType2 is '%' (8 + 29 = 37). That offset does not hold
    // throughout: 112 gives U+00E9, not 141.
    for (const auto& test : cases) {
        const auto& font = SelectComposite(
            "/Encoding /" + test.CMap, "/Subtype /" + test.Subtype + " /FontDescriptor << /Flags 6 >>", test.Ordering);
        // Stops the test on a mismatch, because the lines below dereference the character read
        // from the expected name.
        ASSERT_EQ(Fonts.GetSubstituteGlyphName(test.Code), test.Glyph) << test.CMap;
        // The substitute's own face may lack the character, so the width is compared with the
        // installed face that is found for it.
        const auto* face = platform::InstalledFace::FindForCharacter(
            RasterizerAs<TPDFSimpleTrueTypeRasterizer>(font)->Font(), *UnicodeInGlyphName(test.Glyph));
        const int glyph = face->GlyphIndex(*UnicodeInGlyphName(test.Glyph));
        EXPECT_NE(glyph, 0) << test.Glyph;
        EXPECT_EQ(AdvanceOf(font, test.Glyph), face->GlyphWidth(glyph)) << test.Glyph;
    }
    // Still asks about the last case, the Korean font, so that case has to remain at the end of
    // the table.
    EXPECT_EQ(Fonts.GetWideMap(0xB0A1), u"가");
}

}  // namespace
}  // namespace quorio::pdf
