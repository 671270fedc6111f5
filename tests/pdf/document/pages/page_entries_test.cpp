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
    // An array written in the parent itself is not counted as inherited, though it is used as the page's box.
    EXPECT_EQ(HasPageBox(pages, "MediaBox"), BoxPresence::None);
    EXPECT_EQ(PageBoxProperties(pages, "MediaBox", pdWidth), 612);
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

// A box counts as inherited only where a node above the page refers to its array; a page's own entry counts when it
// is an array, directly or through a reference, and any other value is no box.
TEST(PageEntries, WhichBoxesCountAsInherited) {
    LoadedDocument document({"<</Type/Catalog/Pages 2 0 R>>",
                             "<</Type/Pages/Count 1/Kids[3 0 R]/MediaBox 5 0 R/CropBox[0 0 10 10]/TrimBox 6 0 R>>",
                             "<</Type/Pages/Parent 2 0 R/Count 1/Kids[4 0 R]/ArtBox[1 1 2 2]>>",
                             "<</Type/Page/Parent 3 0 R/BleedBox 5 0 R/TrimBox 7>>", "[0 0 612 792]", "[0 0 9 9]"});
    TPDFPageTree& pages = document.PageTree();
    const std::pair<std::string_view, BoxPresence> expected[] = {
        {"MediaBox", BoxPresence::Inherited},  // referred to two levels up
        {"CropBox", BoxPresence::None},        // written in the root itself
        {"ArtBox", BoxPresence::None},         // written in the parent itself
        {"BleedBox", BoxPresence::Own},        // the page's own, by reference
        {"TrimBox", BoxPresence::None},        // the page's own entry is a number, which hides the root's
    };
    for (const auto& [box, presence] : expected) EXPECT_EQ(HasPageBox(pages, box), presence) << box;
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
