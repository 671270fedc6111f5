/*
 * Keeps a list of object pointers in step with the holds on those objects and with the array's
 * changed mark. The appending methods go through Add to Insert, and Move is built from Delete and
 * Insert, so the bounds checks and the bookkeeping sit in a few places. Searches compare either
 * pointers or written text. The walks that descend into items open a Visit first, which stops them
 * when an array contains itself.
 */
#include "pdf/objects/array.h"

#include <algorithm>

#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

// A line ends after the item that takes it past this many bytes.
constexpr size_t kLineLength = 80;

}  // namespace

// A non-number still takes up its place: [1 /A 3] gives 1, 0, 3 with a fallback of 0, where
// NumbersOf gives nothing at all.
std::vector<double> TPDFArray::Numbers(double fallback) const {
    std::vector<double> numbers;
    numbers.reserve(FItems.size());
    for (TPDFObject* item : FItems) numbers.push_back(NumberOf(item).value_or(fallback));
    return numbers;
}

bool TPDFArray::AllItemsNumeric() const {
    return std::all_of(FItems.begin(), FItems.end(), Is<TPDFNumeric>);
}

bool TPDFArray::HasMatchingChild(std::string_view text) const {
    return IndexOfText(text) >= 0;
}

int TPDFArray::ItemIndexMatch(const TPDFObject* object) const {
    return object != nullptr ? IndexOfText(object->Output()) : -1;
}

// Compares pointers, not contents. A null `object` gives -1 even when the array has null items.
int TPDFArray::IndexOf(const TPDFObject* object) const {
    const auto found = std::find(FItems.begin(), FItems.end(), object);
    return object != nullptr && found != FItems.end() ? static_cast<int>(found - FItems.begin()) : -1;
}

// Writes out one item after another until one matches, so a search through large nested items is
// costly.
int TPDFArray::IndexOfText(std::string_view text) const {
    const auto found = std::find_if(FItems.begin(), FItems.end(),
                                    [&](const TPDFObject* item) { return item != nullptr && item->Output() == text; });
    return found != FItems.end() ? static_cast<int>(found - FItems.begin()) : -1;
}

void TPDFArray::Add(TPDFObject* value) {
    Insert(Count(), value);
}

void TPDFArray::AddNumber(double value) {
    Add(Owner()->NewNumeric(value));
}

void TPDFArray::AddName(std::string_view name) {
    Add(Owner()->NewName(name));
}

void TPDFArray::AddString(std::string_view bytes, TPDFStringMode mode) {
    Add(Owner()->NewString(bytes, mode));
}

void TPDFArray::AddReference(int objNum, int genNum) {
    Add(Owner()->NewIndirectRef(objNum, genNum));
}

TPDFArray* TPDFArray::AddArray() {
    TPDFArray* array = Owner()->NewArray();
    Add(array);
    return array;
}

TPDFDictionary* TPDFArray::AddDictionary() {
    TPDFDictionary* dictionary = Owner()->NewDictionary();
    Add(dictionary);
    return dictionary;
}

void TPDFArray::Insert(int index, TPDFObject* value) {
    if (index < 0 || index > Count()) return;
    FItems.insert(FItems.begin() + index, value);
    Hold(value);
    SetChanged();
}

void TPDFArray::Delete(int index) {
    if (!InRange(index)) return;
    Release(GetItem(index));
    FItems.erase(FItems.begin() + index);
    SetChanged();
}

// An object that isn't found gives -1, which Delete ignores.
void TPDFArray::DeleteObj(const TPDFObject* object, bool byOutput) {
    Delete(byOutput ? ItemIndexMatch(object) : IndexOf(object));
}

void TPDFArray::Clear() {
    ReleaseChildren();
    SetChanged();
}

// `newPos` is the item's final index, counted once it has been taken out: moving 0 to 2 in [a b c
// d] gives [b c a d].
void TPDFArray::Move(int index, int newPos) {
    if (!InRange(index) || !InRange(newPos)) return;
    TPDFObject* item = GetItem(index);
    Delete(index);
    Insert(newPos, item);
}

void TPDFArray::Replace(int index, TPDFObject* object) {
    if (!InRange(index)) return;
    // Held before the old item is released, so that an item replaced by itself isn't let go in
    // between.
    Hold(object);
    Release(std::exchange(FItems[static_cast<size_t>(index)], object));
    SetChanged();
}

void TPDFArray::ReserveItems(int count) {
    const size_t needed = FItems.size() + static_cast<size_t>(std::max(count, 0));
    // At least doubles the capacity, so that many small requests don't copy the list each time: a
    // full list of 100 asked for one more grows to 200, not 101.
    if (needed > FItems.capacity()) FItems.reserve(std::max(needed, 2 * FItems.capacity()));
}

bool TPDFArray::HasChanged() const {
    const Visit visit(*this);
    // The outer call on the same array is still checking its items, so false here loses nothing.
    if (visit.IsRepeat()) return false;
    return TPDFObject::HasChanged() || std::any_of(FItems.begin(), FItems.end(), [](const TPDFObject* item) {
               return item != nullptr && item->HasChanged();
           });
}

bool TPDFArray::HasChild(const TPDFObject* object) const {
    return IndexOf(object) >= 0;
}

void TPDFArray::AppendTo(std::string& text) const {
    const Visit visit(*this);
    // An array inside itself is written as null there, as its text would otherwise never end.
    if (visit.IsRepeat()) return TPDFNull().AppendTo(text);

    size_t lineStart = text.size();
    text += "[ ";
    for (const TPDFObject* item : FItems) {
        if (item != nullptr) item->AppendTo(text);
        // Separates the items, unless the last one ended its own line.
        if (text.back() != '\n') text += ' ';
        // Two-digit numbers take 3 bytes each with their space, so the first line breaks after the
        // 27th: 2 + 27 * 3 = 83.
        if (text.size() - lineStart > kLineLength) {
            text += '\n';
            lineStart = text.size();
        }
    }
    text += ']';
}

void TPDFArray::Purge() {
    SetChanged();
    TPDFObject::Purge();
}

void TPDFArray::ShiftIndRef(int offset) {
    const Visit visit(*this);
    // An empty array has nothing to shift and isn't marked as changed.
    if (visit.IsRepeat() || FItems.empty()) return;
    for (TPDFObject* item : FItems) {
        if (item != nullptr) item->ShiftIndRef(offset);
    }
    SetChanged();
}

void TPDFArray::ReleaseChildren() {
    for (const TPDFObject* item : FItems) Release(item);
    FItems.clear();
}

std::vector<double> NumbersOf(TPDFObject* object) {
    const auto* array = ResolveAs<TPDFArray>(object);
    if (array == nullptr) return {};
    std::vector<double> numbers;
    numbers.reserve(array->Items().size());
    for (TPDFObject* item : array->Items()) {
        const auto number = NumberOf(item);
        if (!number) return {};
        numbers.push_back(*number);
    }
    return numbers;
}

}  // namespace quorio::pdf
