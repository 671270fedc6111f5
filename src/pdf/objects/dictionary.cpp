#include "pdf/objects/dictionary.h"

#include <algorithm>
#include <map>

#include "base/walk_guard.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

// Up to this many entries a linear search beats an index. Dictionaries of resources and of named destinations
// can have a hundred thousand.
constexpr int kMaxUnindexedEntries = 32;

}  // namespace

struct TPDFDictionary::KeyIndex {
    /// The places of the leading entries; entries that were appended since are added at the next search.
    std::map<std::string, int, std::less<>> Places;
};

TPDFDictionary::TPDFDictionary(TPDFStructure* owner) : TPDFObject(owner, kKind) {}

TPDFDictionary::~TPDFDictionary() = default;

TPDFEntry TPDFDictionary::GetEntry(int index) const {
    return index >= 0 && index < Count() ? FEntries[static_cast<size_t>(index)] : TPDFEntry{};
}

int TPDFDictionary::FindIndexByKeyName(std::string_view key) const {
    if (Count() <= kMaxUnindexedEntries) {
        const auto found = std::find_if(FEntries.begin(), FEntries.end(),
                                        [&](const TPDFEntry& entry) { return entry.Key->Name() == key; });
        return found != FEntries.end() ? static_cast<int>(found - FEntries.begin()) : -1;
    }
    if (!FKeyIndex) FKeyIndex = std::make_unique<KeyIndex>();
    auto& places = FKeyIndex->Places;
    for (size_t i = places.size(); i < FEntries.size(); ++i) places.emplace(FEntries[i].Key->Name(), i);
    const auto found = places.find(key);
    return found != places.end() ? found->second : -1;
}

TPDFObject* TPDFDictionary::FindValueByKeyName(std::string_view key, bool followRef) const {
    TPDFObject* value = GetEntry(FindIndexByKeyName(key)).Value;
    return followRef ? Resolve(value) : value;
}

int TPDFDictionary::IntValue(std::string_view key, int fallback) const {
    return IntegerOf(GetRaw(key)).value_or(fallback);
}

double TPDFDictionary::NumberValue(std::string_view key, double fallback) const {
    return NumberOf(GetRaw(key)).value_or(fallback);
}

bool TPDFDictionary::BoolValue(std::string_view key, bool fallback) const {
    return BooleanOf(GetRaw(key)).value_or(fallback);
}

std::string_view TPDFDictionary::NameValue(std::string_view key) const {
    return NameOf(GetRaw(key));
}

std::string TPDFDictionary::StringValue(std::string_view key) const {
    TPDFObject* value = Get(key);
    if (Is<TPDFArray>(value)) return value->Output();
    return std::string(Is<TPDFName>(value) ? NameOf(value) : StringOf(value));
}

std::u16string TPDFDictionary::TextValue(std::string_view key) const {
    return TextOf(GetRaw(key));
}

std::vector<double> TPDFDictionary::NumbersValue(std::string_view key) const {
    return NumbersOf(GetRaw(key));
}

std::string_view TPDFDictionary::DictType() const {
    return NameOf(As<TPDFName>(GetRaw("Type")));
}

void TPDFDictionary::Add(std::string_view key, TPDFObject* value) {
    if (value != this) {
        const TPDFName* presentKey = GetEntry(FindIndexByKeyName(key)).Key;
        SetEntry({presentKey != nullptr ? presentKey : Owner()->NewCommonName(key), value});
    }
    SetChanged();
}

void TPDFDictionary::SetEntry(TPDFEntry entry) {
    if (entry.Key == nullptr) return;
    const int index = FindIndexByKeyName(entry.Key->Name());
    TPDFEntry& place = index >= 0 ? FEntries[static_cast<size_t>(index)] : FEntries.emplace_back();
    Hold(entry.Key);
    Hold(entry.Value);
    Release(place.Key);
    Release(place.Value);
    place = entry;
    SetChanged();
}

void TPDFDictionary::AddBoolean(std::string_view key, bool value) {
    Add(key, Owner()->NewBoolean(value));
}

void TPDFDictionary::AddNumber(std::string_view key, double value) {
    Add(key, Owner()->NewNumeric(value));
}

void TPDFDictionary::AddName(std::string_view key, std::string_view name) {
    Add(key, Owner()->NewName(name));
}

void TPDFDictionary::AddString(std::string_view key, std::string_view bytes, TPDFStringMode mode) {
    Add(key, Owner()->NewString(bytes, mode));
}

void TPDFDictionary::AddText(std::string_view key, std::u16string_view text, int options) {
    Add(key, Owner()->NewTextString(text, options));
}

void TPDFDictionary::AddReference(std::string_view key, int objNum, int genNum) {
    Add(key, Owner()->NewIndirectRef(objNum, genNum));
}

TPDFArray* TPDFDictionary::AddNumbers(std::string_view key, const std::vector<double>& values) {
    TPDFArray* array = Owner()->NewDoubleArray(values);
    Add(key, array);
    return array;
}

TPDFArray* TPDFDictionary::AddArray(std::string_view key) {
    return AddNumbers(key, {});
}

TPDFDictionary* TPDFDictionary::AddDictionary(std::string_view key) {
    TPDFDictionary* dictionary = Owner()->NewDictionary();
    Add(key, dictionary);
    return dictionary;
}

TPDFArray* TPDFDictionary::EnsureArray(std::string_view key) {
    auto* array = Get<TPDFArray>(key);
    return array != nullptr ? array : AddArray(key);
}

