#include "pdf/document/pages/page_entries.h"

#include "support/loaded_document.h"

namespace quorio::testing {
namespace {

using namespace pdf;
using enum TPDFDimension;

TEST(PageEntries, BoxesAreInheritedAndNeverChangedForOthers) {
    LoadedDocument document({"<</Type/Catalog/Pages 2 0 R>>",
                             "<</Type/Pages/Parent 2 0 R/Count 1/Kids[3 0 R]/MediaBox[0 0 612 792]>>",
                             "<</Type/Page/Parent 2 0 R/ArtBox 4 0 R/BleedBox 4 0 R>>", "[9 9 1 1]"});
    TPDFPageTree& pages = document.PageTree();
    // An inherited box is one, whether its array stands in the parent or is referred to from there.
    EXPECT_EQ(HasPageBox(pages, "MediaBox"), BoxPresence::Inherited);
    EXPECT_EQ(HasPageBox(pages, "ArtBox"), BoxPresence::Own);
    EXPECT_EQ(HasPageBox(pages, "TrimBox"), BoxPresence::None);
    EXPECT_FALSE(RemovePageBox(pages, "MediaBox"));
    EXPECT_EQ(PageBoxProperties(pages, "TrimBox", pdHeight), 792);

    SetCropBox(pages, {10, 800, 200, 300});
    EXPECT_EQ(Syntax(Find(pages.ThisPage(), "CropBox")), "[ 10 500 210 800 ]");
    EXPECT_EQ(PageBoxProperties(pages, "TrimBox", pdHeight), 300);
    // The bleed box shares its array with the art box: setting it gives it an array of its own.
    SetPageBoxProperties(pages, "BleedBox", {0, 50, 50, 50});
    EXPECT_EQ(PageBoxProperties(pages, "BleedBox", pdRight), 50);
    EXPECT_EQ(PageBoxProperties(pages, "ArtBox", pdRight), 9);
    EXPECT_TRUE(RemovePageBox(pages, "ArtBox"));
    EXPECT_EQ(PageBoxProperties(pages, "ArtBox", pdRight), 210);
}

TEST(PageEntries, UnitViewPortsThumbAndGroup) {
    LoadedDocument document("", "/VP[4 0 R 7]", {"<</Type/Viewport>>"});
    TPDFPageTree& pages = document.PageTree();
    EXPECT_EQ(UserUnit(pages), 1);
    SetUserUnit(pages, 2.5);
    EXPECT_EQ(UserUnit(pages), 2.5);
    EXPECT_EQ(GetViewPortCount(pages), 2);
    EXPECT_EQ(GetViewPort(pages, 0), Resolve(document.Ref(4)));
    for (const int index : {-1, 1, 2}) EXPECT_EQ(GetViewPort(pages, index), nullptr);
    SetThumb(pages, document.Ref(4));
    SetPageTransparencyGroup(pages, {"DeviceCMYK", true, false});
    EXPECT_TRUE(
        Syntax(pages.ThisPage())
            .ends_with("/Thumb 4 0 R /Group << /Type /Group /S /Transparency /CS /DeviceCMYK /I true /K false >> >>"));
}

TEST(PageEntries, GeospatialDictionariesBecomeAListOfReferences) {
    for (const std::string old : {"<</Old 1>>", "4 0 R", "[<</Old 1>>]"}) {
        LoadedDocument document("", "/LGIDict " + old, {"<</Old 1>>"});
        TPDFPageTree& pages = document.PageTree();
        EXPECT_FALSE(AddLGIDict(pages, "12"));
        EXPECT_FALSE(DeleteLGIDict(pages, 1));
        EXPECT_EQ(GetLGIDictContent(pages, 1), "");
        ASSERT_TRUE(AddLGIDict(pages, "<</New 1>>"));
        ASSERT_EQ(GetLGIDictCount(pages), 2);
        for (TPDFObject* item : Find<TPDFArray>(pages.ThisPage(), "LGIDict")->Items())
            EXPECT_TRUE(Is<TPDFIndRef>(item));
        for (const char* key : {"/Old", "/New"}) {
            EXPECT_TRUE(Contains(GetLGIDictContent(pages, 0), key));
            EXPECT_TRUE(DeleteLGIDict(pages, 0));
        }
        EXPECT_FALSE(pages.ThisPage()->Has("LGIDict"));
    }
}

}  // namespace
}  // namespace quorio::testing
