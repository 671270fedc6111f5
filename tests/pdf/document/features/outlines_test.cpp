/*
 * Tests the outline tree and what its items point to. Shape turns the tree into one string of
 * titles and checks the Prev, Parent and Last links as it goes, so a test can compare the whole
 * structure after each change. An item leads to its target through a Dest entry or an A action,
 * and the later tests check which of the two a setter writes and which it clears. Several
 * documents have damaged or circular links on purpose, to show that walks still end.
 */
#include "pdf/document/features/outlines.h"

#include "pdf/document/features/outline_targets.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

/// The titles, with the children of an item in brackets. The backward links are checked on the way.
std::u16string Shape(TPDFDocument& document, TPDFIndRef* parent = nullptr) {
    std::u16string text;
    TPDFIndRef* previous = nullptr;
    for (TPDFIndRef* item : ChildOutlines(document, parent)) {
        // The exchange returns the sibling before this one and stores the present item for the
        // next turn, so the first item is expected to have no Prev.
        EXPECT_EQ(Syntax(PrevOutline(item)), Syntax(std::exchange(previous, item)));
        EXPECT_EQ(Syntax(ParentOutline(document, item)), Syntax(parent));
        const std::u16string children = Shape(document, item);
        text += OutlineTitle(item) + (children.empty() ? u"" : u"(" + children + u")");
    }
    // Items at the top level have no parent item, so their Last link is in the Outlines
    // dictionary. For an item without children, previous is still null and Last must be missing.
    EXPECT_EQ(Find(parent ? parent : document.RootDict()->Get("Outlines"), "Last"), Resolve(previous));
    return text;
}

TEST(Outlines, AddMoveAndRemoveKeepLinksAndCounts) {
    LoadedDocument document("", "", {});
    TPDFIndRef* first = NewOutline(document, nullptr, u"a", 1, 600);
    TPDFIndRef* second = NewStaticOutline(document, nullptr, u"b");
    TPDFIndRef* child = NewStaticOutline(document, first, u"c");
    CloseOutline(first);
    TPDFIndRef* grandchild = NewStaticOutline(document, child, u"d");
    // A closed item has a negative count of what opening it would show. Here that is c and d, and
    // d was added after the closing, so the count must be passed up through c.
    EXPECT_EQ(IntegerOf(Find(first, "Count")), -2);
    // Positions count from 1 and go down before going across: a, c, d, b. Position 3 is therefore
    // d, and 5 is past the end.
    EXPECT_EQ(GetOutlineFromIndex(document, 3), grandchild);
    EXPECT_EQ(GetOutlineFromIndex(document, 5), nullptr);

    // An item cannot be moved next to itself, next to its own descendant, or next to an object
    // that does not exist. The first two would cut it off from the tree.
    for (TPDFIndRef* sibling : {first, grandchild, document.Ref(99)}) EXPECT_FALSE(MoveOutline(first, sibling, true));
    EXPECT_EQ(Shape(document), u"a(c(d))b");
    // With true the item goes before the sibling, with false after it. It takes its children
    // along, as d shows when c moves.
    EXPECT_TRUE(MoveOutline(second, child, true));
    EXPECT_EQ(Shape(document), u"a(bc(d))");
    EXPECT_TRUE(MoveOutline(child, first, false));
    EXPECT_EQ(Shape(document), u"a(b)c(d)");
    OpenOutline(first);
    EXPECT_EQ(IntegerOf(Find(first, "Count")), 1);
    EXPECT_TRUE(RemoveOutline(first));
    EXPECT_EQ(Shape(document), u"c(d)");
    // Removing a took its child b with it. The root counts c and the visible d below it.
    EXPECT_EQ(IntegerOf(Find(document.RootDict()->Get("Outlines"), "Count")), 2);
}

