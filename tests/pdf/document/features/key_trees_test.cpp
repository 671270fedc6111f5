/*
 * Tests name trees, which are edited through a tree object with nested nodes and limits, and
 * number trees, which are edited as a flat sorted array.
 */
#include "pdf/document/features/key_trees.h"

#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

TEST(NameTree, EditsKeepOrderAndLimitsAndWalksSurviveACycle) {
    // Object 4 lists itself among its kids, so a walk has to remember where it has been to count 3
    // keys.
    LoadedDocument document("", "",
                            {"<</Kids[5 0 R 4 0 R]>>", "<</Limits[(b)(m)]/Kids[6 0 R 7 0 R]>>",
                             "<</Limits[(b)(d)]/Names[(b) 1 (d) 2]>>", "<</Limits[(m)(m)]/Names[(m) 3 0 R]>>"});
    TPDFNameTree tree(DictionaryOf(document.Ref(4)));
    EXPECT_EQ(tree.KeyCount(), 3);
    EXPECT_EQ(tree.Lookup("m"), document.PageTree().GetPage(1));

    // "d" exists already: its value is replaced and no key is added.
    for (const char* key : {"a", "c", "d", "z"}) tree.AddKey(key, document.Structure().NewNumeric(9));
    std::string keys;
    // The loop runs past both ends; indexes out of range add nothing to the text.
    for (int i = 0; i <= tree.KeyCount() + 1; ++i) keys += tree.KeyName(i);
    EXPECT_EQ(keys, "abcdmz");
    EXPECT_EQ(IntegerOf(tree.FindKey("d")), 9);
    EXPECT_EQ(Syntax(Find(document.Ref(5), "Limits")), "[ (a) (z) ]");

    tree.DeleteKey("m");
    tree.DeleteKey("z");
    EXPECT_FALSE(tree.HasKey("m"));
    // Node 7 held "m" and "z"; once empty it is taken out, and the limits above shrink.
    EXPECT_EQ(Syntax(Find(document.Ref(5), "Kids")), "[ 6 0 R ]");
    EXPECT_EQ(Syntax(Find(document.Ref(5), "Limits")), "[ (a) (d) ]");
}

TEST(NumberTree, KeysStaySortedAndUnique) {
    TPDFStructure store;
    TPDFDictionary& root = *store.NewDictionary();
    int value = 0;
    for (const int key : {10, 2, 30, 2}) AddToNumberTree(root, key, store.NewNumeric(++value));
    // The second value for key 2 (4) replaces the first (2).
    EXPECT_EQ(Syntax(root.Get("Nums")), "[ 2 4 10 1 30 3 ]");
    EXPECT_EQ(ReadNumberTree(root).at(2).Key, 30);
}

}  // namespace
}  // namespace quorio::pdf
