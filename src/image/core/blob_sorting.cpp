// The sorts of TBlobList.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <tuple>
#include <utility>

#include "image/core/blob_list.h"
#include "image/core/rect_relations.h"

namespace quorio {
namespace {

template <class Key>
void SortBy(TBlobList::Items& blobs, Key keyOf) {
    std::stable_sort(blobs.begin(), blobs.end(),
                     [&](const TBlobItem& a, const TBlobItem& b) { return keyOf(a) < keyOf(b); });
}

bool IsReadAfter(const TRect& a, const TRect& b) {
    if (a.Bottom < b.Top) return false;
    if (b.Bottom < a.Top) return true;
    return std::tie(a.Left, a.Right, a.Top, a.Bottom) > std::tie(b.Left, b.Right, b.Top, b.Bottom);
}

/// Stands in for a blob, which is much dearer to move.
struct Place {
    TRect Rect;
    int Index;
};

/// Sweeps from front to back until no pair is exchanged. A sweep skips the ends that the one before left in order.
void ExchangeNeighbours(std::span<Place> places) {
    for (size_t first = 1, end = places.size(); first < end;) {
        size_t firstExchange = 0;
        size_t lastExchange = 0;
        for (size_t i = first; i < end; ++i) {
            const Place moving = places[i - 1];
            if (!IsReadAfter(moving.Rect, places[i].Rect)) continue;
            if (firstExchange == 0) firstExchange = i;
            do {
                places[i - 1] = places[i];
                lastExchange = i++;
            } while (i < places.size() && IsReadAfter(moving.Rect, places[i].Rect));
            places[lastExchange] = moving;
        }
        first = std::max<size_t>(firstExchange, 2) - 1;
        end = lastExchange;
    }
}

bool IsReadAfterRightToLeft(const TRect& a, const TRect& b) {
    if (!VerticalOverlap(a, b)) return a.Bottom >= b.Top && a.Top > b.Bottom;
    return a.Left <= b.Left && a.Right < b.Right;
}

/// A merge sort of our own, because the standard sorts may run off the list when the comparison is not a true order.
void SortRightToLeft(std::span<TBlobItem> blobs) {
    if (blobs.size() < 2) return;
    const size_t half = blobs.size() / 2;
    SortRightToLeft(blobs.first(half));
    SortRightToLeft(blobs.subspan(half));

    std::vector<TBlobItem> front(std::make_move_iterator(blobs.begin()), std::make_move_iterator(blobs.begin() + half));
    size_t target = 0;
    size_t back = half;
    for (TBlobItem& blob : front) {
        while (back < blobs.size() && IsReadAfterRightToLeft(blob.Rect, blobs[back].Rect)) {
            blobs[target++] = std::move(blobs[back++]);
        }
        blobs[target++] = std::move(blob);
    }
}

}  // namespace

void TBlobList::SortByX() {
    SortBy(FItems, [](const TBlobItem& blob) { return blob.Rect.Left; });
}

void TBlobList::SortByXDesc() {
    SortBy(FItems, [](const TBlobItem& blob) { return -int64_t{blob.Rect.Right}; });
}

void TBlobList::SortByY() {
    SortBy(FItems, [](const TBlobItem& blob) { return blob.Rect.Top; });
}

void TBlobList::SortByXY() {
    SortBy(FItems, [](const TBlobItem& blob) { return std::pair(blob.Rect.Left, blob.Rect.Top); });
}

void TBlobList::SortByYX() {
    SortBy(FItems, [](const TBlobItem& blob) { return std::pair(blob.Rect.Top, blob.Rect.Left); });
}

void TBlobList::SortByTag() {
    SortBy(FItems, [](const TBlobItem& blob) { return blob.Tag; });
}

void TBlobList::SortByCentroid() {
    SortBy(FItems, [](const TBlobItem& blob) { return std::pair(blob.YCentroid, blob.XCentroid); });
}

// Only neighbours are exchanged, so a blob never passes one that it should be read after.
void TBlobList::SortByReadingOrder() {
    std::vector<Place> places;
    places.reserve(FItems.size());
    for (int i = 0; i < Count(); ++i) places.push_back({FItems[i].Rect, i});
    ExchangeNeighbours(places);

    Items sorted;
    sorted.reserve(places.size());
    for (const Place& place : places) sorted.push_back(std::move(FItems[place.Index]));
    FItems = std::move(sorted);
}

void TBlobList::SortByReadingOrderRightToLeft() {
    SortRightToLeft(FItems);
}

}  // namespace quorio
