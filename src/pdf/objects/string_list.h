// A list of byte strings, each with a pointer to an object that the list does not own. It can keep itself sorted,
// and can be read as "name=value" settings. Strings are compared by their bytes, by default without regard to the
// case of ASCII letters. An index that is out of range reads as empty and changes nothing. A view that Get or GetValue
// gives is borrowed from the list, and lasts until the list is changed.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "pdf/objects/text_utilities.h"

namespace quorio::pdf {

/// What a sorted list does with a string that it has already. Only dupIgnore leaves it out.
enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TVavezUZOStringList {
public:
    TVavezUZOStringList() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    std::string_view Get(int index) const;
    void* GetObject(int index) const;
    void Put(int index, std::string_view text);
    void PutObject(int index, void* object);

    /// Appends the string, or inserts it in order when the list is sorted, and gives its index.
    int Add(std::string_view text) { return AddObject(text, nullptr); }
    int AddObject(std::string_view text, void* object);
    void AddStrings(const TVavezUZOStringList& strings);
    /// `index` may be Count(). The order of a sorted list is not checked.
    void Insert(int index, std::string_view text) { InsertObject(index, text, nullptr); }
    void InsertObject(int index, std::string_view text, void* object);
    void Delete(int index);
    void Clear() { FItems.clear(); }

    /// Each gives the first index, or -1.
    int IndexOf(std::string_view text) const;
    int IndexOfName(std::string_view name) const;
    int IndexOfObject(const void* object) const;
    /// Searches by bisection; `index` is where the string is or belongs.
    bool Find(std::string_view text, int& index) const;

    /// What follows "name=" in the first such item; empty when there is none.
    std::string_view GetValue(std::string_view name) const;
    /// An empty value deletes the item.
    void SetValue(std::string_view name, std::string_view value);

    void Sort();
    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);

    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    void SetCapacity(int capacity);

    /// Every string, each followed by CR LF.
    std::string Text() const;
    /// Takes the lines that are not empty; an empty text gives one empty string.
    void SetText(std::string_view text);
    /// Writes Text() at the stream's position, and passes on the stream's failure.
    void SaveToStream(Stream& stream) const { stream.Write(Text()); }
    /// Replaces the file by Text(), or throws `EOSError` and leaves it as it was.
    void SaveToFile(std::u16string_view fileName) const;

    TDuplicates Duplicates = TDuplicates::dupIgnore;

protected:
    using Comparison = int (*)(std::string_view, std::string_view);

    explicit TVavezUZOStringList(Comparison compare) : FCompare(compare) {}

private:
    struct Item {
        std::string Text;
        void* Object = nullptr;
    };

    bool InRange(int index) const { return index >= 0 && index < Count(); }
    template <class Predicate>
    int IndexWhere(Predicate matches) const;

    std::vector<Item> FItems;
    Comparison FCompare = CompareTextA;
    bool FSorted = false;
};

class TVavezUZOCaseSensitiveStringList : public TVavezUZOStringList {
public:
    TVavezUZOCaseSensitiveStringList() : TVavezUZOStringList(CompareStrA) {}
};

}  // namespace quorio::pdf
