// Small collections of numbers: object numbers, file offsets, and tables from codes to glyphs.
// The sorted ones are filled first, sorted once, and then searched by bisection.

#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace quorio::pdf {

/// Integers in the order given. An index that is out of range throws `ERangeError` "List index out of bounds (7)",
/// which names the index.
class TVavezUZOIntegerList {
public:
    int Count() const { return static_cast<int>(FValues.size()); }
    int Get(int index) const { return FValues[Checked(index, Count())]; }
    void Put(int index, int value) { FValues[Checked(index, Count())] = value; }
    void Add(int value) { FValues.push_back(value); }
    void Insert(int index, int value) { FValues.insert(FValues.begin() + Checked(index, Count() + 1), value); }
    void Delete(int index) { FValues.erase(FValues.begin() + Checked(index, Count())); }
    void Clear() { FValues.clear(); }

    /// -1 when the value is absent.
    int IndexOf(int value) const {
        const auto found = std::find(FValues.begin(), FValues.end(), value);
        return found != FValues.end() ? static_cast<int>(found - FValues.begin()) : -1;
    }
    bool Find(int value) const { return IndexOf(value) >= 0; }

    void SortList() { std::sort(FValues.begin(), FValues.end()); }
    void SortListReverse() { std::sort(FValues.begin(), FValues.end(), std::greater()); }

private:
    static int Checked(int index, int limit) {
        if (index < 0 || index >= limit) throw ERangeError("List index out of bounds (" + std::to_string(index) + ")");
        return index;
    }

    std::vector<int> FValues;
};

/// A set of integers.
class TEngineSortedUniqueIntegerList {
public:
    /// True when the number was not yet in the set.
    bool AddUnique(int number) { return FNumbers.insert(number).second; }
    bool Contains(int number) const { return FNumbers.contains(number); }
    void Clear() { FNumbers.clear(); }

private:
    std::unordered_set<int> FNumbers;
};

template <class Number>
class SortedNumberList {
public:
    int Count() const { return static_cast<int>(FValues.size()); }
    void Add(Number value) { FValues.push_back(value); }
    void Sort() { std::sort(FValues.begin(), FValues.end()); }

    /// 0 when `index` is out of range.
    Number GetNumAt(int index) const { return index >= 0 && index < Count() ? FValues[index] : 0; }

    /// The smallest number above `value`, or else the largest of all; 0 for an empty list.
    Number GetNextNum(Number value) const {
        const auto next = std::upper_bound(FValues.begin(), FValues.end(), value);
        return next != FValues.end() ? *next : GetNumAt(Count() - 1);
    }

private:
    std::vector<Number> FValues;
};

using TEngineSortedNumberList = SortedNumberList<int>;
using TEngineSortedInt64List = SortedNumberList<int64_t>;

/// Integers in the order given, with a quick test for membership.
class TVavezUZOIntegerList2 {
public:
    int Count() const { return FValues.Count(); }
    /// 0 when `index` is out of range.
    int GetValue(int index) const { return FValues.GetNumAt(index); }
    bool Contains(int value) const { return FMembers.Contains(value); }

    void Add(int value) {
        FValues.Add(value);
        FMembers.AddUnique(value);
    }

private:
    TEngineSortedNumberList FValues;
    TEngineSortedUniqueIntegerList FMembers;
};

/// Keys with their values. Of equal keys the one that was added first answers.
template <class Number>
class PairList {
public:
    using Pair = std::pair<Number, Number>;

    int PairCount() const { return static_cast<int>(FPairs.size()); }
    const std::vector<Pair>& Pairs() const { return FPairs; }
    void Add(Number key, Number value) { FPairs.emplace_back(key, value); }
    void Sort() { std::stable_sort(FPairs.begin(), FPairs.end(), HasLowerKey); }

    std::optional<Number> Find(Number key) const {
        const auto found = std::lower_bound(FPairs.begin(), FPairs.end(), Pair{key, 0}, HasLowerKey);
        return found != FPairs.end() && found->first == key ? std::optional(found->second) : std::nullopt;
    }
    Number GetValue(Number key, Number missing = 0) const { return Find(key).value_or(missing); }

    Number GetKey(int index, Number missing = 0) const { return InRange(index) ? FPairs[index].first : missing; }
    Number GetValueAt(int index, Number missing = 0) const { return InRange(index) ? FPairs[index].second : missing; }

private:
    static bool HasLowerKey(const Pair& left, const Pair& right) { return left.first < right.first; }
    bool InRange(int index) const { return index >= 0 && index < PairCount(); }

    std::vector<Pair> FPairs;
};

using TEngineIntegerPairList = PairList<int>;
using TEngineInt64PairList = PairList<int64_t>;
using TEngineWordPairList = PairList<uint16_t>;

}  // namespace quorio::pdf
