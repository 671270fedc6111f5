/*
 * Turns loosely typed objects into the values that rendering needs and answers the wrong shape
 * with null, an empty result or the identity; Box and Matrix both read through Numbers, so one
 * item that is no number spoils the whole array for them.
 */
#include "pdf/render/object_reader.h"

#include <array>

#include "base/walk_guard.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {

TPDFObject* ObjectReader::GetInheritedValue(const TPDFDictionary* dictionary, std::string_view key) const {
    for (VisitedSet visited; dictionary; dictionary = Get<TPDFDictionary>(dictionary, "Parent")) {
        // A null object counts as a missing entry, so the search goes on to the parent.
        TPDFObject* value = FindObject(dictionary->GetRaw(key));
        if (value && !Is<TPDFNull>(value)) return value;
        if (!visited.Enter(dictionary)) break;
    }
    return nullptr;
}

std::vector<double> ObjectReader::Numbers(TPDFObject* array) const {
    const auto* items = Get<TPDFArray>(array);
    if (!items) return {};
    std::vector<double> numbers;
    numbers.reserve(items->Items().size());
    for (TPDFObject* item : items->Items()) {
        const auto number = Number(item);
        // Dropping just this item would move the later ones into the wrong places of a box or
        // matrix.
        if (!number) return {};
        numbers.push_back(*number);
    }
    return numbers;
}

std::optional<BoxF> ObjectReader::Box(TPDFObject* array) const {
    const std::vector<double> numbers = Numbers(array);
    if (numbers.size() < 4) return std::nullopt;
    // The corners may come in either order: [612 792 0 0] gives the same box as [0 0 612 792].
    const std::array<PointF, 2> corners{{{numbers[0], numbers[1]}, {numbers[2], numbers[3]}}};
    return platform::BoundsOf(corners);
}

TPDFXForm ObjectReader::Matrix(TPDFObject* array) const {
    const std::vector<double> numbers = Numbers(array);
    if (numbers.size() != 6) return kIdentityXForm;
    return {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
}

TPDFObject* ObjectReader::Resource(const TPDFDictionary* resources, std::string_view category,
                                   std::string_view operand) const {
    if (!operand.starts_with('/')) return nullptr;
    const std::string_view name = operand.substr(1);
    const auto* entries = Get<TPDFDictionary>(resources, category);
    // Escapes are undone before the look-up: the operand /F#31 finds the entry F1.
    return Contains(name, "#") ? Entry(entries, UnescapeName(name)) : Entry(entries, name);
}

}  // namespace quorio::pdf
