// PDF dictionaries: keys in the order in which they were first added, each at most once, compared exactly and
// given without the slash. A dictionary only points at its values; they belong to the store, and stay valid when
// their entry is replaced or taken out.
//
// Get and the typed readers follow references, and give null or the fallback for an absent or mistyped entry; so do
// DictionaryOf, Find and FindInherited. Following a reference passes on what the lookup throws (see object.h):
//
//     auto* fonts = Find<TPDFDictionary>(FindInherited(page, "Resources"), "Font");
//     const int rotation = page->IntValue("Rotate", 0);
//
// The Add family makes the value in the dictionary's store and sets the key in one step:
//
//     action->AddName("S", "URI");
//     page->EnsureArray("Annots")->AddReference(number);

#pragma once

#include <memory>
#include <vector>

#include "pdf/objects/object.h"

namespace quorio::pdf {

class TPDFArray;

struct TPDFEntry {
    /// May be shared with other dictionaries; RenameKey changes it for one of them.
    const TPDFName* Key = nullptr;
    TPDFObject* Value = nullptr;
};

class TPDFDictionary final : public TPDFObject {
public:
    static constexpr TPDFKind kKind = TPDFKind::Dictionary;

    explicit TPDFDictionary(TPDFStructure* owner);
    ~TPDFDictionary() override;

    int Count() const { return static_cast<int>(FEntries.size()); }
    /// The entries as they stand. No key is null; a value may be.
    const std::vector<TPDFEntry>& Entries() const { return FEntries; }
    /// Two nulls when `index` is out of range.
    TPDFEntry GetEntry(int index) const;
    /// -1 when the key is absent.
    int FindIndexByKeyName(std::string_view key) const;
    /// The value as it stands, or with `followRef` what it refers to.
    TPDFObject* FindValueByKeyName(std::string_view key, bool followRef) const;
    bool Has(std::string_view key) const { return FindIndexByKeyName(key) >= 0; }

    /// The value as it stands: a reference is not followed.
    TPDFObject* GetRaw(std::string_view key) const { return FindValueByKeyName(key, /*followRef=*/false); }
    TPDFObject* Get(std::string_view key) const { return FindValueByKeyName(key, /*followRef=*/true); }
    template <class T>
    T* Get(std::string_view key) const {
        return As<T>(Get(key));
    }
    int IntValue(std::string_view key, int fallback = 0) const;
    double NumberValue(std::string_view key, double fallback = 0) const;
    bool BoolValue(std::string_view key, bool fallback = false) const;
    std::string_view NameValue(std::string_view key) const;
    /// A name's text, a string's bytes, or an array in PDF syntax.
    std::string StringValue(std::string_view key) const;
    /// A string read as a text string.
    std::u16string TextValue(std::string_view key) const;
    /// Empty unless the value is an array of nothing but numbers.
    std::vector<double> NumbersValue(std::string_view key) const;
    /// The name under /Type; a reference is not followed.
    std::string_view DictType() const;

    /// Sets the key, in its old place if it had one. A dictionary is not added to itself.
    void Add(std::string_view key, TPDFObject* value);
    /// Like Add, with a ready key object.
    void SetEntry(TPDFEntry entry);
    /// Each of these sets the key to a new object.
    void AddBoolean(std::string_view key, bool value);
    void AddNumber(std::string_view key, double value);
    void AddName(std::string_view key, std::string_view name);
    void AddString(std::string_view key, std::string_view bytes, TPDFStringMode mode = TPDFStringMode::smLiteral);
    void AddText(std::string_view key, std::u16string_view text, int options = 0);
    void AddReference(std::string_view key, int objNum, int genNum = 0);
    TPDFArray* AddNumbers(std::string_view key, const std::vector<double>& values);
    TPDFArray* AddArray(std::string_view key);
    TPDFDictionary* AddDictionary(std::string_view key);
    /// The array or dictionary that the key holds or refers to; if it has none, a new one that it is set to.
    TPDFArray* EnsureArray(std::string_view key);
    TPDFDictionary* EnsureDictionary(std::string_view key);

    void DeleteEntryByKeyName(std::string_view key);
    /// Takes the entry out and purges its value if that is an array or a dictionary.
    void PurgeKey(std::string_view key);
    /// Takes every entry out without marking the dictionary changed.
    void RemoveKeys();
    void Clear();
    /// The entry keeps its place, and displaces one that had the new name before. Nothing happens when the old name
    /// is absent.
    void RenameKey(std::string_view oldName, std::string_view newName);
    /// Replaces the entries by those of `source`: the same objects within one store, copies across stores, whose
    /// references keep their numbers. Null changes nothing.
    void Assign(const TPDFDictionary* source);
    /// Like Assign, but adds only the entries whose keys are missing here.
    void AddDict(const TPDFDictionary* source);

    bool HasChanged() const override;
    bool HasChild(const TPDFObject* object) const override;
    void AppendTo(std::string& text) const override;
    void Purge() override;
    void ShiftIndRef(int offset) override;

private:
    struct KeyIndex;

    std::vector<TPDFEntry> EntriesInThisStore(const TPDFDictionary& source) const;
    void ReleaseChildren() override { RemoveKeys(); }

    std::vector<TPDFEntry> FEntries;
    /// Built on demand, and only for large dictionaries.
    mutable std::unique_ptr<KeyIndex> FKeyIndex;
};

/// The dictionary that `object` is or refers to, or the dictionary of such a stream; else null.
TPDFDictionary* DictionaryOf(TPDFObject* object);

/// DictionaryOf(holder)->Get(key), for a holder that may be anything or null; calls can be nested.
TPDFObject* Find(TPDFObject* holder, std::string_view key);

template <class T>
T* Find(TPDFObject* holder, std::string_view key) {
    return As<T>(Find(holder, key));
}

/// The nearest dictionary, from `node` up its /Parent chain, that has a value other than null for the key.
/// A chain that runs in a circle ends where it closes.
TPDFDictionary* FindInheritedHolder(TPDFObject* node, std::string_view key);

/// The value that FindInheritedHolder finds, references followed.
TPDFObject* FindInherited(TPDFObject* node, std::string_view key);

template <class T>
T* FindInherited(TPDFObject* node, std::string_view key) {
    return As<T>(FindInherited(node, key));
}

}  // namespace quorio::pdf
