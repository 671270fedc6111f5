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
        EXPECT_EQ(Syntax(PrevOutline(item)), Syntax(std::exchange(previous, item)));
        EXPECT_EQ(Syntax(ParentOutline(document, item)), Syntax(parent));
        const std::u16string children = Shape(document, item);
        text += OutlineTitle(item) + (children.empty() ? u"" : u"(" + children + u")");
    }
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
    EXPECT_EQ(IntegerOf(Find(first, "Count")), -2);
    EXPECT_EQ(GetOutlineFromIndex(document, 3), grandchild);
    EXPECT_EQ(GetOutlineFromIndex(document, 5), nullptr);

    for (TPDFIndRef* sibling : {first, grandchild, document.Ref(99)}) EXPECT_FALSE(MoveOutline(first, sibling, true));
    EXPECT_EQ(Shape(document), u"a(c(d))b");
    EXPECT_TRUE(MoveOutline(second, child, true));
    EXPECT_EQ(Shape(document), u"a(bc(d))");
    EXPECT_TRUE(MoveOutline(child, first, false));
    EXPECT_EQ(Shape(document), u"a(b)c(d)");
    OpenOutline(first);
    EXPECT_EQ(IntegerOf(Find(first, "Count")), 1);
    EXPECT_TRUE(RemoveOutline(first));
    EXPECT_EQ(Shape(document), u"c(d)");
    EXPECT_EQ(IntegerOf(Find(document.RootDict()->Get("Outlines"), "Count")), 2);
}

TEST(Outlines, DamagedLinksEndWalksAndLoseNoItem) {
    LoadedDocument circle("/Outlines 4 0 R", "",
                          {"<</First 5 0 R/Parent 5 0 R>>", "<</Parent 4 0 R/Next 5 0 R/First 4 0 R/A 6 0 R>>",
                           "<</S/Named/Next 6 0 R>>"});
    EXPECT_EQ(OutlineCount(circle), 1);
    EXPECT_EQ(GetOutlineWebLink(circle.Ref(5)), "");
    EXPECT_NE(NewStaticOutline(circle, nullptr, u"new"), nullptr);

    LoadedDocument noLast("/Outlines 4 0 R", "", {"<</First 5 0 R>>", "<</Title(a)/Parent 4 0 R>>"});
    NewStaticOutline(noLast, nullptr, u"b");
    EXPECT_EQ(Shape(noLast), u"ab");
}

TEST(Outlines, Destinations) {
    LoadedDocument document("", "", {});
    TPDFIndRef* item = NewOutline(document, nullptr, u"a", 2, 50);
    EXPECT_EQ(Syntax(GetOutlineDest(item)), "[ 1 /XYZ 0 50 0 ]");
    document.PageTree().NewPages(2, 1, 100, 100);
    EXPECT_EQ(GetOutlinePage(document, item), 2);
    EXPECT_EQ(As<TPDFArray>(GetOutlineDest(item))->Get(0), document.PageTree().GetPage(2));

    const std::pair<int, std::string> zooms[] = {{-1, "/Fit "}, {-2, "/FitH 7 "}, {150, "/XYZ 0 7 1.5 "}, {1601, ""}};
    for (const auto& [zoom, view] : zooms) {
        SetOutlineDest(document, item, 1, 7, zoom);
        EXPECT_EQ(Syntax(GetOutlineDest(item)), "[ 3 0 R " + view + "]");
    }
    SetOutlineDestFull(document, item, 1, {DestinationType::FitR, 0, 1, 2, 3, 4});
    UnlinkOutlineFromPageList(item, {document.Ref(2)});
    EXPECT_EQ(Syntax(GetOutlineDest(item)), "[ 3 0 R /FitR 1 4 3 2 ]");
    UnlinkOutlineFromPageList(item, {document.Ref(3)});
    EXPECT_EQ(GetOutlinePage(document, item), 0);
}

TEST(Outlines, Actions) {
    LoadedDocument document("", "", {"<</A 6 0 R>>", "<</A 6 0 R/Dest[3 0 R]>>", "<</S/JavaScript/JS(old)>>"});
    TPDFIndRef* item = document.Ref(5);
    CloneOutlineAction(item);
    SetOutlineJS(document, item, u"new");
    EXPECT_EQ(GetOutlineJS(item), u"new");
    EXPECT_EQ(GetOutlineJS(document.Ref(4)), u"old");
    EXPECT_EQ(GetOutlineDest(item), nullptr);

    SetOutlineOpenFile(item, "D:\\x/y.pdf");
    EXPECT_EQ(GetOutlineOpenFile(item), "/D/x\\/y.pdf");
    SetOutlineWebLink(item, "https://example.org");
    EXPECT_EQ(GetOutlineWebLink(item), "https://example.org");
    EXPECT_EQ(GetOutlineOpenFile(item), "");
}

}  // namespace
}  // namespace quorio::pdf
