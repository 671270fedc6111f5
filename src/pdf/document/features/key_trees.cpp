/*
 * Reads and changes trees of sorted pairs, with one walker for string keys and number keys. A
 * TreeMap flattens the tree into entries that remember their leaf, array and index, makes a change
 * through those positions, and mends the limits from the leaf up to the root. Each change builds a
 * new TreeMap, and TPDFNameTree then reads its own list of keys anew.
 */
#include "pdf/document/features/key_trees.h"

#include <algorithm>

#include "base/walk_guard.h"

namespace quorio::pdf {
namespace {

struct TreeKind {
    std::string_view LeafKey;
    TPDFKind KeyKind;
};
constexpr TreeKind kNameTree{"Names", TPDFKind::String};
constexpr TreeKind kNumberTree{"Nums", TPDFKind::Numeric};

// Both keys must be of one kind; ReadLeaf and KeysOf drop the others before anything is compared.
bool IsLess(TPDFObject* left, TPDFObject* right) {
    return Is<TPDFString>(left) ? StringOf(left) < StringOf(right) : NumberOf(left) < NumberOf(right);
}

/// Where the entries of a tree stand. It is good for one change.
class TreeMap {
public:
    struct Entry {
        TPDFObject* Key;
        TPDFDictionary* Leaf;
        TPDFArray* Pairs;
        int Index;  ///< of the key in Pairs

        TPDFObject* Value() const { return Pairs->GetItem(Index + 1); }
    };

    TreeMap(TPDFDictionary& root, const TreeKind& kind) : FRoot(root), FKind(kind) {
        std::vector<std::pair<TPDFDictionary*, TPDFDictionary*>> pending{{&root, nullptr}};
        VisitedSet arrays;
        while (!pending.empty()) {
            const auto [node, parent] = pending.back();
            pending.pop_back();
            // A node that is reached twice, through a loop or as a shared kid, counts only under
            // its first parent, so the walk ends and FParents leads back to the root.
            if (node == nullptr || !FParents.emplace(node, parent).second) continue;
            if (auto* pairs = node->Get<TPDFArray>(kind.LeafKey); pairs && arrays.Enter(pairs)) ReadLeaf(*node, *pairs);
            if (auto* kids = node->Get<TPDFArray>("Kids"); kids && arrays.Enter(kids)) {
                // The stack gives back the last node first, so kids go on in reverse to come off
                // in the order of the tree.
                for (int i = kids->Count() - 1; i >= 0; --i) pending.emplace_back(kids->Get<TPDFDictionary>(i), node);
            }
        }
    }

    const std::vector<Entry>& Entries() const { return FEntries; }

    void Set(TPDFObject* key, TPDFObject* value) {
        if (const Entry* entry = Find(key)) {
            entry->Pairs->Replace(entry->Index + 1, value);
            return;
        }
        const Entry place = PlaceFor(key);
        // With a place at index 4 the key takes 4, the value 5, and the pair that stood there
        // moves to 6.
        place.Pairs->Insert(place.Index, key);
        place.Pairs->Insert(place.Index + 1, value);
        UpdateLimits(place.Leaf);
    }

    void Delete(TPDFObject* key) {
        const Entry* entry = Find(key);
        if (entry == nullptr) return;
        // The value goes first, since deleting the key would move the value down to the key's
        // index.
        entry->Pairs->Delete(entry->Index + 1);
        entry->Pairs->Delete(entry->Index);
        UpdateLimits(entry->Leaf);
    }

private:
    void ReadLeaf(TPDFDictionary& leaf, TPDFArray& pairs) {
        // A last key without a value is passed over: five items give pairs at 0 and 2 only.
        for (int i = 0; i + 1 < pairs.Count(); i += 2) {
            TPDFObject* key = pairs.Get(i);
            if (key != nullptr && key->SpyType() == FKind.KeyKind) FEntries.push_back({key, &leaf, &pairs, i});
        }
    }

    // Searches from the front, since the order in the file may be wrong. Keys are equal when
    // neither is less, so a newly made key object matches a stored one.
    const Entry* Find(TPDFObject* key) const {
        const auto found = std::find_if(FEntries.begin(), FEntries.end(), [&](const Entry& entry) {
            return !IsLess(entry.Key, key) && !IsLess(key, entry.Key);
        });
        return found == FEntries.end() ? nullptr : &*found;
    }

