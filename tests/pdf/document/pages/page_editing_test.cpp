#include "pdf/document/pages/page_editing.h"

#include "pdf/document/pages/page_walk.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

/// Pages 1 and 2 inherit a size and a rotation from an inner node; page 3 hangs under the root. /Id tells them apart.
std::vector<std::string> TwoLevels() {
    return {"<</Type/Catalog/Pages 2 0 R>>",
            "<</Type/Pages/Count 3/Kids[3 0 R 6 0 R]/MediaBox[0 0 9 9]>>",
            "<</Type/Pages/Parent 2 0 R/Count 2/Kids[4 0 R 5 0 R]/MediaBox[0 0 5 5]/Rotate 90>>",
            "<</Type/Page/Parent 3 0 R/Id/a/Contents 8 0 R/Annots[<</Dest[5 0 R]/AP<</N 11 0 R>>>>]"
            "/Resources<</Pattern<</P 12 0 R>>>>>>",
            "<</Type/Page/Parent 3 0 R/Id/b/Contents[7 0 R 9 0 R]"
            "/Resources<</XObject<</A 10 0 R/B 11 0 R/C 13 0 R>>>>>>",
            "<</Type/Page/Parent 2 0 R/Id/c>>",
            StreamText("shared content"),
            "[7 0 R]",
            StreamText("own content"),
            StreamText("own image"),
            StreamText("appearance"),
            StreamText("pattern", "/Resources<</XObject<</I 13 0 R>>>>"),
            StreamText("image in pattern")};
}

/// Each page with its width, and "r" if it is rotated. Counts and parents are checked on the way.
std::string Describe(TPDFPageTree& pages) {
    std::string text;
    int number = 0;
    for (const PageSlot& slot : AllPageSlots(pages.PagesDict())) {
        EXPECT_EQ(pages.GetPage(++number), slot.Page);
        EXPECT_EQ(slot.Page->Get("Parent"), slot.Parent);
        EXPECT_EQ(slot.Parent->IntValue("Count"), std::ssize(AllPageSlots(slot.Parent)));
        text += slot.Page->StringValue("Id") + Syntax(FindInherited<TPDFArray>(slot.Page, "MediaBox")->Get(2));
        text += IntegerOf(FindInherited(slot.Page, "Rotate")) == 90 ? "r " : " ";
    }
    EXPECT_EQ(pages.PageCount(), number);
    return text;
}

/// The data of the streams that the second page draws, in turn: its shared and own content, its own image, the
/// appearance that the first page's link also shows, and the image that the first page's pattern also draws.
std::string StreamsOfTheSecondPage(LoadedDocument& document) {
    std::string data;
    for (const int number : {7, 9, 10, 11, 13}) data += document.StreamData(number) + ",";
    return data;
}

TEST(PageEditing, AMovedPageLooksAsItDid) {
    const std::tuple<int, int, std::string> cases[] = {{1, 99, "b5r c9 a5r "}, {3, 1, "c9 a5r b5r "},
                                                       {2, 1, "b5r a5r c9 "},  {1, 2, "b5r a5r c9 "},
                                                       {1, -4, "a5r b5r c9 "}, {4, 1, "a5r b5r c9 "}};
    for (const auto& [from, to, expected] : cases) {
        LoadedDocument document(TwoLevels());
        MovePage(document.PageTree(), from, to);
        EXPECT_EQ(Describe(document.PageTree()), expected) << from << " to " << to;
    }
}

TEST(PageEditing, ClonesInheritAndHaveLayersOfTheirOwn) {
    LoadedDocument document(TwoLevels());
    TPDFPageTree& pages = document.PageTree();
    const std::string sourceLayers = Syntax(document.Ref(8)->Obj());
    ClonePages(pages, 1, 2, 2);
    EXPECT_EQ(Describe(pages), "a5r b5r c9 a5r b5r a5r b5r ");
    EXPECT_EQ(pages.Page(), 4);
    EXPECT_EQ(Syntax(document.Ref(8)->Obj()), sourceLayers);
}

TEST(PageEditing, DeletingAndThinningBlankOnlyWhatNothingElseUses) {
    const struct {
        const char* Name;
        void (*Apply)(TPDFPageTree&, int, int);
        std::string_view Pages;
        std::string_view Streams;
        // Hiding the first page then takes it out of the tree as well; a node left without pages goes with it.
        std::string_view RootKidsAfterHiding;
        std::string_view PagesAfterHiding;
    } kCases[] = {
        {"DeletePages", DeletePages, "a5r c9 ", "shared content,,123,appearance,image in pattern,", "[ 6 0 R ]", "c9 "},
        // Thinning leaves the pages in the tree.
        {"RemoveUnsharedResources", RemoveUnsharedResources, "a5r b5r c9 ",
         "shared content,own content,123,appearance,image in pattern,", "[ 3 0 R 6 0 R ]", "b5r c9 "},
    };
    for (const auto& c : kCases) {
        LoadedDocument document(TwoLevels());
        TPDFPageTree& pages = document.PageTree();
        c.Apply(pages, 2, 1);
        EXPECT_EQ(Describe(pages), c.Pages) << c.Name;
        EXPECT_EQ(StreamsOfTheSecondPage(document), c.Streams) << c.Name;

        pages.SetPage(1);
        HidePage(pages);
        EXPECT_EQ(Syntax(pages.KidsArray()), c.RootKidsAfterHiding) << c.Name;
        EXPECT_EQ(Describe(pages), c.PagesAfterHiding) << c.Name;
    }
}

TEST(PageEditing, InheritedValuesComeFromTheNearestNode) {
    LoadedDocument document(TwoLevels());
    const std::tuple<int, std::string_view, std::string> cases[] = {
        {4, "MediaBox", "[ 0 0 5 5 ]"}, {4, "Rotate", "90"}, {6, "MediaBox", "[ 0 0 9 9 ]"},
        {6, "Rotate", "absent"},        {4, "Id", "/a"},     {3, "Count", "2"},
        {4, "CropBox", "absent"}};
    for (const auto& [objNum, key, value] : cases) {
        auto* page = As<TPDFDictionary>(document.Ref(objNum)->Obj());
        EXPECT_EQ(Syntax(GetPageInheritedValue(page, key)), value) << objNum << " " << key;
    }
    EXPECT_EQ(GetPageInheritedValue(nullptr, "MediaBox"), nullptr);
}

TEST(PageEditing, BalancingKeepsThePagesAndTheSelection) {
    LoadedDocument document(TwoLevels());
    TPDFPageTree& pages = document.PageTree();
    ClonePages(pages, 1, 3, 40);
    const std::string before = Describe(pages);
    BalancePageTree(pages);
    EXPECT_EQ(Describe(pages), before);
    EXPECT_EQ(pages.PagesDict(), document.PagesDict());
    EXPECT_EQ(pages.KidsArray()->Count(), 2);
    EXPECT_EQ(pages.Page(), 4);
}

TEST(PageEditing, CloneResourcesCopiesOrFallsBackOnDefaults) {
    LoadedDocument document(TwoLevels());
    CloneResources(document.PageTree(), true);
    const TPDFDictionary& page = *document.PageTree().ThisPage();
    EXPECT_EQ(Syntax(page.Get("ArtBox")), "[ 0 0 5 5 ]");
    EXPECT_NE(page.Get("MediaBox"), Find(document.Ref(3), "MediaBox"));
}

}  // namespace
}  // namespace quorio::pdf