TEST(Outlines, DamagedLinksEndWalksAndLoseNoItem) {
    LoadedDocument circle("/Outlines 4 0 R", "",
                          {"<</First 5 0 R/Parent 5 0 R>>", "<</Parent 4 0 R/Next 5 0 R/First 4 0 R/A 6 0 R>>",
                           "<</S/Named/Next 6 0 R>>"});
    // Item 5 is its own next sibling and has the root as its first child, so the walk must stop at
    // what it has already met.
    EXPECT_EQ(OutlineCount(circle), 1);
    // The action names itself as the next one, so the search for a link must end with an empty
    // result.
    EXPECT_EQ(GetOutlineWebLink(circle.Ref(5)), "");
    // The Parent links of 4 and 5 form a circle, so climbing from the new item must end too.
    EXPECT_NE(NewStaticOutline(circle, nullptr, u"new"), nullptr);

    LoadedDocument noLast("/Outlines 4 0 R", "", {"<</First 5 0 R>>", "<</Title(a)/Parent 4 0 R>>"});
    NewStaticOutline(noLast, nullptr, u"b");
    // Without a Last entry the end has to be found from First. Otherwise the new item would
    // replace a instead of following it.
    EXPECT_EQ(Shape(noLast), u"ab");
}

TEST(Outlines, Destinations) {
    LoadedDocument document("", "", {});
    TPDFIndRef* item = NewOutline(document, nullptr, u"a", 2, 50);
    // Page 2 does not exist yet, so its number counted from 0 stands in for the reference. Once
    // the page is made, the entry holds the page itself.
    EXPECT_EQ(Syntax(GetOutlineDest(item)), "[ 1 /XYZ 0 50 0 ]");
    document.PageTree().NewPages(2, 1, 100, 100);
    EXPECT_EQ(GetOutlinePage(document, item), 2);
    EXPECT_EQ(As<TPDFArray>(GetOutlineDest(item))->Get(0), document.PageTree().GetPage(2));

    // Zoom is in percent, so 150 is written as 1.5. The values -1 and -2 select a fitting view,
    // and 1601 leaves the page without a view.
    const std::pair<int, std::string> zooms[] = {{-1, "/Fit "}, {-2, "/FitH 7 "}, {150, "/XYZ 0 7 1.5 "}, {1601, ""}};
    for (const auto& [zoom, view] : zooms) {
        SetOutlineDest(document, item, 1, 7, zoom);
        EXPECT_EQ(Syntax(GetOutlineDest(item)), "[ 3 0 R " + view + "]");
    }
    SetOutlineDestFull(document, item, 1, {DestinationType::FitR, 0, 1, 2, 3, 4});
    UnlinkOutlineFromPageList(item, {document.Ref(2)});
    // The values are given as left, top, right, bottom but written as left, bottom, right, top.
    // The page list above did not contain page object 3, so the destination is untouched.
    EXPECT_EQ(Syntax(GetOutlineDest(item)), "[ 3 0 R /FitR 1 4 3 2 ]");
    UnlinkOutlineFromPageList(item, {document.Ref(3)});
    EXPECT_EQ(GetOutlinePage(document, item), 0);
}

TEST(Outlines, TitleColourAndStyle) {
    LoadedDocument document("", "", {"<</C[0.2]/F 3>>", "<</C[1 0 0.5]/F 2>>", "<</C[1 0]/F 6 0 R>>", "1"});
    // A single number is grey and serves for each component. An index past either end takes the
    // nearest component, so 7 gives 0.5 and -1 gives 1. An array of two numbers is no colour and
    // reads as 0.
    const std::tuple<int, int, double> colours[] = {{4, 0, 0.2}, {4, 2, 0.2}, {5, 0, 1}, {5, 1, 0},
                                                    {5, 7, 0.5}, {5, -1, 1},  {6, 0, 0}, {99, 0, 0}};
    for (const auto& [objNum, component, value] : colours) {
        EXPECT_EQ(GetOutlineColor(document.Ref(objNum), component), value) << objNum << " " << component;
    }
    // In F, 1 is italic and 2 is bold, so 3 is both. The F of object 6 refers to a dictionary, not
    // a number, and gives neither.
    const std::tuple<int, bool, bool> styles[] = {{4, true, true}, {5, false, true}, {6, false, false}};
    for (const auto& [objNum, italic, bold] : styles) {
        EXPECT_EQ(OutlineIsItalic(document.Ref(objNum)), italic) << objNum;
        EXPECT_EQ(OutlineIsBold(document.Ref(objNum)), bold) << objNum;
    }
    TPDFIndRef* item = NewStaticOutline(document, nullptr, u"old");
    SetOutlineTitle(item, u"\u0416new");
    EXPECT_EQ(OutlineTitle(item), u"\u0416new");
    SetOutlineTitle(document.Ref(99), u"none");
}