TPDFDictionary* TPDFDictionary::EnsureDictionary(std::string_view key) {
    auto* dictionary = Get<TPDFDictionary>(key);
    return dictionary != nullptr ? dictionary : AddDictionary(key);
}

void TPDFDictionary::DeleteEntryByKeyName(std::string_view key) {
    const int index = FindIndexByKeyName(key);
    if (index < 0) return;
    Release(GetEntry(index).Key);
    Release(GetEntry(index).Value);
    FEntries.erase(FEntries.begin() + index);
    FKeyIndex.reset();
    SetChanged();
}

void TPDFDictionary::PurgeKey(std::string_view key) {
    TPDFObject* value = GetRaw(key);
    if (Is<TPDFDictionary>(value) || Is<TPDFArray>(value)) value->Purge();
    DeleteEntryByKeyName(key);
}

void TPDFDictionary::RemoveKeys() {
    for (const TPDFEntry& entry : FEntries) {
        Release(entry.Key);
        Release(entry.Value);
    }
    FEntries.clear();
    FKeyIndex.reset();
}

void TPDFDictionary::Clear() {
    RemoveKeys();
    SetChanged();
}

void TPDFDictionary::RenameKey(std::string_view oldName, std::string_view newName) {
    if (!Has(oldName)) return;
    if (newName != oldName) DeleteEntryByKeyName(newName);
    TPDFEntry& entry = FEntries[static_cast<size_t>(FindIndexByKeyName(oldName))];
    Release(std::exchange(entry.Key, Owner()->NewName(newName)));
    Hold(entry.Key);
    FKeyIndex.reset();
    SetChanged();
}

std::vector<TPDFEntry> TPDFDictionary::EntriesInThisStore(const TPDFDictionary& source) const {
    if (source.Owner() == Owner()) return source.FEntries;
    auto* copy = As<TPDFDictionary>(Owner()->Decode(source.Output()));
    if (copy == nullptr) return {};
    std::vector<TPDFEntry> entries = copy->FEntries;
    Owner()->RemoveObject(copy);
    return entries;
}

void TPDFDictionary::Assign(const TPDFDictionary* source) {
    if (source == nullptr) return;
    const std::vector<TPDFEntry> entries = EntriesInThisStore(*source);
    Clear();
    for (const TPDFEntry& entry : entries) SetEntry(entry);
}

void TPDFDictionary::AddDict(const TPDFDictionary* source) {
    if (source == nullptr) return;
    for (const TPDFEntry& entry : EntriesInThisStore(*source)) {
        if (!Has(entry.Key->Name())) SetEntry(entry);
    }
}

bool TPDFDictionary::HasChanged() const {
    const Visit visit(*this);
    if (visit.IsRepeat()) return false;
    return TPDFObject::HasChanged() || std::any_of(FEntries.begin(), FEntries.end(), [](const TPDFEntry& entry) {
               return entry.Value != nullptr && entry.Value->HasChanged();
           });
}

bool TPDFDictionary::HasChild(const TPDFObject* object) const {
    return object != nullptr && std::any_of(FEntries.begin(), FEntries.end(), [&](const TPDFEntry& entry) {
               return entry.Key == object || entry.Value == object;
           });
}

void TPDFDictionary::AppendTo(std::string& text) const {
    const Visit visit(*this);
    if (visit.IsRepeat()) return TPDFNull().AppendTo(text);

    const bool isMultiLine = Count() > 1 || Owner()->OldFormat;
    text += isMultiLine ? "<<\n" : "<< ";
    for (const TPDFEntry& entry : FEntries) {
        entry.Key->AppendTo(text);
        text += ' ';
        // A key without a value would take the next key for its own when it is read again.
        if (entry.Value != nullptr) {
            entry.Value->AppendTo(text);
        } else {
            TPDFNull().AppendTo(text);
        }
        if (!isMultiLine) {
            text += ' ';
        } else if (text.back() != '\n') {
            text += '\n';
        }
    }
    text += ">>\n";
}

void TPDFDictionary::Purge() {
    {
        const Visit visit(*this);
        if (visit.IsRepeat()) return;
        for (const TPDFEntry& entry : FEntries) {
            if (entry.Value != nullptr) entry.Value->Purge();
        }
    }
    SetChanged();
    TPDFObject::Purge();
}

void TPDFDictionary::ShiftIndRef(int offset) {
    const Visit visit(*this);
    if (visit.IsRepeat()) return;
    for (const TPDFEntry& entry : FEntries) {
        if (entry.Value != nullptr) entry.Value->ShiftIndRef(offset);
    }
    SetChanged();
}

TPDFDictionary* DictionaryOf(TPDFObject* object) {
    object = Resolve(object);
    const auto* stream = As<TPDFStream>(object);
    return stream != nullptr ? stream->Dictionary() : As<TPDFDictionary>(object);
}

TPDFObject* Find(TPDFObject* holder, std::string_view key) {
    const TPDFDictionary* dictionary = DictionaryOf(holder);
    return dictionary != nullptr ? dictionary->Get(key) : nullptr;
}

TPDFDictionary* FindInheritedHolder(TPDFObject* node, std::string_view key) {
    VisitedSet<> visited;
    for (TPDFDictionary* level = DictionaryOf(node); level != nullptr; level = level->Get<TPDFDictionary>("Parent")) {
        const TPDFObject* value = level->Get(key);
        if (value != nullptr && !Is<TPDFNull>(value)) return level;
        if (!visited.Enter(level)) break;
    }
    return nullptr;
}

TPDFObject* FindInherited(TPDFObject* node, std::string_view key) {
    return Find(FindInheritedHolder(node, key), key);
}

}  // namespace quorio::pdf
