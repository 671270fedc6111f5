/*
 * Checks how a document keeps its list of fonts: finding those already in it, making new ones from
 * files, streams or names, completing subsets, and handing fonts to forms and HTML text. Makers
 * return a font and list it, or return null and leave the list as it was. A subset that has met
 * new characters stays marked as out of date until the fonts are updated, which saving does as
 * well.
 */
#include "pdf/document/features/document_fonts.h"

#include <functional>

#include "base/unicode.h"
#include "pdf/document/features/form.h"
#include "pdf/document/features/html_fonts.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/fonts/writing/font.h"
#include "support/installed_fonts.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

TEST(DocumentFonts, FindsSimpleFontsOnceAndKeepsNoFailedOne) {
    LoadedDocument document("", "/Resources<</Font<<>>>>",
                            {"<</Type/Font/Subtype/Type1/BaseFont/Courier>>",
                             "<</Type/Font/Subtype/Type0/DescendantFonts[<</Subtype/CIDFontType2>>]>>"});
    // The page's font dictionary is empty but present, which is enough; the document has no page
    // 2.
    EXPECT_TRUE(HasFontResources(document, 0));
    EXPECT_FALSE(HasFontResources(document, 2));
    // The first pass meets both font objects, but the Type0 one cannot be loaded and is not
    // listed. The second pass skips Courier, now listed, and meets the failed one again, hence 1.
    EXPECT_EQ(FindFonts(document), 2);
    EXPECT_EQ(FindFonts(document), 1);
    EXPECT_EQ(NewType1Font(document, u"no such file.pfm"), nullptr);
    ASSERT_EQ(FontCount(document), 1);
    EXPECT_TRUE(IsFont(document, GetFont(document, 0)));
}

TEST(DocumentFonts, EveryMakerListsWhatItMadeAndNothingElse) {
    LoadedDocument document("", "", {});
    const std::string trueType = InstalledFontFile("LiberationSans-Regular.ttf");
    const std::string openType = InstalledFontFile("NimbusSans-Regular.otf");
    // The file or name each maker takes, and one that it cannot use.
    const std::tuple<std::string_view, std::function<TPDFFont*(const std::string&)>, std::string, std::string>
        makers[] = {{"TrueType stream",
                     [&](const std::string& file) {
                         MemoryStream s(file);
                         return NewTrueTypeFontFromStream(document, s);
                     },
                     trueType, openType},
                    {"OpenType stream",
                     [&](const std::string& file) {
                         MemoryStream s(file);
                         return NewOpenTypeFont(document, s);
                     },
                     openType, trueType},
                    {"subset stream",
                     [&](const std::string& file) {
                         MemoryStream s(file);
                         return NewSubsettedTrueTypeFontFromStream(document, s, u"ab");
                     },
                     trueType, "no font"},
                    {"Unicode font",
                     [&](const std::string& file) {
                         // The last argument is true for the name Arial and false for missing.ttf,
                         // so a missing file is not replaced by some installed face.
                         return NewUnicodeFont(document, Utf8ToUtf16(file), 0, !file.ends_with(".ttf"));
                     },
                     "Arial", "missing.ttf"},
                    {"subset by name",
                     [&](const std::string& file) { return NewSubsettedFont(document, file, 0, u"ab"); }, "Arial", ""}};
    for (const auto& [name, make, right, wrong] : makers) {
        SCOPED_TRACE(name);
        // Fonts pile up in one document, so the count is taken afresh for each maker.
        const int before = FontCount(document);
        TPDFFont* font = make(right);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(FontCount(document), before + 1);
        EXPECT_TRUE(IsFont(document, font));
        EXPECT_TRUE(FontExists(document, font->IndRef()->ObjNum, font->IndRef()->GenNum));
        // A font is identified by object and generation number together; the right object with the
        // next generation does not match.
        EXPECT_FALSE(FontExists(document, font->IndRef()->ObjNum, font->IndRef()->GenNum + 1));
        // The wrong kind of file makes no font and lists none; a name always finds some face.
        if (wrong.empty()) continue;
        EXPECT_EQ(make(wrong), nullptr);
        EXPECT_EQ(FontCount(document), before + 1);
    }
    // Object 1 exists but is not a font.
    EXPECT_FALSE(FontExists(document, 1, 0));
}

TEST(DocumentFonts, SavingCompletesASubset) {
    constexpr int kGrowWithUse = 4;
    LoadedDocument document("", "", {});
    TPDFFont* font = NewSubsettedTrueTypeFont(document, u"Arial", u"a", kGrowWithUse);
    ASSERT_NE(font, nullptr);
    // These characters are outside the initial subset "a", so the embedded program no longer
    // covers the text.
    font->FixWideText(u"xyz");
    EXPECT_TRUE(font->NeedsUpdate());
    document.PrepareForSave();
    EXPECT_FALSE(font->NeedsUpdate());
    // The subset can still grow after a save, and UpdateFonts completes it without one.
    font->FixWideText(u"q");
    EXPECT_TRUE(font->NeedsUpdate());
    UpdateFonts(document);
    EXPECT_FALSE(font->NeedsUpdate());
}

TEST(DocumentFonts, FormFontsHaveTheirCustomaryNames) {
    LoadedDocument document("", "", {});
    StandardFont(document, 12);
    StandardFont(document, 20);
    TPDFDictionary* fonts = AcroForm(document)->GetFormFontDict();
    // The form lists its fonts under short keys, while BaseFont carries the full name.
    EXPECT_EQ(NameOf(Find(Find(fonts, "Symb"), "BaseFont")), "Symbol");
    EXPECT_EQ(NameOf(Find(Find(fonts, "Helv"), "BaseFont")), "Helvetica");
}

TEST(HTMLFonts, TheFirstFontServesEveryStyleUntilOthersAreSet) {
    LoadedDocument document("", "", {});
    TPDFFont* first = NewStdFont(document, StandardFontIndex::TimesBold);
    TPDFFont* second = NewStdFont(document, StandardFontIndex::TimesItalic);
    // Bold is set first, so this font also fills the normal style; the second call then changes
    // italic.
    SetHTMLFont(document, HTMLFontStyle::Bold, first);
    SetHTMLFont(document, HTMLFontStyle::Italic, second);
    // An entry without an equals sign is dropped, and the other is split and trimmed into "loud"
    // and "b".
    HTMLEquivalentTags(document) = {"no pair", " loud = b "};
    SetHTMLFonts(document);

    const THTMLSettings& settings = Painter(document.PageTree()).HTMLSettings;
    EXPECT_EQ(settings.NormalFont, first);
    EXPECT_EQ(settings.ItalicFont, second);
    ASSERT_EQ(settings.EquivalentTags.size(), 1u);
    EXPECT_EQ(settings.EquivalentTags[0].S1 + settings.EquivalentTags[0].S2, "loudb");
    // The first font serves several styles but enters the page's resources once, so there are two
    // entries.
    EXPECT_EQ(Find<TPDFDictionary>(Find(document.Ref(3), "Resources"), "Font")->Count(), 2);
}

}  // namespace
}  // namespace quorio::pdf