TEST(Outlines, NamedAndRemoteDestinations) {
    LoadedDocument document("", "", {"<</A<</S/URI/URI(x)>>/Dest[3 0 R]>>"});
    TPDFIndRef* item = document.Ref(4);
    SetOutlineNamedDest(item, "Chapter 1");
    EXPECT_EQ(Syntax(GetOutlineDest(item)), "(Chapter 1)");
    // A named destination replaces only the Dest entry, and the action beside it stays.
    EXPECT_EQ(GetOutlineWebLink(item), "x");

    SetOutlineRemoteDestination(item, "D:\\x/y.pdf", 3, {DestinationType::FitH, 0, 0, 70}, true);
    EXPECT_EQ(GetOutlineDest(item), nullptr);
    const TPDFDictionary* action = GetOutlineAction(item);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->NameValue("S"), "GoToR");
    // The drive and the backslash become parts of a PDF path, while the slash already inside the
    // name is escaped so that it does not separate folders.
    EXPECT_EQ(StringOf(action->Get("F")), "/D/x\\/y.pdf");
    EXPECT_EQ(Syntax(action->Get("D")), "[ 3 /FitH 70 ]");
    EXPECT_EQ(BooleanOf(action->Get("NewWindow")), true);
    EXPECT_EQ(GetOutlineOpenFile(item), "/D/x\\/y.pdf");
}

TEST(Outlines, PagesAreFoundByTheirPlaceInTheTree) {
    LoadedDocument document({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 4/Kids[3 0 R 4 0 R 7 0 R]>>",
                             "<</Type/Pages/Parent 2 0 R/Count 2/Kids[5 0 R 6 0 R]>>", "<</Type/Page/Parent 2 0 R>>",
                             "<</Type/Page/Parent 3 0 R>>", "<</Type/Page/Parent 3 0 R>>",
                             "<</Type/Page/Parent 2 0 R>>"});
    // Pages are numbered from 0 in tree order, not by object number: the subtree of object 3 comes
    // first, so object 4 is third. What is no page also gives 0.
    const std::pair<int, int> pages[] = {{5, 0}, {6, 1}, {4, 2}, {7, 3}, {2, 0}, {99, 0}};
    for (const auto& [objNum, index] : pages)
        EXPECT_EQ(GetPageFromRef(document, document.Ref(objNum)), index) << objNum;
}

TEST(Outlines, Actions) {
    LoadedDocument document("", "", {"<</A 6 0 R>>", "<</A 6 0 R/Dest[3 0 R]>>", "<</S/JavaScript/JS(old)>>"});
    TPDFIndRef* item = document.Ref(5);
    // Both items share action 6. The copy gives this item its own, so the new script does not
    // reach the other item.
    CloneOutlineAction(item);
    SetOutlineJS(document, item, u"new");
    EXPECT_EQ(GetOutlineJS(item), u"new");
    EXPECT_EQ(GetOutlineJS(document.Ref(4)), u"old");
    EXPECT_EQ(GetOutlineDest(item), nullptr);

    SetOutlineOpenFile(item, "D:\\x/y.pdf");
    EXPECT_EQ(GetOutlineOpenFile(item), "/D/x\\/y.pdf");
    SetOutlineWebLink(item, "https://example.org");
    EXPECT_EQ(GetOutlineWebLink(item), "https://example.org");
    // The web link has replaced the open-file action, so no file is reported any more.
    EXPECT_EQ(GetOutlineOpenFile(item), "");
}

}  // namespace
}  // namespace quorio::pdf
