// PDF arrays. An array only points at its items; they belong to the store, and stay valid when they are taken
// out. Indexes count from 0, and one that is out of range reads as absent and changes nothing.
//
// GetItem gives an item as it stands. Get, the typed readers, Numbers and NumbersOf follow references, and pass on
// what the lookup throws (see object.h). An item that is put in may be null, and must belong to the same store.

#pragma once

#include <vector>

#include "pdf/objects/object.h"

namespace quorio::pdf {

class TPDFDictionary;

class TPDFArray final : public TPDFObject {
public:
    static constexpr TPDFKind kKind = TPDFKind::Array;

    explicit TPDFArray(TPDFStructure* owner) : TPDFObject(owner, kKind) {}

    int Count() const { return static_cast<int>(FItems.size()); }
    /// The items as they stand; some may be references or null.
    const std::vector<TPDFObject*>& Items() const { return FItems; }
    TPDFObject* GetItem(int index) const { return InRange(index) ? FItems[static_cast<size_t>(index)] : nullptr; }

    TPDFObject* Get(int index) const { return Resolve(GetItem(index)); }
    template <class T>
    T* Get(int index) const {
        return As<T>(Get(index));
    }
    double NumberAt(int index, double fallback = 0) const { return NumberOf(GetItem(index)).value_or(fallback); }
    int IntAt(int index, int fallback = 0) const { return IntegerOf(GetItem(index)).value_or(fallback); }
    std::string_view NameAt(int index) const { return NameOf(GetItem(index)); }
    /// One number for each item; `fallback` for an item that is none.
    std::vector<double> Numbers(double fallback = 0) const;

    /// Whether every item is a number itself, not a reference to one. True for an empty array.
    bool AllItemsNumeric() const;
    /// Whether some item is written as `text`.
    bool HasMatchingChild(std::string_view text) const;
    /// The index of the first item that is written like `object`, or -1.
    int ItemIndexMatch(const TPDFObject* object) const;

    void Add(TPDFObject* value);
    /// Each of these appends a new object, made in the array's store.
    void AddNumber(double value);
    void AddName(std::string_view name);
    void AddString(std::string_view bytes, TPDFStringMode mode = TPDFStringMode::smLiteral);
    void AddReference(int objNum, int genNum = 0);
    TPDFArray* AddArray();
    TPDFDictionary* AddDictionary();

    /// `index` may be Count().
    void Insert(int index, TPDFObject* value);
    void Delete(int index);
    /// Deletes the first item that is `object`, or with `byOutput` the first that is written like it.
    void DeleteObj(const TPDFObject* object, bool byOutput);
    void Clear();
    void Move(int index, int newPos);
    void Replace(int index, TPDFObject* object);
    /// The same as Replace, since an array frees no item.
    void ReplaceNoKill(int index, TPDFObject* object) { Replace(index, object); }
    /// Makes room for `count` more items.
    void ReserveItems(int count);

    bool HasChanged() const override;
    bool HasChild(const TPDFObject* object) const override;
    void AppendTo(std::string& text) const override;
    void Purge() override;
    void ShiftIndRef(int offset) override;

private:
    bool InRange(int index) const { return index >= 0 && index < Count(); }
    int IndexOf(const TPDFObject* object) const;
    int IndexOfText(std::string_view text) const;
    void ReleaseChildren() override;

    std::vector<TPDFObject*> FItems;
};

/// The numbers of the array that `object` is or refers to; empty unless every item is a number or refers to one.
std::vector<double> NumbersOf(TPDFObject* object);

}  // namespace quorio::pdf
