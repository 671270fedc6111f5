/*
 * Reads and edits the configurations under the catalogue's /OCProperties, and flattens their
 * /Order arrays into lines. A group has the base state unless the ON or OFF list names it, so the
 * setter keeps it out of both lists when it agrees with the base. A wrong configuration ID gives a
 * null dictionary in GetOptionalContentConfigDict, which the other functions turn into their own
 * answer for failure.
 */
#include "pdf/document/features/optional_content_configs.h"

#include "base/walk_guard.h"
#include "pdf/document/document.h"

namespace quorio::pdf {
namespace {

bool IsListed(const TPDFArray* list, const TPDFIndRef* group) {
    return list != nullptr && group != nullptr && list->ItemIndexMatch(group) >= 0;
}

OCGState BaseState(const TPDFDictionary& config, int configID) {
    // The default configuration counts as ON whatever its BaseState entry says; elsewhere a
    // missing or unknown name is read as On.
    const std::string_view name = configID == kDefaultConfigID ? "ON" : config.NameValue("BaseState");
    if (name == "OFF") return OCGState::Off;
    return name == "Unchanged" ? OCGState::Unchanged : OCGState::On;
}

// Walks the nested arrays depth first. In [A ["L" B]] the group A gets level 1, the label L level
// 2 and the group B level 3.
class OrderReader {
public:
    /// An array that begins with a label puts the rest of its items beneath that label.
    void Read(const TPDFArray& source, int level, int depth) {
        // Arrays that each name the next one twice make a list that doubles with every level.
        constexpr int kMaxItemsRead = 1'000'000;
        // Only arrays on the current path count as open: one that contains itself is not entered
        // again, but one that stands in two places is read twice.
        if (depth >= kMaxNestingDepth || !FOpenArrays.Enter(&source)) return;
        // The count is a member, so the limit holds for the whole walk and not for each array.
        for (int i = 0; i < source.Count() && FItemsRead < kMaxItemsRead; ++i, ++FItemsRead) {
            auto* ref = As<TPDFIndRef>(source.GetItem(i));
            if (i == 0 && Is<TPDFString>(source.GetItem(i))) {
                Items.push_back({OCGOrderItemType::Label, nullptr, TextOf(source.GetItem(i)), level++});
            } else if (const auto* nested = source.Get<TPDFArray>(i)) {
                Read(*nested, level + 1, depth + 1);
            } else if (const auto* group = ResolveAs<TPDFDictionary>(ref)) {
                Items.push_back({OCGOrderItemType::Group, ref, group->TextValue("Name"), level});
            } else {
                Items.push_back({OCGOrderItemType::Other, nullptr, {}, level});
            }
        }
        FOpenArrays.Leave(&source);
    }

    TPDFOCGConfigOrderItems Items;

private:
    VisitedSet<> FOpenArrays;
    int FItemsRead = 0;
};

}  // namespace

int GetOptionalContentConfigCount(TPDFDocument& document) {
    TPDFObject* properties = document.RootDict()->Get("OCProperties");
    // Without a default configuration the alternatives do not count either. With two alternatives
    // the answer is 3.
    if (!Find<TPDFDictionary>(properties, "D")) return 0;
    const auto* alternatives = Find<TPDFArray>(properties, "Configs");
    return 1 + (alternatives != nullptr ? alternatives->Count() : 0);
}

TPDFDictionary* GetOptionalContentConfigDict(TPDFDocument& document, int configID) {
    if (configID < kDefaultConfigID || configID > GetOptionalContentConfigCount(document)) return nullptr;
    TPDFObject* properties = document.RootDict()->Get("OCProperties");
    if (configID == kDefaultConfigID) return Find<TPDFDictionary>(properties, "D");
    // An ID above 1 has passed the count, so Configs is there. ID 2 is item 0.
    return Find<TPDFArray>(properties, "Configs")->Get<TPDFDictionary>(configID - kDefaultConfigID - 1);
}

OCGState GetOptionalContentConfigState(TPDFDocument& document, int configID, TPDFIndRef* group) {
    const TPDFDictionary* config = GetOptionalContentConfigDict(document, configID);
    if (config == nullptr) return OCGState::None;
    // OFF is asked first, so a group in both lists is off.
    if (IsListed(config->Get<TPDFArray>("OFF"), group)) return OCGState::Off;
    return IsListed(config->Get<TPDFArray>("ON"), group) ? OCGState::On : BaseState(*config, configID);
}

bool SetOptionalContentConfigState(TPDFDocument& document, int configID, TPDFIndRef* group, OCGState newState) {
    TPDFDictionary* config = GetOptionalContentConfigDict(document, configID);
    if (config == nullptr) return false;
    const bool isException = newState != BaseState(*config, configID);
    // The lists can only say on or off, so Unchanged has to come from the base state.
    if (isException && newState == OCGState::Unchanged) return false;
    TPDFArray* shown = OpenList(config, "ON");
    TPDFArray* hidden = OpenList(config, "OFF");
    if (shown == nullptr || hidden == nullptr) return false;
    // With base state On, switching to Off takes the group out of ON and puts it into OFF;
    // switching back takes it out of both.
    SetListed(*shown, group, isException && newState == OCGState::On);
    SetListed(*hidden, group, isException && newState == OCGState::Off);
    return true;
}

bool GetOptionalContentConfigLocked(TPDFDocument& document, int configID, TPDFIndRef* group) {
    return IsListed(Find<TPDFArray>(GetOptionalContentConfigDict(document, configID), "Locked"), group);
}

bool SetOptionalContentConfigLocked(TPDFDocument& document, int configID, TPDFIndRef* group, bool locked) {
    TPDFArray* list = OpenList(GetOptionalContentConfigDict(document, configID), "Locked");
    if (list != nullptr) SetListed(*list, group, locked);
    return list != nullptr;
}

TPDFOCGConfigOrderItems BuildOptionalContentConfigOrderArray(TPDFDocument& document, int configID) {
    OrderReader reader;
    if (const auto* order = Find<TPDFArray>(GetOptionalContentConfigDict(document, configID), "Order")) {
        reader.Read(*order, 1, 0);
    }
    return std::move(reader.Items);
}

int GetOptionalContentConfigOrderCount(TPDFDocument& document, int configID) {
    // Reads the whole order to count it; to go through the lines, keep one result of the build
    // function instead.
    return static_cast<int>(BuildOptionalContentConfigOrderArray(document, configID).size());
}

TPDFOCGConfigOrderItem GetOptionalContentConfigOrderItem(TPDFDocument& document, int configID, int itemIndex) {
    const TPDFOCGConfigOrderItems items = BuildOptionalContentConfigOrderArray(document, configID);
    if (itemIndex < 1 || itemIndex > std::ssize(items)) return {};
    return items[static_cast<size_t>(itemIndex - 1)];
}

TPDFArray* OpenList(TPDFDictionary* holder, std::string_view key) {
    if (holder == nullptr) return nullptr;
    return holder->Get(key) != nullptr ? holder->Get<TPDFArray>(key) : holder->AddArray(key);
}

void SetListed(TPDFArray& list, TPDFIndRef* group, bool listed) {
    if (group == nullptr) return;
    // Adding checks first, so a repeated call does not list the group twice; removing goes on
    // until no copy is left.
    if (listed && !IsListed(&list, group)) list.Add(group);
    while (!listed && IsListed(&list, group)) list.DeleteObj(group, true);
}

}  // namespace quorio::pdf
