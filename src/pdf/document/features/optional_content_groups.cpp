/*
 * Creates optional content groups and switches whether they are viewed or printed. Viewing depends
 * on three places: the base state and exception lists of the default configuration, its automatic
 * states under /AS, and the group's own /Usage. SetOCGVisible writes to the lists, the automatic
 * state and the usage together, and ViewStates weighs them up. Printing is read from the /Usage
 * alone. NewOCG builds the structure that the switches work on.
 */
#include "pdf/document/features/optional_content_groups.h"

#include <unordered_set>

#include "pdf/document/document.h"
#include "pdf/document/features/optional_content_configs.h"

namespace quorio::pdf {
namespace {

TPDFArray* GroupList(TPDFDocument& document) {
    return Find<TPDFArray>(document.RootDict()->Get("OCProperties"), "OCGs");
}

TPDFDictionary* DefaultConfig(TPDFDocument& document) {
    return GetOptionalContentConfigDict(document, kDefaultConfigID);
}

std::string StateKey(std::string_view event) {
    return std::string(event) + "State";
}

bool UsageIsOff(TPDFObject* group, std::string_view event) {
    // Only an explicit OFF counts: a group with no usage for the event is on.
    return NameOf(Find(Find(Find(group, "Usage"), event), StateKey(event))) == "OFF";
}

/// The dictionary under `key`, made if the key is absent; null when something else is there.
TPDFDictionary* OpenDictionary(TPDFDictionary* holder, std::string_view key) {
    if (holder == nullptr) return nullptr;
    return holder->Get(key) != nullptr ? holder->Get<TPDFDictionary>(key) : holder->AddDictionary(key);
}

const std::vector<TPDFObject*>& ItemsOf(TPDFObject* array) {
    // Static, because the reference outlives the call; it lets loops pass over an absent array.
    static const std::vector<TPDFObject*> kNone;
    return Is<TPDFArray>(array) ? As<TPDFArray>(array)->Items() : kNone;
}

/// The last of the automatic states for the event, or a new one.
TPDFDictionary& AutoStateFor(TPDFArray& autoStates, std::string_view event) {
    for (int i = autoStates.Count() - 1; i >= 0; --i) {
        auto* state = autoStates.Get<TPDFDictionary>(i);
        if (state != nullptr && state->NameValue("Event") == event) return *state;
    }
    TPDFDictionary& state = *autoStates.AddDictionary();
    state.AddName("Event", event);
    // The category names the usage entry that a viewer consults for the groups of this state.
    state.AddArray("Category")->AddName(event);
    return state;
}

/// What the default configuration says about viewing, gathered once for any number of groups.
class ViewStates {
public:
    ViewStates(TPDFDictionary* config, std::string_view event)
        : FShowByDefault(NameOf(Find(config, "BaseState")) != "OFF") {
        // Just the list that departs from the base state matters: OFF when groups show by default,
        // ON when they do not.
        for (TPDFObject* group : ItemsOf(Find(config, FShowByDefault ? "OFF" : "ON"))) {
            if (const auto* ref = As<TPDFIndRef>(group)) FExceptions.insert(ref->ObjNum);
        }
        for (TPDFObject* state : ItemsOf(Find(config, "AS"))) {
            if (NameOf(Find(state, "Event")) != event) continue;
            for (TPDFObject* group : ItemsOf(Find(state, "OCGs"))) {
                // Kept by name, so a group counts as shown when any group of its name is listed
                // here with a usage that is not OFF.
                if (DictionaryOf(group) && !UsageIsOff(group, event)) FShownNames.insert(TextOf(Find(group, "Name")));
            }
        }
    }

