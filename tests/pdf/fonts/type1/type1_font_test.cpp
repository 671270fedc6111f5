/*
 * Checks the Type 1 decoder from loading a program, through its clear and encrypted portions, to
 * the outlines of its glyphs. Installed fonts are compared with FreeType, while small programs
 * built from text pin down single features with drawings worked out by hand. Loading comes first,
 * as it finds the portions that the two decoding steps then read, and glyphs are asked for last.
 * Programs arrive as strings, files or PDF streams, and the later tests feed in wrong lengths, cut
 * ends and changed bytes to see what is refused and what can still be drawn.
 */
#include <gtest/gtest.h>

#include "pdf/fonts/outline_checks.h"
#include "pdf/fonts/type1/decoder.h"
#include "pdf/fonts/type1/tiny_type1.h"
#include "pdf/objects/structure.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

std::unique_ptr<TPDFType1Decoder> Load(const std::string& pfb) {
    auto font = std::make_unique<TPDFType1Decoder>();
    // The steps are joined by `&&` and so run in this order, stopping at the first that fails. The
    // expectation does not end the test, so the font is returned even then.
    EXPECT_TRUE(font->LoadPFBFromString(pfb) && font->DecodeFontDict() && font->DecodeEncryptedPortion());
    return font;
}

TEST(Type1Font, OutlinesAdvancesAndEncodingsAgreeWithFreeType) {
    for (const char* file :
         {"NimbusRoman-Regular.pfb", "Z003-MediumItalic.pfb", "StandardSymbolsPS.pfb", "D050000L.pfb"}) {
        const auto font = Load(InstalledFontFile(file));
        const ReferenceFont reference(InstalledFontFile(file));
        // Glyphs are matched by name below, so equal counts are what shows that the decoder has no
        // extra ones.
        ASSERT_EQ(font->CharStringCount(), reference.GlyphCount());
        for (int glyph = 0; glyph < reference.GlyphCount(); ++glyph) {
            const std::string name = reference.GlyphName(glyph);
            EXPECT_TRUE(SameOutline(font->GetGlyph(name), reference.Outline(glyph))) << file << " " << name;
        }
        for (int code = 0; code < kSimpleCodeCount; ++code) {
            // Codes that FreeType leaves without a glyph are not compared.
            if (reference.EncodedName(code) == ".notdef") continue;
            EXPECT_EQ(font->GetEncoding()[code], reference.EncodedName(code));
        }
    }
}

TEST(Type1Font, ReadsEveryWayOfStoringCharstrings) {
    // The name of the reading procedure is the font's own choice, hence "Fetch" beside the two
    // customary ones.
    for (const TinyType1& source :
         {TinyType1{}, {.ReadName = "-|"}, {.ReadName = "Fetch"}, {.LenIV = 0}, {.LenIV = -1}, {.Hexadecimal = true}}) {
        const auto font = Load(source.PFB());
        EXPECT_EQ(Drawn(*font, "A"), "M 40 20 L 45 20 Z");
        EXPECT_EQ(Drawn(*font, "GID:0"), "M 40 20 L 45 20 Z");
        // The font has one glyph, so "GID:1" is the first number past the end; "a" shows that case
        // counts.
        for (const char* name : {"a", "GID:1", "GID:x", "GID:-1"}) EXPECT_FALSE(font->GetGlyph(name).Served) << name;
    }
}

TEST(Type1Font, DocumentsThatEmbedOneProgramShareItsGlyphsAndNoOthers) {
    struct Case {
        TinyType1 Source;
        const char* Drawing;
    };
    // The second program is as long as the first and differs in one operand, so length alone
    // cannot tell them apart. The third draws the same from other bytes, and in the last the
    // difference lies in a subroutine, not in the glyph.
    const Case cases[] = {
        {{}, "M 40 20 L 45 20 Z"},
        {{.Glyphs = {{"A", "30 500 hsbw 10 20 rmoveto 7 hlineto closepath endchar"}}}, "M 40 20 L 47 20 Z"},
        {{.Glyphs = {{"A", "30 500 hsbw 10 20 rmoveto 5 hlineto closepath endchar"}}, .LenIV = 0}, "M 40 20 L 45 20 Z"},
        {{.Glyphs = {{"A", "30 500 hsbw 10 20 rmoveto 0 callsubr closepath endchar"}}, .Subrs = {"6 hlineto return"}},
         "M 40 20 L 46 20 Z"},
    };
    // Each program is embedded, compressed, by documents of its own, in turns, so that each could take another's.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [source, drawing] : cases) {
            TPDFStructure document;
            TPDFType1Decoder font;
            ASSERT_TRUE(font.LoadPFBFromPDFStream(*document.NewStream(source.PFB(), true)));
            ASSERT_TRUE(font.DecodeFontDict() && font.DecodeEncryptedPortion());
            EXPECT_EQ(Drawn(font, "A"), drawing) << round;
        }
    }
}