    /// Before the first greater key, or else behind the last one.
    Entry PlaceFor(TPDFObject* key) {
        // A tree without entries starts afresh with its pairs in the root itself, so any kids are
        // dropped.
        if (FEntries.empty()) {
            FRoot.DeleteEntryByKeyName("Kids");
            return {key, &FRoot, FRoot.EnsureArray(FKind.LeafKey), 0};
        }
        for (const Entry& entry : FEntries) {
            if (IsLess(key, entry.Key)) return entry;
        }
        // A last key at index 4 has its value at 5, so the new pair starts at 6.
        Entry behind = FEntries.back();
        behind.Index += 2;
        return behind;
    }

    /// The keys in the node itself, and the limits of its kids.
    std::vector<TPDFObject*> KeysOf(const TPDFDictionary& node) const {
        std::vector<TPDFObject*> keys;
        if (auto* pairs = node.Get<TPDFArray>(FKind.LeafKey)) {
            for (int i = 0; i + 1 < pairs->Count(); i += 2) keys.push_back(pairs->Get(i));
        }
        if (auto* kids = node.Get<TPDFArray>("Kids")) {
            for (TPDFObject* kid : kids->Items()) {
                // Qualified because the member Find hides the free function.
                auto* limits = pdf::Find<TPDFArray>(kid, "Limits");
                if (limits != nullptr) keys.insert(keys.end(), {limits->Get(0), limits->Get(1)});
            }
        }
        std::erase_if(keys, [&](TPDFObject* key) { return key == nullptr || key->SpyType() != FKind.KeyKind; });
        return keys;
    }

    /// Climbs from a changed leaf. A node without entries can have no limits, so it leaves the tree.
    void UpdateLimits(TPDFDictionary* node) {
        for (; node != &FRoot; node = FParents.at(node)) {
            const std::vector<TPDFObject*> keys = KeysOf(*node);
            const auto* ownKids = node->Get<TPDFArray>("Kids");
            if (!keys.empty()) {
                // Looks for the extremes, because the first and last keys of a badly sorted leaf
                // need not be the least and greatest.
                const auto [least, greatest] = std::minmax_element(keys.begin(), keys.end(), IsLess);
                TPDFStructure& store = *node->Owner();
                node->Add("Limits", store.Decode("[" + (*least)->Output() + " " + (*greatest)->Output() + "]"));
            } else if (ownKids == nullptr || ownKids->Count() == 0) {
                // The parent is next in the climb, so it is judged without this kid and leaves the
                // tree too if nothing remains in it.
                auto* siblings = FParents.at(node)->Get<TPDFArray>("Kids");
                for (int i = siblings->Count() - 1; i >= 0; --i) {
                    if (siblings->Get(i) == node) siblings->Delete(i);
                }
            }
        }
    }

    TPDFDictionary& FRoot;
    TreeKind FKind;
    std::vector<Entry> FEntries;
    std::unordered_map<const TPDFDictionary*, TPDFDictionary*> FParents;
};

}  // namespace

TPDFNameTree::TPDFNameTree(TPDFDictionary* root) : FRoot(root) {
    ReadEntries();
}

std::string TPDFNameTree::KeyName(int index) const {
    return index >= 1 && index <= KeyCount() ? FKeys[static_cast<size_t>(index - 1)] : std::string();
}

TPDFObject* TPDFNameTree::FindKey(std::string_view key) const {
    const auto found = FValues.find(std::string(key));
    return found == FValues.end() ? nullptr : found->second;
}

void TPDFNameTree::AddKey(std::string_view key, TPDFObject* value) {
    if (FRoot == nullptr) return;
    TreeMap(*FRoot, kNameTree).Set(FRoot->Owner()->NewString(key), value);
    ReadEntries();
}

void TPDFNameTree::DeleteKey(std::string_view key) {
    if (!HasKey(key)) return;
    TreeMap(*FRoot, kNameTree).Delete(FRoot->Owner()->NewString(key));
    ReadEntries();
}

void TPDFNameTree::ReadEntries() {
    FKeys.clear();
    FValues.clear();
    if (FRoot == nullptr) return;
    const TreeMap map(*FRoot, kNameTree);
    for (const TreeMap::Entry& entry : map.Entries()) {
        // Of equal keys emplace keeps the first value, which belongs to the same entry that
        // TreeMap::Find changes.
        FValues.emplace(FKeys.emplace_back(StringOf(entry.Key)), entry.Value());
    }
}

TPDFNumTreeList ReadNumberTree(TPDFDictionary& root) {
    TPDFNumTreeList list;
    const TreeMap map(root, kNumberTree);
    for (const TreeMap::Entry& entry : map.Entries()) list.push_back({IntegerOf(entry.Key).value_or(0), entry.Value()});
    return list;
}

void AddToNumberTree(TPDFDictionary& root, int key, TPDFObject* value) {
    TreeMap(root, kNumberTree).Set(root.Owner()->NewNumeric(key), value);
}

}  // namespace quorio::pdf