    bool Shows(TPDFIndRef* group) const {
        const bool isException = group != nullptr && FExceptions.contains(group->ObjNum);
        // The first test is an exclusive or: shown by default and not excepted, or hidden by
        // default and excepted. An automatic state can only add to that: with base ON, a group in
        // OFF still shows when its name is in FShownNames.
        return FShowByDefault != isException || FShownNames.contains(OCGName(group));
    }

private:
    bool FShowByDefault;
    std::unordered_set<int> FExceptions;
    std::unordered_set<std::u16string> FShownNames;
};

template <class Test>
TEngineOCGStateList ListStates(TPDFDocument& document, Test shows) {
    TEngineOCGStateList states;
    for (TPDFObject* item : ItemsOf(GroupList(document))) {
        // An item that is no reference keeps its place with a null group, so position 0 here is
        // index 1 of OCGRef.
        auto* group = As<TPDFIndRef>(item);
        states.push_back({group, shows(group)});
    }
    return states;
}

}  // namespace

TPDFIndRef* NewOCG(TPDFDocument& document, std::u16string_view groupName) {
    TPDFStructure& store = document.Structure();
    auto* properties = document.RootDict()->Get<TPDFDictionary>("OCProperties");
    if (properties == nullptr) {
        properties = store.NewDictionary();
        document.RootDict()->Add("OCProperties", document.NewObjRef(properties));
    }
    TPDFDictionary* dictionary = store.NewDictionary("OCG");
    dictionary->AddText("Name", groupName);
    TPDFIndRef* group = document.NewObjRef(dictionary);

    // The default configuration has to be there before SetOCGAutoState, which does nothing without
    // one.
    properties->EnsureDictionary("D")->EnsureArray("Order")->Add(group);
    properties->EnsureArray("OCGs")->Add(group);
    // The new group has no usage yet, which reads as on, so it starts out visible and printable.
    SetOCGAutoState(document, group, "View", true);
    SetOCGAutoState(document, group, "Print", true);
    return group;
}

bool DeleteOCG(TPDFDocument& document, TPDFIndRef* group) {
    if (auto* hidden = Find<TPDFArray>(DefaultConfig(document), "OFF")) SetListed(*hidden, group, false);
    TPDFArray* groups = GroupList(document);
    if (groups != nullptr) SetListed(*groups, group, false);
    // True means that the document has a group list, not that the group was in it.
    return groups != nullptr;
}

int OCGCount(TPDFDocument& document) {
    return static_cast<int>(ItemsOf(GroupList(document)).size());
}

TPDFIndRef* OCGRef(TPDFDocument& document, int index) {
    const TPDFArray* groups = GroupList(document);
    return groups != nullptr && index >= 1 ? As<TPDFIndRef>(groups->GetItem(index - 1)) : nullptr;
}

std::u16string OCGName(TPDFIndRef* group) {
    return TextOf(Find(group, "Name"));
}

bool SetOCGName(TPDFIndRef* group, std::u16string_view newName) {
    auto* name = Find<TPDFString>(group, "Name");
    // An existing name is changed in place; a group without one is not given any.
    if (name != nullptr) name->SetToTextString(newName);
    return name != nullptr;
}

bool SetOCGVisible(TPDFDocument& document, TPDFIndRef* group, bool visible) {
    SetOCGUsage(group, "View", visible ? "ON" : "OFF");
    TPDFDictionary* config = DefaultConfig(document);
    if (config == nullptr) return false;
    SetListed(*config->EnsureArray("ON"), group, visible);
    SetListed(*config->EnsureArray("OFF"), group, !visible);
    // Hiding also takes the group out of the automatic state, whose say goes above the OFF list.
    SetOCGAutoState(document, group, "View", visible);
    return true;
}

bool GetOCGVisible(TPDFDocument& document, TPDFIndRef* group) {
    return GetOCGState(document, group, "View");
}

bool SetOCGPrintable(TPDFDocument& document, TPDFIndRef* group, OCGPrinting printable) {
    if (printable == OCGPrinting::AsViewed) {
        // Without a Print usage GetOCGPrintable answers true.
        RemoveOCGUsage(group, "Print");
        return ResolveAs<TPDFDictionary>(group) != nullptr;
    }
    // The usage is what decides printing; a document without a default configuration has no automatic state to add.
    if (!SetOCGUsage(group, "Print", printable == OCGPrinting::Always ? "ON" : "OFF")) return false;
    // Included for Never too: the automatic state sends a viewer to the usage, which then says
    // OFF.
    SetOCGAutoState(document, group, "Print", true);
    return true;
}

bool GetOCGPrintable(TPDFIndRef* group) {
    return !UsageIsOff(group, "Print");
}

bool GetOCGState(TPDFDocument& document, TPDFIndRef* group, std::string_view event) {
    // Gathers the view states anew for one group; GetViewOCGList does it once for all of them.
    return event == "Print" ? GetOCGPrintable(group) : ViewStates(DefaultConfig(document), event).Shows(group);
}

TEngineOCGStateList GetViewOCGList(TPDFDocument& document) {
    const ViewStates states(DefaultConfig(document), "View");
    return ListStates(document, [&](TPDFIndRef* group) { return states.Shows(group); });
}

TEngineOCGStateList GetPrintOCGList(TPDFDocument& document) {
    return ListStates(document, GetOCGPrintable);
}

bool SetOCGUsage(TPDFIndRef* group, std::string_view event, std::string_view state) {
    TPDFDictionary* usage = OpenDictionary(OpenDictionary(ResolveAs<TPDFDictionary>(group), "Usage"), event);
    const std::string key = StateKey(event);
    if (usage == nullptr || (usage->Get(key) && !usage->Get<TPDFName>(key))) return false;
    usage->AddName(key, state);
    return true;
}

bool RemoveOCGUsage(TPDFIndRef* group, std::string_view event) {
    auto* usage = Find<TPDFDictionary>(group, "Usage");
    if (usage != nullptr) usage->DeleteEntryByKeyName(event);
    // True when there is a usage dictionary, whether or not it had the event.
    return usage != nullptr;
}

/// False, and nothing changes, without a group or a default configuration: the caller learns that the state is not set.
bool SetOCGAutoState(TPDFDocument& document, TPDFIndRef* group, std::string_view event, bool include) {
    if (group == nullptr) return false;
    TPDFArray* autoStates = OpenList(DefaultConfig(document), "AS");
    // AutoStateFor may add a state here, even when `include` is false.
    TPDFArray* groups = autoStates != nullptr ? OpenList(&AutoStateFor(*autoStates, event), "OCGs") : nullptr;
    if (groups == nullptr) return false;
    SetListed(*groups, group, include);
    return true;
}

}  // namespace quorio::pdf
