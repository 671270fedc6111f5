#include <gtest/gtest.h>

#include "pdf/fonts/outline_checks.h"
#include "pdf/fonts/truetype/parser.h"
#include "pdf/fonts/type1/charstring_text.h"
#include "pdf/fonts/type1/decoder.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;
using namespace std::string_literals;
using Texts = std::vector<std::string>;

std::string Index(const Texts& items) {
    if (items.empty()) return Words({0});
    std::string offsets = Words({static_cast<int>(items.size())}) + "\2" + Words({1});
    std::string data;
    for (const std::string& item : items) AppendU16BE(offsets, (data += item).size() + 1);
    return offsets + data;
}

std::string CodeIndex(Texts programs) {
    for (std::string& program : programs) program = Assemble(program);
    return Index(programs);
}

/// A DICT operand of a fixed size.
std::string Operand(size_t value) {
    return "\x1C" + Words({static_cast<int>(value)});
}

/// Lays tables out behind room for the start of the file, so that their offsets are known as they are added.
struct TinyCff {
    static constexpr size_t kStartSize = 300;
    std::string Top;
    Texts GlobalSubrs;
    std::string Tables;

    explicit TinyCff(const Texts& glyphs) { Top = Add(CodeIndex(glyphs)) + "\x11"; }

    std::string Add(const std::string& table) {
        Tables += table;
        return Operand(kStartSize + Tables.size() - table.size());
    }

    /// Gives the entry that points to a new Private DICT, which says that it takes `size` bytes.
    std::string AddPrivate(const Texts& subrs, size_t size = 4) {
        return Operand(size) + Add(Operand(4) + "\x13" + CodeIndex(subrs)) + "\x12";
    }

    std::string File() const {
        std::string start = "\1\0\4\2"s + Index({"Tiny"}) + Index({Top}) + Index({"own (\\"}) + CodeIndex(GlobalSubrs);
        start.resize(kStartSize);
        return start + Tables;
    }
};

std::unique_ptr<TPDFType1Decoder> Load(const std::string& file) {
    auto font = std::make_unique<TPDFType1Decoder>();
    EXPECT_TRUE(font->LoadCFFFromString(file));
    return font;
}

std::string BareCff(const char* openTypeFile) {
    TPDFTrueTypeParser wrapper;
    wrapper.LoadFromString(InstalledFontFile(openTypeFile));
    return std::string(wrapper.GetCFFData());
}

void ExpectSameNames(const TPDFType1Decoder& font, const ReferenceFont& reference) {
    ASSERT_EQ(font.CharStringCount(), reference.GlyphCount());
    for (int glyph = 0; glyph < reference.GlyphCount(); ++glyph)
        EXPECT_EQ(font.GetCharStringName(glyph), reference.GlyphName(glyph));
    for (int code = 0; code < kSimpleCodeCount; ++code) {
        if (reference.EncodedName(code) == ".notdef") continue;
        // Some versions of FreeType repeat the name of code 172 of the Expert encoding at 175.
        const bool isRepeat = code == 175 && reference.EncodedName(code) == "Dotaccentsmall";
        EXPECT_EQ(font.GetEncoding()[code], isRepeat ? "Macronsmall" : reference.EncodedName(code)) << code;
    }
}

TEST(CffFont, OutlinesAdvancesAndNamesAgreeWithFreeType) {
    for (const char* file : {"NimbusRoman-Regular.otf", "Z003-MediumItalic.otf", "C059-BdIta.otf", "D050000L.otf"}) {
        const auto font = Load(InstalledFontFile(file));
        const ReferenceFont reference(BareCff(file));  // so that it takes the advances from the charstrings too
        ExpectSameNames(*font, reference);
        for (int glyph = 0; glyph < reference.GlyphCount(); ++glyph) {
            const std::string name = reference.GlyphName(glyph);
            EXPECT_TRUE(SameOutline(font->GetGlyph(name), reference.Outline(glyph))) << file << " " << name;
        }
    }
}

TEST(CffFont, BuiltInTablesAgreeWithFreeType) {
    const auto check = [](size_t glyphCount, const std::string& charset, size_t predefinedCharset, size_t encoding) {
        TinyCff cff(Texts(glyphCount, "endchar"));
        cff.Top +=
            (charset.empty() ? Operand(predefinedCharset) : cff.Add(charset)) + "\x0F" + Operand(encoding) + "\x10";
        ExpectSameNames(*Load(cff.File()), ReferenceFont(cff.File()));
    };
    check(392, "\2" + Words({1, 390}), 0, 0);  // every standard string, and the font's first own one
    check(229, "", 0, 0);
    check(166, "", 1, 1);
    check(87, "", 2, 1);
}

