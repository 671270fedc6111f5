/*
 * Stores each string with its object pointer in one item, so that inserting, deleting and sorting
 * move both together. FCompare decides order and equality throughout. Once FSorted is set,
 * AddObject and IndexOf rely on the bisection in Find, which needs the items in FCompare's order.
 * Settings are ordinary items of the form "name=value", looked up by a scan from the front whether
 * the list is sorted or not.
 */
#include "pdf/objects/string_list.h"

#include <algorithm>

#include "base/files.h"
#include "base/unicode.h"

namespace quorio::pdf {

template <class Predicate>
int TVavezUZOStringList::IndexWhere(Predicate matches) const {
    const auto found = std::find_if(FItems.begin(), FItems.end(), matches);
    return found != FItems.end() ? static_cast<int>(found - FItems.begin()) : -1;
}

std::string_view TVavezUZOStringList::Get(int index) const {
    return InRange(index) ? FItems[index].Text : std::string_view();
}

void* TVavezUZOStringList::GetObject(int index) const {
    return InRange(index) ? FItems[index].Object : nullptr;
}

// The item keeps its place even in a sorted list, so there the new text must belong at the same
// position.
void TVavezUZOStringList::Put(int index, std::string_view text) {
    if (InRange(index)) FItems[index].Text = text;
}

void TVavezUZOStringList::PutObject(int index, void* object) {
    if (InRange(index)) FItems[index].Object = object;
}

int TVavezUZOStringList::AddObject(std::string_view text, void* object) {
    int index = Count();
    // Find moves `index` from the end to the place in order: adding "b" to a sorted "a", "c" gives
    // 1. An ignored duplicate returns the index of the item already there, whose object stays;
    // `object` is dropped.
    if (FSorted && Find(text, index) && Duplicates == TDuplicates::dupIgnore) return index;
    InsertObject(index, text, object);
    return index;
}

void TVavezUZOStringList::AddStrings(const TVavezUZOStringList& strings) {
    // A copy, since `strings` may be this list.
    for (const Item& item : std::vector(strings.FItems)) AddObject(item.Text, item.Object);
}

void TVavezUZOStringList::InsertObject(int index, std::string_view text, void* object) {
    if (index >= 0 && index <= Count()) FItems.insert(FItems.begin() + index, {std::string(text), object});
}

void TVavezUZOStringList::Delete(int index) {
    if (InRange(index)) FItems.erase(FItems.begin() + index);
}

int TVavezUZOStringList::IndexOf(std::string_view text) const {
    if (!FSorted) {
        // Unequal lengths rule out a match without calling FCompare.
        return IndexWhere(
            [&](const Item& item) { return item.Text.size() == text.size() && FCompare(item.Text, text) == 0; });
    }
    int index = 0;
    // On a miss Find leaves the insertion point in `index`, which must not pass for a hit.
    return Find(text, index) ? index : -1;
}

int TVavezUZOStringList::IndexOfName(std::string_view name) const {
    return IndexWhere([&](const Item& item) {
        // The first "=" must stand right after the name: "ab=1" matches "ab" but not "a". A name
        // that itself contains "=" is never found.
        return item.Text.find('=') == name.size() &&
               FCompare(std::string_view(item.Text).substr(0, name.size()), name) == 0;
    });
}

int TVavezUZOStringList::IndexOfObject(const void* object) const {
    return IndexWhere([&](const Item& item) { return item.Object == object; });
}

bool TVavezUZOStringList::Find(std::string_view text, int& index) const {
    // Needs items in order under FCompare. Among equal strings it lands on the first.
    const auto place = std::partition_point(FItems.begin(), FItems.end(),
                                            [&](const Item& item) { return FCompare(item.Text, text) < 0; });
    index = static_cast<int>(place - FItems.begin());
    return place != FItems.end() && FCompare(place->Text, text) == 0;
}

std::string_view TVavezUZOStringList::GetValue(std::string_view name) const {
    const int index = IndexOfName(name);
    // IndexOfName has made sure of an "=" at name.size(), so the start is within the string. An
    // item "a=" reads the same as a missing one.
    return index >= 0 ? Get(index).substr(name.size() + 1) : std::string_view();
}

void TVavezUZOStringList::SetValue(std::string_view name, std::string_view value) {
    const int index = IndexOfName(name);
    // For an unknown name the index is -1, which Delete ignores.
    if (value.empty()) return Delete(index);
    // Built before the list changes, so `value` may be a view that came from this very list.
    const std::string setting = std::string(name).append("=").append(value);
    if (index >= 0) {
        Put(index, setting);
    } else {
        Add(setting);
    }
}

void TVavezUZOStringList::Sort() {
    // Stable, so strings that compare equal, such as "A" and "a" without regard to case, keep
    // their relative order.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&](const Item& left, const Item& right) { return FCompare(left.Text, right.Text) < 0; });
}

void TVavezUZOStringList::SetSorted(bool sorted) {
    // Sorts only on the switch from unsorted. Setting true again does not repair an order that Put
    // or Insert has upset; Sort does.
    if (sorted && !FSorted) Sort();
    FSorted = sorted;
}

void TVavezUZOStringList::SetCapacity(int capacity) {
    // A negative number would turn into a huge size in the cast.
    FItems.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

std::string TVavezUZOStringList::Text() const {
    std::string text;
    for (const Item& item : FItems) text.append(item.Text).append("\r\n");
    return text;
}

void TVavezUZOStringList::SetText(std::string_view text) {
    // The copy also keeps the lines valid through Clear if `text` is a view into this list.
    std::string lines(text);
    std::replace_if(
        lines.begin(), lines.end(), [](char byte) { return byte == '\r' || byte == '\0'; }, '\n');
    Clear();
    // CR LF has become two line feeds with an empty piece between them, which is skipped: "a\r\nb"
    // gives "a" and "b". Blank lines are lost in the same way.
    for (const std::string_view line : Split(lines, '\n')) {
        if (!line.empty()) Add(line);
    }
    if (lines.empty()) Add("");
}

void TVavezUZOStringList::SaveToFile(std::u16string_view fileName) const {
    ReplaceFile(Utf16ToUtf8(fileName), Text());
}

}  // namespace quorio::pdf
