/*
 * Tests optional content groups and the configurations that switch them. Whether a group shows
 * depends on its own Usage entry together with the ON, OFF, AS and BaseState entries of a
 * configuration, so the tests set one side and read the result through the other. Configuration 1
 * is the default one under D, and the numbers from 2 on go through Configs. Group and order
 * positions are counted from 1 as well, while the view and print lists are indexed from 0.
 */
#include "pdf/document/features/optional_content_configs.h"
#include "pdf/document/features/optional_content_groups.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

TEST(OptionalContent, GroupsAreSwitchedForViewingAndPrintingApart) {
    LoadedDocument document("", "", {"<</Type/OCG/Usage 7>>"});
    // Usage is a number here, so no state can be stored in it. The failed call must also not
    // register the group, hence the count of 0.
    EXPECT_FALSE(SetOCGAutoState(document, document.Ref(4), "View", true));
    EXPECT_EQ(OCGCount(document), 0);
    TPDFIndRef* hidden = NewOCG(document, u"hidden");
    TPDFIndRef* unprinted = NewOCG(document, u"unprinted");
    EXPECT_EQ(OCGCount(document), 2);
    EXPECT_FALSE(SetOCGPrintable(document, document.Ref(4), OCGPrinting::Never));
    SetOCGVisible(document, hidden, false);
    // Hiding the group again must not list it twice in OFF, which the count of 1 below checks.
    SetOCGVisible(document, hidden, false);
    EXPECT_TRUE(SetOCGPrintable(document, unprinted, OCGPrinting::Never));
    EXPECT_EQ(GetOptionalContentConfigDict(document, 1)->Get<TPDFArray>("OFF")->Count(), 1);
    // What could not be set is not reported as set, and leaves the automatic states as they were.
    const std::string autoStates = Syntax(GetOptionalContentConfigDict(document, 1)->Get("AS"));
    EXPECT_FALSE(SetOCGAutoState(document, nullptr, "Export", true));
    EXPECT_FALSE(SetOCGPrintable(document, nullptr, OCGPrinting::Always));
    EXPECT_EQ(Syntax(GetOptionalContentConfigDict(document, 1)->Get("AS")), autoStates);

    const auto viewed = GetViewOCGList(document);
    const auto printed = GetPrintOCGList(document);
    // The lists follow the order in which the groups were made. Hiding the first affects viewing
    // only, and the print setting of the second affects printing only.
    EXPECT_TRUE(!viewed.at(0).Show && viewed.at(1).Show);
    EXPECT_TRUE(printed.at(0).Show && !printed.at(1).Show);

    EXPECT_TRUE(DeleteOCG(document, hidden));
    EXPECT_EQ(OCGCount(document), 1);
    // Deleting the first group moves the other up to position 1, and a position past the end gives
    // null.
    EXPECT_EQ(OCGName(OCGRef(document, 1)), u"unprinted");
    EXPECT_EQ(OCGRef(document, 2), nullptr);
}

TEST(OptionalContent, AGroupIsMadeUnprintableWithoutADefaultConfiguration) {
    // OCProperties has no D entry, so the setting has to work without a default configuration to
    // start from.
    LoadedDocument document("/OCProperties<</OCGs[4 0 R]>>", "", {"<</Type/OCG/Name(a)>>"});
    TPDFIndRef* group = document.Ref(4);
    EXPECT_TRUE(SetOCGPrintable(document, group, OCGPrinting::Never));
    EXPECT_FALSE(GetOCGPrintable(group));
    EXPECT_EQ(Syntax(Find(group, "Usage")), "<< /Print << /PrintState /OFF >> >>");
    EXPECT_TRUE(SetOCGPrintable(document, group, OCGPrinting::Always));
    EXPECT_TRUE(GetOCGPrintable(group));
}

TEST(OptionalContent, AnAutomaticStateShowsAGroupUnlessItsUsageSaysOff) {
    // The base state is OFF, and the View event lists groups 4 and 5. Group 4 has no usage and is
    // shown, group 5 is hidden by its ViewState, and group 6 is not listed, so the base state
    // hides it.
    LoadedDocument document("/OCProperties<</D<</BaseState/OFF/AS[<</Event/View/OCGs[4 0 R 5 0 R]>>]>>>>", "",
                            {"<</Name(a)>>", "<</Name(b)/Usage<</View<</ViewState/OFF>>>>>>", "<</Name(c)>>"});
    EXPECT_TRUE(GetOCGVisible(document, document.Ref(4)));
    EXPECT_FALSE(GetOCGVisible(document, document.Ref(5)));
    EXPECT_FALSE(GetOCGVisible(document, document.Ref(6)));
}