TEST(Type1Font, SplitsAFontFileStreamByItsContentWhereItsLengthsAreWrong) {
    // This is 32 bytes long. The cases below that shorten it by 9, 4, 2 and 1 put the border
    // inside "currentfile", inside "eexec", before the line break, and between its two bytes.
    const std::string clear = "9 dict begin currentfile eexec\r\n";
    const std::string encrypted = TinyType1().Encrypted();
    const std::string hexadecimal = TinyType1{.Hexadecimal = true}.Encrypted();
    std::string trailer = "\n";
    // The trailer has 1 + 8 * 65 + 12 = 533 bytes, of which 512 are the customary zeros.
    for (int line = 0; line < 8; ++line) trailer += std::string(64, '0') + "\n";
    trailer += "cleartomark\n";
    struct Case {
        std::string Program;
        int64_t Length1, Length2, Length3;
        std::pair<bool, bool> Found;  ///< the portions, and the glyph
    };
    const int64_t clearSize = std::ssize(clear), encryptedSize = std::ssize(encrypted);
    // The last case has no "eexec" to split at, so neither portions nor glyph may be found. Two
    // lengths of `INT32_MAX` add up to more than 32 bits can hold.
    const Case cases[] = {
        {clear + encrypted, clearSize, encryptedSize, 0, {true, true}},
        {clear + encrypted + trailer, clearSize, encryptedSize, std::ssize(trailer), {true, true}},
        {clear + encrypted, clearSize - 9, encryptedSize + 9, 0, {true, true}},
        {clear + encrypted, clearSize - 4, encryptedSize + 4, 0, {true, true}},
        {clear + encrypted, clearSize - 2, encryptedSize + 2, 0, {true, true}},
        {clear + encrypted, clearSize - 1, encryptedSize + 1, 0, {true, true}},
        {clear + hexadecimal, clearSize - 2, std::ssize(hexadecimal) + 2, 0, {true, true}},
        {clear + encrypted, clearSize, encryptedSize, 532, {true, true}},
        {clear + encrypted, clearSize, 0, 0, {true, true}},
        {clear + encrypted, INT32_MAX, INT32_MAX, INT32_MAX, {true, true}},
        {clear + encrypted + trailer, -1, -clearSize, INT32_MIN, {true, true}},
        {clear + encrypted + trailer, 0, 0, 0, {true, true}},
        {clear + encrypted + trailer, clearSize + 20, encryptedSize - 20, 0, {true, true}},
        {clear + encrypted + trailer, clearSize, encryptedSize / 2, 100, {true, true}},
        {clear + hexadecimal + trailer, 7, 7, 7, {true, true}},
        {"9 dict begin " + encrypted, 0, 0, 0, {false, false}},
    };
    for (const auto& [program, length1, length2, length3, found] : cases) {
        TPDFStructure store;
        TPDFStream* stream = store.NewStream(program, true);
        for (const auto& [key, length] : {std::pair{"Length1", length1}, {"Length2", length2}, {"Length3", length3}}) {
            stream->Dictionary()->AddNumber(key, static_cast<double>(length));
        }
        TPDFType1Decoder font;
        // Loading needs a statement of its own, because the order in which the arguments of
        // `std::pair` are evaluated is not fixed.
        const bool hasPortions = font.LoadPFBFromPDFStream(*stream);
        EXPECT_EQ(std::pair(hasPortions, font.DecodeEncryptedPortion() && font.GetGlyph("A").Served), found)
            << length1 << " " << length2 << " " << length3 << " " << program.substr(program.size() - 12);
    }

    TPDFStructure store;
    // A stream may also hold a whole PFB file, segment headers included, with no lengths in its
    // dictionary.
    EXPECT_TRUE(TPDFType1Decoder().LoadPFBFromPDFStream(*store.NewStream(TinyType1().PFB(), false)));
}

TEST(Type1Font, ReadsAFileOrRefusesWhatIsNone) {
    const ScratchFolder folder;
    TPDFType1Decoder font;
    EXPECT_TRUE(font.LoadPFBFromFile(folder.Write("tiny.pfb", TinyType1().PFB())));
    EXPECT_TRUE(font.DecodeFontDict() && font.DecodeEncryptedPortion());
    EXPECT_EQ(Drawn(font, "A"), "M 40 20 L 45 20 Z");
    // The second name is the folder itself, which exists but is no font file.
    for (const std::string& name : {folder.Path("missing.pfb"), folder.Path()}) {
        EXPECT_FALSE(TPDFType1Decoder().LoadPFBFromFile(name)) << name;
    }
}

