/*
 * Searches point lists from the front, by coordinates without regard to the examined flag, or by
 * address for one particular record. Both Contains methods run such a search for one point after
 * another until the answer is settled.
 */
#include "image/core/point_lists.h"

#include <algorithm>

#include "base/index_of.h"

namespace quorio {

int TPointElementsList::Find(int x, int y) const {
    return IndexWhere(*this, [&](const TPointItem& point) { return point.X == x && point.Y == y; });
}

// An empty list on either side gives false.
bool TPointElementsList::Contains(const TPointElementsList& other) const {
    return std::any_of(begin(), end(), [&](const TPointItem& point) { return other.Find(point.X, point.Y) >= 0; });
}

void TPointList::Insert(int position, int x, int y, bool examined) {
    FItems.Insert(position, std::make_unique<TPointItem>(TPointItem{x, y, examined}));
}

// The count is taken first, so copying a list onto itself doubles it and ends.
void TPointList::CopyFrom(const TPointList& source) {
    for (int i = 0, count = source.Count(); i < count; ++i) Add(source.GetPoint(i));
}

// Swaps the owning pointers, not the points, whose addresses stay the same.
void TPointList::Reverse() {
    std::reverse(FItems.begin(), FItems.end());
}

int TPointList::Find(int x, int y) const {
    return IndexWhere(FItems, [&](const auto& point) { return point->X == x && point->Y == y; });
}

int TPointList::Find(const TPointItem* item) const {
    return IndexWhere(FItems, [&](const auto& point) { return point.get() == item; });
}

// An empty other list gives true.
bool TPointList::Contains(const TPointList& other) const {
    return std::all_of(other.FItems.begin(), other.FItems.end(),
                       [&](const auto& point) { return Find(point->X, point->Y) >= 0; });
}

}  // namespace quorio