// The codes after an encoding's runs give further codes to glyphs named by their strings, and may take over a code
// that a run gave.
TEST(CffFont, ReadsTheSupplementsOfAnEncoding) {
    const struct {
        std::string Encoding, Names;
        bool IsWhole;
    } cases[] = {
        {"\x80\2\x41\x42\2\xAE\0\2\x41\0\4"s, "numbersign exclam exclam .notdef", true},
        {"\x81\1\x41\1\1\xAE\0\3"s, "space exclam quotedbl .notdef", true},
        {"\x80\1\x41\5\xAE\0\2"s, "space .notdef exclam .notdef", false},  // the supplements that are there count
    };
    for (const auto& test : cases) {
        TinyCff cff(Texts(5, "endchar"));
        cff.Top += cff.Add(test.Encoding) + "\x10";
        const TPDFCharsetNames names = Load(cff.File())->GetEncoding();
        EXPECT_EQ(names[65] + " " + names[66] + " " + names[174] + " " + names[67], test.Names);
        if (!test.IsWhole) continue;
        const ReferenceFont reference(cff.File());
        for (const int code : {65, 66, 174}) EXPECT_EQ(names[code], reference.EncodedName(code)) << test.Names;
    }
}

TEST(CffFont, IgnoresWhatAnEncodingHasTooMuch) {
    TinyCff cff(Texts(5, "endchar"));
    cff.Top += cff.Add("\x81\2\xFE\2\x41\x09") + "\x10";
    const TPDFCharsetNames names = Load(cff.File())->GetEncoding();
    EXPECT_EQ(names[254] + " " + names[255] + " " + names[65] + " " + names[66], "space exclam numbersign .notdef");
}

TEST(CffFont, RunsEveryKindOfOperator) {
    const std::string nineStems = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 hstem 1 1 hintmask #05 #05 ";
    const std::pair<std::string, const char*> cases[] = {
        {"500 1 2 rmoveto 3 4 5 hlineto", "M 1 2 L 4 2 L 4 6 L 9 6 Z"},
        {nineStems + "#1C #FF #38 #FF #00 #01 #80 #00 rlineto #0C", "M 0 0 L -200 1.5 Z"},
        {"1 2 10 3 4 5 6 hflex", "M 0 0 C 1 0 3 10 6 10 C 10 10 15 0 21 0 Z"},
        {"1 2 3 4 5 6 7 8 9 hflex1", "M 0 0 C 1 2 4 6 9 6 C 15 6 22 14 31 0 Z"},
        {"1 1 1 1 1 1 2 2 2 2 2 2 50 flex", "M 0 0 C 1 1 2 2 3 3 C 5 5 7 7 9 9 Z"},
        {"2 1 2 1 2 1 2 1 2 1 7 flex1", "M 0 0 C 2 1 4 2 6 3 C 8 4 10 5 17 0 Z"},
        {"1 2 1 2 1 2 1 2 1 2 7 flex1", "M 0 0 C 1 2 2 4 3 6 C 4 8 5 10 0 17 Z"},
        {"7 2 sub 3 mul 1 add sqrt neg 9 -2 div abs rlineto", "M 0 0 L -4 4.5 Z"},
        {"1 0 and 1 0 or 0 not 2 2 eq rlineto", "M 0 0 L 0 1 L 1 2 Z"},
        {"1 2 3 3 1 roll drop exch 1 index dup rlineto", "M 0 0 L 1 3 L 2 4 Z"},
        {"8 32 put 9 33 put 32 get 1 2 5 4 ifelse rlineto", "M 0 0 L 8 2 Z"},
        {"-107 callsubr -107 callgsubr 5 callsubr", "M 0 0 L 1 0 L 1 2 Z"},
        {"500 10 20 32 33 endchar 1 hlineto", "M 0 0 L 3 0 Z M 14 20 L 14 25 Z"},
        // An accented letter whose codes do not both name glyphs of the font is no glyph, whatever came before.
        {"500 1 2 rmoveto 3 hlineto 0 0 636 -88 endchar", ""},
        {"500 1 2 rmoveto 3 hlineto 0 0 32 65 endchar", ""},
    };
    for (const auto& [code, expected] : cases) {
        TinyCff cff({code, "9 1 1 hstem hintmask #05 3 hlineto endchar", "9 4 hmoveto 5 vlineto endchar"});
        cff.Top += cff.AddPrivate({"1 hlineto return"});
        cff.GlobalSubrs = {"2 vlineto"};
        EXPECT_EQ(Drawn(*Load(cff.File()), ".notdef"), expected) << code;
    }
}

TEST(CffFont, BiasesAndBoundsCallsOfSubroutines) {
    for (const auto& [count, call] : {std::pair{1239, "-107 callsubr"}, {1240, "-1131 callsubr"}}) {
        TinyCff cff({call});
        Texts subrs(count, "return");
        subrs[0] = "1 hlineto "s + call + " " + call + " " + call + " " + call;
        cff.Top += cff.AddPrivate(subrs);
        EXPECT_TRUE(Drawn(*Load(cff.File()), "GID:0").starts_with("M 0 0 L 1 0 L 2 0"));
    }
}