TEST(Type1Font, ReadsTheEncodingAndAppliesTheMatrix) {
    // The entries are spaced as tightly as PostScript allows. "8#102" is octal for 66, and 256
    // lies one past the last code.
    const auto slanted = Load(TinyType1{.Entries = "/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for "
                                                   "dup 65/B put dup 8#102 /C put dup 256 /D put readonly def "
                                                   "/FontBBox{0 -1 2 3}def /FontMatrix [0.001 0 .0002 1e-3 0 0] def"}
                                  .PFB());
    EXPECT_EQ(slanted->GetEncoding()[65] + slanted->GetEncoding()[66], "BC");
    EXPECT_EQ(slanted->FontDict().FontBBox, (std::vector<double>{0, -1, 2, 3}));
    // The matrix adds a fifth of y to x, and the shift is added unslanted: 40 + 20 / 5 + 100 =
    // 144, and 20 + 50 = 70.
    EXPECT_EQ(Drawn(*slanted, "A", {100, 50}), "M 144 70 L 149 70 Z");

    const auto doubled = Load(TinyType1{.Entries = "/FontMatrix [0.002 0 0 0.002 0 0 9] def"}.PFB());
    EXPECT_EQ(doubled->FontMatrixScaling(), 2);
    // The scale of 2 applies to the shift as well: (40 + 100) * 2 = 280. The seventh number of the
    // matrix has no effect.
    EXPECT_EQ(Drawn(*doubled, "A", {100, 0}), "M 280 40 L 290 40 Z");
}

TEST(Type1Font, RunsFlexesAccentsAndSubroutines) {
    // Subroutine 1 opens a flex, 2 records a point, and 0 closes it. The first move goes to the
    // reference point, 12 0 from a start at 7 0, and the next leads back to 8 0, the first control
    // point. A flex needs seven moves, so `flex` adds the last.
    const std::string sixPoints =
        "1 callsubr 5 0 rmoveto 2 callsubr -4 0 rmoveto 2 callsubr 1 1 rmoveto 2 callsubr "
        "3 hmoveto 2 callsubr 3 hmoveto 2 callsubr 1 -1 rmoveto 2 callsubr ";
    const std::string flex =
        "7 300 hsbw 0 vmoveto " + sixPoints + "1 hmoveto 2 callsubr 50 17 0 0 callsubr 4 vlineto endchar";
    // Number 4 has a line after its "return" that must not be drawn, and number 5 calls itself
    // without end.
    TinyType1 source{.Subrs = {"3 0 callothersubr pop pop setcurrentpoint return", "0 1 callothersubr return",
                               "0 2 callothersubr return", "return", "9 hlineto return 9 vlineto",
                               "1 hlineto 5 callsubr 5 callsubr 5 callsubr 5 callsubr"}};
    // In the accented letter the accent is moved by 30 + 100 - 7 = 123 and 200, so its start at 7
    // 0 lands on 130 200. In the case after it, call 3 of "callothersubr" gives back 3, whose
    // subroutine merely returns; had it given 4, the line would go on to 19 2. In the next, 65536
    // / 1000 is 65.536, division by zero counts as 0, and the program ends within a number.
    const std::pair<std::string, const char*> cases[] = {
        {flex, "M 7 0 C 8 0 9 1 12 1 C 15 1 16 0 17 0 L 17 4 Z"},
        {"7 300 hsbw 0 vmoveto " + sixPoints + "50 17 0 0 callsubr endchar", ""},
        {"30 500 hsbw 7 100 200 65 194 seac",
         "M 40 20 L 45 20 Z M 130 200 C 131 200 132 201 135 201 C 138 201 139 200 140 200 L 140 204 Z"},
        {"1 2 500 0 sbw 0 hmoveto 4 callsubr 99 callsubr 4 1 3 callothersubr pop callsubr endchar", "M 1 2 L 10 2 Z"},
        {"0 0 hsbw #FF #00 #01 #00 #00 1000 div 1 0 div rlineto #F7", "M 0 0 L 65.536 0 Z"},
        // An accented letter whose codes do not both name glyphs of the font is no glyph, whatever came before.
        {"30 500 hsbw 10 20 rmoveto 5 hlineto closepath 7 100 200 65 -88 seac", ""},
        {"30 500 hsbw 10 20 rmoveto 5 hlineto closepath 7 100 200 636 194 seac", ""},
        {"30 500 hsbw 10 20 rmoveto 5 hlineto closepath 7 100 200 66 194 seac", ""},
    };
    // "seac" names its parts by standard codes, where 65 is "A" and 194 is "acute", so both must
    // be in the font.
    source.Glyphs["acute"] = flex;
    for (const auto& [code, expected] : cases) {
        source.Glyphs["test"] = code;
        EXPECT_EQ(Drawn(*Load(source.PFB()), "test"), expected) << code;
    }
    source.Glyphs["test"] = "0 0 hsbw 5 callsubr endchar";
    // The subroutine draws before it calls itself four times, so the work grows fourfold with
    // depth and has to be cut off. Just the start is compared, as the place of the cut is not part
    // of the test.
    EXPECT_TRUE(Drawn(*Load(source.PFB()), "test").starts_with("M 0 0 L 1 0 L 2 0"));
}

