/*
 * Checks which face stands in for a font that a document names but does not carry. One table goes
 * through Latin names and descriptors, one through the names of the PostScript standard fonts, and
 * the rest through CID fonts, where the script is found first and a face is chosen by hints of
 * falling rank. Faces are compared as short texts of name and style, so a wrong style fails as
 * plainly as a wrong family.
 */
#include "pdf/fonts/substitution.h"

#include <gtest/gtest.h>

#include "pdf/fonts/cjk_substitution.h"

namespace quorio::pdf {
namespace {

using enum FontTechnology;

std::string Describe(const platform::TFont& font) {
    return font.Name + (font.Style.Bold ? " bold" : "") + (font.Style.Italic ? " italic" : "");
}

TEST(Substitution, FindsAFaceByNameOrDescriptor) {
    const FaceDescription none;
    const FaceDescription narrow{.IsNarrow = true};
    // An unknown family falls back to Arial, Times New Roman or Courier New, and a word in the
    // name outweighs the descriptor: FooSans is Arial despite the serif flag. Letters inside a
    // longer word do not count, so Academic is not bold although it contains "demi". A weight of
    // 600 is enough for bold. The narrow hint turns Arial into Arial Narrow but leaves
    // TimesNewRoman alone.
    const std::tuple<std::string, FaceDescription, std::string> cases[] = {
        {"ABCDEF+ArialMT", none, "Arial"},
        {"Arial,BoldMT", none, "Arial bold"},
        {"TimesNewRomanPS-BoldItalicMT", none, "Times New Roman bold italic"},
        {"Courier-Oblique", none, "Courier New italic"},
        {"Verdana-BoldItalic", none, "Verdana bold italic"},
        {"DejaVuSerif-Medium", none, "DejaVu Serif bold"},
        {"LiberationMono-Regular", none, "Liberation Mono"},
        {"VerdanaItalic", none, "Verdana italic"},
        {"Foo-Bold", none, "Arial bold"},
        {"FooBlackOblique", none, "Arial italic"},  // as other readers draw Arial Black and BlackChancery
        {"BlackChancery", none, "Arial"},
        {"Foo-Demi", none, "Arial bold"},
        {"Academic", none, "Arial"},
        {"Foo", {.Flags = kFixedPitchFlag | kItalicFlag}, "Courier New italic"},
        {"", {.Flags = kFixedPitchFlag | kSerifFlag}, "Times New Roman"},
        {"FooSerif", none, "Times New Roman"},
        {"FooSans", {.Flags = kSerifFlag}, "Arial"},
        {"FooMono-Bold", {.Flags = kSerifFlag}, "Courier New bold"},
        {"MonotypeFoo", {.Flags = kSerifFlag}, "Times New Roman"},
        {"Foo", {.Flags = kForceBoldFlag}, "Arial bold"},
        {"Foo", {.Weight = 700}, "Arial bold"},
        {"Arial", {.Flags = kItalicFlag, .Weight = 600}, "Arial bold italic"},
        {"ArialNarrow", none, "Arial Narrow"},
        {"ArialNarrow-BoldItalic", none, "Arial Narrow bold italic"},
        {"Helvetica-Narrow-Bold", none, "Arial Narrow bold"},
        {"Helvetica-Condensed-Oblique", none, "Arial Narrow italic"},
        {"Arial,Bold", narrow, "Arial Narrow bold"},
        {"Foo", narrow, "Arial Narrow"},
        {"TimesNewRoman", narrow, "Times New Roman"},
    };
    for (const auto& [name, description, expected] : cases) {
        // A new font for each case, so that no style is left over from the one before.
        platform::TFont font;
        SubstituteFontByName(name, description, font);
        EXPECT_EQ(Describe(font), expected) << name;
    }
}

TEST(Substitution, TellsAPostScriptStandardFontFromTheWindowsFaceOfItsRow) {
    using enum StandardFontIndex;
    // The whole name has to fit: CourierNewer and HelveticaNeue-Roman match nothing, though they
    // begin like names that do. Courier New counts as Courier, while the Arial and Times New Roman
    // names give None.
    const std::pair<std::string, StandardFontIndex> cases[] = {{"Courier", Courier},
                                                               {"Helvetica,Bold", HelveticaBold},
                                                               {"Times-BoldItalic", TimesBoldItalic},
                                                               {"ABCDEF+Times-Roman", TimesRoman},
                                                               {"Courier-ObliqueMT", CourierOblique},
                                                               {"CourierNew", Courier},
                                                               {"CourierNewPS-BoldItalicMT", CourierBoldOblique},
                                                               {"CourierNew,Bold", CourierBold},
                                                               {"CourierNewer", None},
                                                               {"Arial-BoldMT", None},
                                                               {"TimesNewRomanPS-Italic", None},
                                                               {"HelveticaNeue-Roman", None},
                                                               {"Symbol", None},
                                                               {"Helvetica-Narrow", None},
                                                               {"Times", None}};
    for (const auto& [name, font] : cases) EXPECT_EQ(MatchPostScriptStandardFont(name), font) << name;
}

TEST(Substitution, TellsTheScriptOfACIDFont) {
    // The cmap name decides where it tells the script; Identity-H does not, so the collection is
    // asked instead. Code page 0 means that no script was found, as for an empty cmap name even
    // beside a Japanese collection.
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
    // The rank shows where hints disagree. The third font has the serif flag, yet its Panose bytes
    // lead to MS PGothic; the first has the same bytes, yet its name leads to MS PMincho. The last
    // font has no hint at all and keeps its own name.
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

    // The face is given, but the style comes from the name of the missing font. The second call
    // passes that name as the face too, as ChooseCJKFace returns it when nothing fits, and has to
    // end at a Latin substitute.
    EXPECT_EQ(Describe(MakeCJKSubstitute({TrueType, "MS-Mincho,Bold"}, "MS Mincho")), "MS Mincho bold");
    EXPECT_EQ(Describe(MakeCJKSubstitute({Type1, "Courier,Italic"}, "Courier,Italic")), "Courier New italic");
}

}  // namespace
}  // namespace quorio::pdf