std::string CidFont(const std::string& fdSelect, const std::string& topMatrix, size_t secondPrivateSize = 4) {
    const std::string twoThousandths = "\x1E\x2C\x3F";
    TinyCff cff(Texts(4, "-107 callsubr endchar"));
    const std::string first = cff.AddPrivate({"1 hlineto"});
    const std::string second = cff.AddPrivate({"2 hlineto"}, secondPrivateSize) + twoThousandths + Assemble("0 0") +
                               twoThousandths + Assemble("0 0 #0C #07");
    cff.Top += Assemble("0 0 0 #0C #1E") + cff.Add("\0"s + Words({700, 1, 9})) + "\x0F";
    cff.Top += cff.Add(Index({first, second})) + "\x0C\x24";
    cff.Top += cff.Add(fdSelect) + "\x0C\x25" + topMatrix;
    return cff.File();
}

TEST(CffFont, FindsGlyphsAndSubroutinesOfCidKeyedFonts) {
    const std::string list = "\0\0\0\1\7"s;
    const std::string ranges = "\3" + Words({3, 0}) + "\0"s + Words({2}) + "\1" + Words({3}) + "\7" + Words({99});
    for (const std::string& file : {CidFont(list, ""), CidFont(ranges, Assemble("1 0 0 1 0 0 #0C #07"))}) {
        const auto font = Load(file);
        EXPECT_EQ(font->GetCharStringName(1), "CID:700");
        EXPECT_EQ(Drawn(*font, "GID:700"), "M 0 0 L 2 0 Z");
        EXPECT_EQ(Drawn(*font, "GID:1"), "M 0 0 L 4 0 Z");
        EXPECT_EQ(Drawn(*font, "GID:9"), "");
    }
}

// A Private DICT that runs past the end of the data is the mark of a program cut short, which is refused whole: it has
// no glyphs, so that a face stands in for it. One that ends at the end of the data is sound, even an empty one there.
TEST(CffFont, RefusesAProgramWhosePrivateDictRunsPastTheEnd) {
    const std::string widths = Assemble("0 #14 0 #15");
    const struct {
        size_t Size;
        bool IsEmptyAtTheEnd;
        int GlyphCount;
    } cases[] = {{4, false, 2}, {3, false, 2}, {5, false, 0}, {19, false, 0}, {0, true, 2}, {1, true, 0}};
    for (const auto& [size, isEmptyAtTheEnd, glyphCount] : cases) {
        TinyCff cff({"3 hlineto endchar", "4 hlineto endchar"});
        cff.Top += Operand(size) + cff.Add(isEmptyAtTheEnd ? "" : widths) + "\x12";
        EXPECT_EQ(Load(cff.File())->CharStringCount(), glyphCount) << size << " " << isEmptyAtTheEnd;
    }
    EXPECT_EQ(Load(CidFont("\0\0\0\1\1"s, "", 4))->CharStringCount(), 4);
    EXPECT_EQ(Load(CidFont("\0\0\0\1\1"s, "", 5000))->CharStringCount(), 0);
}

TEST(CffFont, CanBeToldThatItIsCIDKeyed) {
    TinyCff cff(Texts(4, "3 hlineto endchar"));
    cff.Top += cff.Add("\0"s + Words({700, 1, 9})) + "\x0F";
    EXPECT_NE(Load(cff.File())->GetCharStringName(1), "CID:700");

    TPDFStructure store;
    TPDFType1Decoder font;
    font.ForceCIDFont();
    ASSERT_TRUE(font.LoadCFFFromPDFStream(*store.NewStream(cff.File(), false)));
    EXPECT_EQ(font.GetCharStringName(1), "CID:700");
    EXPECT_EQ(Drawn(font, "GID:700"), "M 0 0 L 3 0 Z");
}

TEST(CffFont, FindsItsTableInAnyWrapper) {
    const std::string openType = InstalledFontFile("D050000L.otf");
    EXPECT_NE(Drawn(*Load(Words({1, 0}) + openType.substr(4)), "a1"), "");
    EXPECT_FALSE(TPDFType1Decoder().LoadCFFFromString("OTTO" + Words({0, 0, 0, 0})));
}

// Damage must be survived, and must cost no more than it breaks: of copies with a few bytes changed, many still draw
// a glyph as the whole font does.
TEST(CffFont, SurvivesDamagedFonts) {
    for (const std::string& sound : {BareCff("StandardSymbolsPS.otf"), CidFont("\0\0\0\1\1"s, "")}) {
        const auto whole = Load(sound);
        int glyph = 1;
        while (Drawn(*whole, "GID:" + std::to_string(glyph)).empty()) ++glyph;
        const std::string name = "GID:" + std::to_string(glyph);
        const std::string first = Drawn(*whole, name);
        int drawn = 0;
        ForEachDamagedCopy(sound, [&](const std::string& file) {
            const auto font = Load(file);
            for (int glyph = 0; glyph < 200; ++glyph) font->GetGlyph("GID:" + std::to_string(glyph));
            drawn += Drawn(*font, name) == first;
        });
        EXPECT_GE(drawn, 80) << "of 300 copies";  // 141 and 102 draw as the whole font
    }
}

}  // namespace
}  // namespace quorio::pdf