TEST(Type1Font, RefusesOrSurvivesDamagedFiles) {
    const std::string sound = TinyType1{.Subrs = {"return"}, .Entries = "/Encoding 256 array dup 1 /A put def"}.PFB();
    // In turn: nothing at all, a file without its first segment header, one without its end
    // marker, and a segment that claims 0xFFFFFFFF bytes.
    for (const std::string& file :
         {std::string(), sound.substr(6), sound.substr(0, sound.size() - 2), Words({0x8001, -1, -1})}) {
        EXPECT_FALSE(TPDFType1Decoder().LoadPFBFromString(file));
    }
    // Decoding before anything is loaded must fail, not crash.
    EXPECT_FALSE(TPDFType1Decoder().DecodeEncryptedPortion());

    // The number before "dict" only makes room, and subsets often make more than they fill, or less. Only a program
    // that ends inside a charstring is refused, though what was read of it stays readable.
    const struct {
        size_t Room;
        size_t Lost;  ///< the bytes cut from the end
        bool IsSound;
    } cases[] = {
        {2, 0, true},
        {3, 0, true},
        {47098, 0, true},
        {1, 0, true},
        {0, 0, true},
        {9, std::string_view("end end").size(), true},
        {2, std::string_view(" ND\nend end").size() + 1, false},
        {9, std::string_view(" ND\nend end").size() + 1, false},
    };
    // "B" sorts after "A" and so is stored last. Losing the 7 bytes of "end end" leaves it whole,
    // while losing 12 takes the last byte of its charstring.
    for (const auto& [room, lost, isSound] : cases) {
        TinyType1 twoGlyphs{.Room = room};
        twoGlyphs.Glyphs["B"] = "30 500 hsbw 10 20 rmoveto 7 hlineto closepath endchar";
        const std::string encrypted = twoGlyphs.Encrypted();
        TPDFStructure store;
        TPDFType1Decoder font;
        const std::string clear = "9 dict begin currentfile eexec\n";
        // Cutting the encrypted bytes cuts the plain text at the same place, since one byte stands
        // for one and the key depends on earlier bytes alone.
        TPDFStream* stream = store.NewStream(clear + encrypted.substr(0, encrypted.size() - lost), true);
        stream->Dictionary()->AddNumber("Length1", static_cast<double>(clear.size()));
        ASSERT_TRUE(font.LoadPFBFromPDFStream(*stream));
        EXPECT_EQ(font.DecodeEncryptedPortion(), isSound) << room << " " << lost;
        EXPECT_EQ(Drawn(font, "A"), "M 40 20 L 45 20 Z") << room << " " << lost;
        EXPECT_EQ(Drawn(font, "B"), isSound ? "M 40 20 L 47 20 Z" : "") << room << " " << lost;
    }

    // Damage must be survived, and must cost no more than it breaks: of copies with a few bytes changed, many still
    // draw a glyph as the whole font does.
    const std::string a = Drawn(*Load(sound), "A");
    // With an empty drawing, copies that draw nothing would count as matches below.
    ASSERT_NE(a, "");
    int drawn = 0;
    ForEachDamagedCopy(sound, [&](const std::string& file) {
        // The results are ignored on purpose: the later steps must also cope with a font whose
        // earlier ones failed.
        TPDFType1Decoder font;
        font.LoadPFBFromString(file);
        font.DecodeFontDict();
        font.DecodeEncryptedPortion();
        font.GetGlyph("GID:0");
        drawn += Drawn(font, "A") == a;
    });
    // The bound lies below the measured count, to leave some room for change.
    EXPECT_GE(drawn, 45) << "of 300 copies";  // 58 draw as the whole font
}

}  // namespace
}  // namespace quorio::pdf
