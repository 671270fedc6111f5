#include "pdf/fonts/substitution.h"

#include <gtest/gtest.h>

#include "pdf/fonts/cjk_substitution.h"

namespace quorio::pdf {
namespace {

using enum FontTechnology;

std::string Describe(const platform::TFont& font) {
    return font.Name + (font.Style.Bold ? " bold" : "") + (font.Style.Italic ? " italic" : "");
}

TEST(Substitution, FindsAFaceByNameOrFlags) {
    const std::tuple<std::string, int, std::string> cases[] = {
        {"ABCDEF+ArialMT", 0, "Arial"},
        {"Arial,BoldMT", 0, "Arial bold"},
        {"TimesNewRomanPS-BoldItalicMT", 0, "Times New Roman bold italic"},
        {"Courier-Oblique", 0, "Courier New italic"},
        {"Verdana-BoldItalic", 0, "Verdana bold italic"},
        {"DejaVuSerif-Medium", 0, "DejaVu Serif bold"},
        {"LiberationMono-Regular", 0, "Liberation Mono"},
        {"VerdanaItalic", 0, "Verdana italic"},
        {"Foo-Bold", 0, "Arial"},
        {"Foo", kFixedPitchFlag | kItalicFlag, "Courier New italic"},
        {"", kFixedPitchFlag | kSerifFlag, "Times New Roman"}};
    for (const auto& [name, flags, expected] : cases) {
        platform::TFont font;
        SubstituteFontByName(name, flags, font);
        EXPECT_EQ(Describe(font), expected) << name;
    }
}

TEST(Substitution, TellsAPostScriptStandardFontFromTheWindowsFaceOfItsRow) {
    using enum StandardFontIndex;
    const std::pair<std::string, StandardFontIndex> cases[] = {{"Courier", Courier},
                                                               {"Helvetica,Bold", HelveticaBold},
                                                               {"Times-BoldItalic", TimesBoldItalic},
                                                               {"ABCDEF+Times-Roman", TimesRoman},
                                                               {"Courier-ObliqueMT", CourierOblique},
                                                               {"CourierNew", None},
                                                               {"Arial-BoldMT", None},
                                                               {"TimesNewRomanPS-Italic", None},
                                                               {"HelveticaNeue-Roman", None},
                                                               {"Symbol", None},
                                                               {"Helvetica-Narrow", None},
                                                               {"Times", None}};
    for (const auto& [name, font] : cases) EXPECT_EQ(MatchPostScriptStandardFont(name), font) << name;
}

TEST(Substitution, TellsTheScriptOfACIDFont) {
    const std::tuple<std::string, std::string, int> cases[] = {{"V", "", 932},
                                                               {"UniGB-UCS2-H", "", 936},
                                                               {"ETen-B5-H", "", 950},
                                                               {"Identity-H", "Adobe-Korea1-2", 949},
                                                               {"Identity-H", "Adobe-Identity-0", 0},
                                                               {"", "Adobe-Japan1-2", 0}};
    for (const auto& [cmap, collection, codePage] : cases) {
        EXPECT_EQ(CJKCharsetFromCMapName(cmap, collection).CodePage, codePage) << cmap;
    }
}

TEST(Substitution, ChoosesACJKFaceByNameThenPanoseThenFlags) {
    const std::pair<MissingCIDFont, std::string> cases[] = {
        {{Type1, "MatissePlus-M", 0, "\2\13\1\11"}, "MS PMincho"},
        {{TrueType, "\x91\x76\xE9\x93,Bold"}, "SimSun"},
        {{Type1, "Foo", kSerifFlag, "\2\13\1\11"}, "MS PGothic"},
        {{Type1, "Foo", kSymbolicFlag, "\2\13"}, "MS Mincho"},
        {{Type1, "Foo", kFixedPitchFlag | kSymbolicFlag}, "MS PGothic"},
        {{TrueType, "Foo", kSerifFlag | kSymbolicFlag}, "MS PMincho"},
        {{TrueType, "Foo", kFixedPitchFlag}, "MS Mincho"},
        {{TrueType, "Foo"}, "Foo"}};
    for (const auto& [font, face] : cases) EXPECT_EQ(ChooseCJKFace(font), face) << font.FontName << font.Flags;

    EXPECT_EQ(Describe(MakeCJKSubstitute({TrueType, "MS-Mincho,Bold"}, "MS Mincho")), "MS Mincho bold");
    EXPECT_EQ(Describe(MakeCJKSubstitute({Type1, "Courier,Italic"}, "Courier,Italic")), "Courier New italic");
}

}  // namespace
}  // namespace quorio::pdf