TEST(OptionalContent, EveryConfigurationReadsBackTheStateItWasGiven) {
    LoadedDocument document("/OCProperties<</D<<>>/Configs[<</BaseState/OFF>><</BaseState/Unchanged>>]>>", "",
                            {"<<>>"});
    TPDFIndRef* group = document.Ref(4);
    EXPECT_EQ(GetOptionalContentConfigCount(document), 3);
    EXPECT_EQ(GetOptionalContentConfigDict(document, 4), nullptr);
    for (const int config : {1, 2, 3}) {
        // Going from On to Off and back shows that each state replaces the one before, whatever
        // the base state of the configuration is.
        for (const OCGState state : {OCGState::On, OCGState::Off, OCGState::On}) {
            EXPECT_TRUE(SetOptionalContentConfigState(document, config, group, state));
            EXPECT_EQ(GetOptionalContentConfigState(document, config, group), state);
        }
        // Unchanged can be expressed only where the base state is Unchanged, which here is
        // configuration 3. The others must refuse it.
        EXPECT_EQ(SetOptionalContentConfigState(document, config, group, OCGState::Unchanged), config == 3);
    }
    // Under a base state that leaves groups unchanged, a group set on is listed as on.
    EXPECT_TRUE(SetOptionalContentConfigState(document, 3, group, OCGState::On));
    EXPECT_EQ(Syntax(GetOptionalContentConfigDict(document, 3)->Get("ON")), "[ 4 0 R ]");
    EXPECT_EQ(GetOptionalContentConfigState(document, 4, group), OCGState::None);
    SetOptionalContentConfigLocked(document, 2, group, true);
    EXPECT_TRUE(GetOptionalContentConfigLocked(document, 2, group));
    EXPECT_FALSE(GetOptionalContentConfigLocked(document, 1, group));
}

TEST(OptionalContent, OrderIsFlattenedWithoutFollowingACycle) {
    // Object 5 is the order array and contains a reference to itself inside the nested array.
    LoadedDocument document("/OCProperties<</D<</Order 5 0 R>>>>", "", {"<</Name(g)>>", "[(L) 4 0 R [4 0 R 5 0 R] 9]"});
    std::u16string lines;
    for (const auto& item : BuildOptionalContentConfigOrderArray(document, 1)) {
        lines += item.ItemLabel + static_cast<char16_t>('0' + item.ItemLevel) + u' ';
    }
    // The label L is at level 1, and what follows it at level 2. The nested group is at level 3,
    // the reference back to the array adds nothing, and the number 9 remains as an item without a
    // label at level 2.
    EXPECT_EQ(lines, u"L1 g2 g3 2 ");
    EXPECT_EQ(GetOptionalContentConfigOrderCount(document, 1), 4);
    const TPDFOCGConfigOrderItem group = GetOptionalContentConfigOrderItem(document, 1, 2);
    EXPECT_TRUE(group.ItemType == OCGOrderItemType::Group && Syntax(group.ItemOCG) == "4 0 R");
    // Positions 0 and 5 lie just outside the four items and give an empty item of level 0.
    for (const int index : {0, 5}) EXPECT_EQ(GetOptionalContentConfigOrderItem(document, 1, index).ItemLevel, 0);
    EXPECT_EQ(GetOptionalContentConfigOrderCount(document, 2), 0);
}

TEST(OptionalContent, UsageAndNameAreWrittenOnlyWhereTheyBelong) {
    LoadedDocument document("", "", {"<</Name(old)>>", "<</Name 1/Usage 1>>"});
    TPDFIndRef* group = document.Ref(4);
    EXPECT_TRUE(SetOCGUsage(group, "Export", "OFF"));
    EXPECT_TRUE(SetOCGUsage(group, "Export", "ON"));
    // The state's key is built from the event name, Export giving ExportState, and the second call
    // has overwritten OFF.
    EXPECT_EQ(Syntax(Find(group, "Usage")), "<< /Export << /ExportState /ON >> >>");
    EXPECT_TRUE(RemoveOCGUsage(group, "Export"));
    // Removing the last event leaves an empty Usage dictionary, not a missing one.
    EXPECT_EQ(Syntax(Find(group, "Usage")), "<< >>");
    EXPECT_TRUE(SetOCGName(group, u"\u0416"));
    EXPECT_EQ(OCGName(group), u"\u0416");

    TPDFIndRef* broken = document.Ref(5);
    EXPECT_FALSE(SetOCGUsage(broken, "Export", "ON") || RemoveOCGUsage(broken, "Export"));
    EXPECT_FALSE(SetOCGName(broken, u"new") || SetOCGUsage(nullptr, "View", "ON"));
    // Refused calls must leave entries of the wrong type exactly as they were.
    EXPECT_EQ(Syntax(Resolve(broken)), "<< /Name 1 /Usage 1 >>");
}

}  // namespace
}  // namespace quorio::pdf
