#include "pdf/document/features/document_fonts.h"

#include "pdf/document/features/form.h"
#include "pdf/document/features/html_fonts.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/fonts/writing/font.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

TEST(DocumentFonts, FindsSimpleFontsOnceAndKeepsNoFailedOne) {
    LoadedDocument document("", "/Resources<</Font<<>>>>",
                            {"<</Type/Font/Subtype/Type1/BaseFont/Courier>>",
                             "<</Type/Font/Subtype/Type0/DescendantFonts[<</Subtype/CIDFontType2>>]>>"});
    EXPECT_TRUE(HasFontResources(document, 0));
    EXPECT_FALSE(HasFontResources(document, 2));
    EXPECT_EQ(FindFonts(document), 2);
    EXPECT_EQ(FindFonts(document), 1);
    EXPECT_EQ(NewType1Font(document, u"no such file.pfm"), nullptr);
    ASSERT_EQ(FontCount(document), 1);
    EXPECT_TRUE(IsFont(document, GetFont(document, 0)));
}

TEST(DocumentFonts, SavingCompletesASubset) {
    constexpr int kGrowWithUse = 4;
    LoadedDocument document("", "", {});
    TPDFFont* font = NewSubsettedTrueTypeFont(document, u"Arial", u"a", kGrowWithUse);
    ASSERT_NE(font, nullptr);
    font->FixWideText(u"xyz");
    EXPECT_TRUE(font->NeedsUpdate());
    document.PrepareForSave();
    EXPECT_FALSE(font->NeedsUpdate());
}

TEST(DocumentFonts, FormFontsHaveTheirCustomaryNames) {
    LoadedDocument document("", "", {});
    StandardFont(document, 12);
    StandardFont(document, 20);
    TPDFDictionary* fonts = AcroForm(document)->GetFormFontDict();
    EXPECT_EQ(NameOf(Find(Find(fonts, "Symb"), "BaseFont")), "Symbol");
    EXPECT_EQ(NameOf(Find(Find(fonts, "Helv"), "BaseFont")), "Helvetica");
}

TEST(HTMLFonts, TheFirstFontServesEveryStyleUntilOthersAreSet) {
    LoadedDocument document("", "", {});
    TPDFFont* first = NewStdFont(document, StandardFontIndex::TimesBold);
    TPDFFont* second = NewStdFont(document, StandardFontIndex::TimesItalic);
    SetHTMLFont(document, HTMLFontStyle::Bold, first);
    SetHTMLFont(document, HTMLFontStyle::Italic, second);
    HTMLEquivalentTags(document) = {"no pair", " loud = b "};
    SetHTMLFonts(document);

    const THTMLSettings& settings = Painter(document.PageTree()).HTMLSettings;
    EXPECT_EQ(settings.NormalFont, first);
    EXPECT_EQ(settings.ItalicFont, second);
    ASSERT_EQ(settings.EquivalentTags.size(), 1u);
    EXPECT_EQ(settings.EquivalentTags[0].S1 + settings.EquivalentTags[0].S2, "loudb");
    EXPECT_EQ(Find<TPDFDictionary>(Find(document.Ref(3), "Resources"), "Font")->Count(), 2);
}

}  // namespace
}  // namespace quorio::pdf
