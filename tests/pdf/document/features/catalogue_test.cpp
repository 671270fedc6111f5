#include "pdf/document/features/catalogue.h"

#include "pdf/document/actions.h"
#include "pdf/document/features/form.h"
#include "pdf/document/pages/page_settings.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

TEST(Catalogue, ViewerSettingsLeaveTheOthersAlone) {
    LoadedDocument document("/ViewerPreferences 4 0 R/PageMode/Odd/Perms<</UR3 1/DocMDP 2>>", "",
                            {"<</FitWindow true>>"});
    SetNameViewerPreferences(document, "Direction", "R2L");
    EXPECT_EQ(BooleanOf(GetViewerPreferences(document, "FitWindow")), true);
    EXPECT_EQ(NameOf(Find(document.Ref(4), "Direction")), "R2L");

    EXPECT_EQ(GetPageMode(document), TPDFPageMode::pmUseNone);
    SetPageLayout(document, TPDFPageLayout::plTwoPageLeft);
    EXPECT_EQ(document.RootDict()->NameValue("PageLayout"), "TwoPageLeft");
    SetPageLayout(document, TPDFPageLayout::plNone);
    EXPECT_FALSE(document.RootDict()->Has("PageLayout"));

    EXPECT_TRUE(RemoveUsageRights(document));
    EXPECT_EQ(Find<TPDFDictionary>(document.RootDict(), "Perms")->Count(), 1);
}

TEST(Catalogue, OpenActionStartsAtTheTopOfTheTurnedPage) {
    LoadedDocument document("", "", {});
    EXPECT_FALSE(SetOpenActionDestination(document, 0, 100));
    EXPECT_FALSE(RotatePage(document.PageTree(), 45));
    const std::pair<int, std::string> corners[] = {{0, "0 600"}, {90, "0 0"}, {180, "400 0"}, {270, "400 600"}};
    for (const auto& [rotation, corner] : corners) {
        RotatePage(document.PageTree(), rotation);
        SetOpenActionDestination(document, 1, 100);
        EXPECT_EQ(Syntax(GetOpenActionDestination(document)), "[ 3 0 R /XYZ " + corner + " 1 ]");
    }
    document.Settings.JavaScriptMode = TPDFStorageMode::smCompressedStream;
    SetOpenActionJavaScript(document, u"\u03A9()");
    EXPECT_EQ(GetOpenActionJavaScript(document), u"\u03A9()");
    EXPECT_EQ(NameOf(Find(Find(document.RootDict()->Get("OpenAction"), "JS"), "Filter")), "FlateDecode");
}

TEST(Catalogue, CustomEntries) {
    LoadedDocument document("", "", {});
    SetCatalogInfo(document, "Page", u"text", TPDFStorageMode::smStream);
    SetCatalogInfo(document, "Note", u"text", TPDFStorageMode::smString);
    EXPECT_EQ(GetCatalogInfo(document, "Page"), u"text");
    EXPECT_EQ(GetCatalogKeys(document), "\"Page\",\"Note\",");
    SetCatalogInfo(document, "Page", u"", TPDFStorageMode::smString);
    EXPECT_EQ(GetCatalogKeys(document), "\"Note\",");
    document.InfoDict()->AddString("Title", "standard");
    document.InfoDict()->AddString("Key", "custom");
    EXPECT_EQ(GetInfoKeys(document), "\"Key\"");
}

TEST(Form, AMisspeltKeyIsRepairedAndAPresentFormIsKept) {
    LoadedDocument document("/Acroform 4 0 R", "", {"<</Fields[3 0 R]>>"});
    EXPECT_EQ(NewAcroForm(document).Fields()->Count(), 1);
    EXPECT_EQ(Syntax(document.RootDict()->GetRaw("AcroForm")), "4 0 R");
}

}  // namespace
}  // namespace quorio::pdf
