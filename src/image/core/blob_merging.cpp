// The merges of TBlobList.
//
// Each blob in turn is the *keeper*, and absorbs those that belong to it, tried from the end of the list backwards.
// The merges differ in whom the keeper may absorb and in what follows a change.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "image/core/axis.h"
#include "image/core/blob_list.h"
#include "image/core/rect_relations.h"

namespace quorio {
namespace {

using Blobs = TBlobList::Items;

/// Whom a keeper absorbs in one turn.
enum class Appetite {
    OneLater,       ///< the last of the later blobs that belong to it
    AllLater,       ///< all of those
    AndOneEarlier,  ///< all of those, and then the nearest earlier one
};

template <class Belongs>
struct Merger {
    Blobs& Items;
    Appetite Takes;
    Belongs BelongsTo;  ///< (the keeper's rectangle, another blob's)
    void (*Absorb)(TBlobItem& keeper, const TBlobItem& other);

    /// Whether the keeper absorbed anything. Its index follows it when an earlier blob goes.
    bool TakeTurn(int& keeper) {
        bool changed = false;
        const int first = Takes == Appetite::AndOneEarlier ? 0 : keeper + 1;
        for (int other = Count() - 1; other >= first; --other) {
            if (other == keeper || !BelongsTo(Items[keeper].Rect, Items[other].Rect)) continue;
            Absorb(Items[keeper], Items[other]);
            Items.erase(Items.begin() + other);
            changed = true;
            if (other < keeper) {
                --keeper;
                break;
            }
            if (Takes == Appetite::OneLater) break;
        }
        return changed;
    }

    /// Gives every blob its turn, and repeats that until a round changes nothing.
    void InRounds() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int keeper = 0; keeper < Count(); ++keeper) changed |= TakeTurn(keeper);
        }
    }

    /// Starts again from the first blob after every change. The blobs before the keeper found nothing in their turns,
    /// so only one that wants the changed keeper can find something now; the others need not be asked again.
    void Restarting() {
        for (int keeper = 0; keeper < Count();) {
            if (!TakeTurn(keeper)) {
                ++keeper;
                continue;
            }
            int next = 0;
            while (next < keeper && !BelongsTo(Items[next].Rect, Items[keeper].Rect)) ++next;
            keeper = next;
        }
    }

    int Count() const { return static_cast<int>(Items.size()); }
};

template <class Belongs>
Merger<Belongs> Merging(Blobs& blobs, Appetite takes, void (*absorb)(TBlobItem&, const TBlobItem&), Belongs belongs) {
    return {blobs, takes, belongs, absorb};
}

void TakeNothing(TBlobItem& /*keeper*/, const TBlobItem& /*other*/) {}

void TakeRect(TBlobItem& keeper, const TBlobItem& other) {
    keeper.Rect = MergeRects(keeper.Rect, other.Rect);
}

void TakeAll(TBlobItem& keeper, const TBlobItem& other) {
    keeper.Merge(other);
}

int64_t Apart(int a, int b) {
    return std::abs(int64_t{a} - b);
}

/// The distance between the nearer pair of facing edges.
int64_t Gap(Axis axis, const TRect& a, const TRect& b) {
    const TRect first = SeenAlong(axis, a);
    const TRect second = SeenAlong(axis, b);
    return std::min(Apart(first.Left, second.Right), Apart(first.Right, second.Left));
}

int64_t ZeroIsAny(int limit) {
    return limit == 0 ? std::numeric_limits<int>::max() : limit;
}

int64_t LimitForPair(int limit, const TRect& a, const TRect& b) {
    return limit < 0 ? std::max(int64_t{a.Bottom} - a.Top, int64_t{b.Bottom} - b.Top) + 1 : ZeroIsAny(limit);
}

bool StartsClose(const TRect& a, const TRect& b, int tolerance) {
    return Apart(a.Left, b.Left) <= tolerance;
}

bool EndsClose(const TRect& a, const TRect& b, int tolerance) {
    return Apart(a.Right, b.Right) <= tolerance;
}

/// Gives both rectangles the rows of either.
void AlignRows(TRect& a, TRect& b) {
    a.Top = b.Top = std::min(a.Top, b.Top);
    a.Bottom = b.Bottom = std::max(a.Bottom, b.Bottom);
}

/// For two rectangles in one row: the longer gives way when they start or end together, and one that lies in the
/// middle of the other is emptied. Tells whether anything changed.
bool CutApart(TRect& a, TRect& b, int tolerance) {
    TRect& endsLast = a.Right > b.Right ? a : b;
    TRect& endsFirst = a.Right > b.Right ? b : a;
    TRect& startsFirst = a.Left < b.Left ? a : b;
    TRect& startsLast = a.Left < b.Left ? b : a;
    if (StartsClose(a, b, tolerance)) {
        if (a.Right == b.Right) return false;
        endsLast.Left = endsFirst.Right;
    } else if (EndsClose(a, b, tolerance)) {
        startsFirst.Right = startsLast.Left;
    } else {
        if (startsLast.Left == startsFirst.Left || startsLast.Right >= startsFirst.Right) return false;
        startsLast = {};
    }
    return true;
}

bool CutApartInColumn(TRect& a, TRect& b, int tolerance) {
    TRect first = Transposed(a);
    TRect second = Transposed(b);
    AlignRows(first, second);
    const bool cut = CutApart(first, second, tolerance);
    a = Transposed(first);
    b = Transposed(second);
    return cut;
}

bool SnapPair(TRect& a, TRect& b, int horizontalTolerance, int verticalTolerance) {
    const bool leftsClose = StartsClose(a, b, horizontalTolerance);
    if (leftsClose && EndsClose(a, b, horizontalTolerance)) return CutApartInColumn(a, b, verticalTolerance);

    const bool inOneRow = Apart(a.Top, b.Top) <= verticalTolerance && Apart(a.Bottom, b.Bottom) <= verticalTolerance;
    if (!inOneRow || !CutApart(a, b, horizontalTolerance)) return false;
    if (leftsClose) AlignRows(a, b);
    return true;
}

}  // namespace

void TBlobList::MergeOverlapped(double minPercentage) {
    if (minPercentage == 0) return Merging(FItems, Appetite::AndOneEarlier, TakeRect, RectsIntersect).Restarting();
    Merging(FItems, Appetite::OneLater, TakeRect, [&](const TRect& a, const TRect& b) {
        return RectOverlapPercent(a, b) >= minPercentage;
    }).Restarting();
}

void TBlobList::MergeEnclosed() {
    Merging(FItems, Appetite::AndOneEarlier, TakeNothing, [](const TRect& keeper, const TRect& other) {
        return IsRectEnclosed(other, keeper);
    }).Restarting();
}

void TBlobList::MergeIdentical() {
    Merging(FItems, Appetite::AllLater, TakeNothing, RectsEqual).InRounds();
}

void TBlobList::MergeSameVertical(int maxDist) {
    Merging(FItems, Appetite::AllLater, TakeAll, [&](const TRect& a, const TRect& b) {
        return Gap(Axis::Vertical, a, b) < ZeroIsAny(maxDist) && HorizontalOverlap(a, b);
    }).InRounds();
}

void TBlobList::MergeSameHorizontal(int maxDist) {
    Merging(FItems, Appetite::AllLater, TakeAll, [&](const TRect& a, const TRect& b) {
        return Gap(Axis::Horizontal, a, b) < LimitForPair(maxDist, a, b) && VerticalOverlap(a, b);
    }).Restarting();
}

void TBlobList::MergeSameHorizontalMaxH(int maxDist, int maxHeight) {
    Merging(FItems, Appetite::AllLater, TakeAll, [&](const TRect& a, const TRect& b) {
        const TRect joint = MergeRects(a, b);
        return Gap(Axis::Horizontal, a, b) <= LimitForPair(maxDist, a, b) && VerticalOverlap(a, b) &&
               int64_t{joint.Bottom} - joint.Top <= LimitForPair(maxHeight, a, b);
    }).Restarting();
}

int TBlobList::Resize3SidesTouching(int horizontalTolerance, int verticalTolerance) {
    int cuts = 0;
    for (int cutsBefore = -1; cuts != cutsBefore;) {
        cutsBefore = cuts;
        for (TBlobItem& a : FItems) {
            for (TBlobItem& b : FItems)
                cuts += &a != &b && SnapPair(a.Rect, b.Rect, horizontalTolerance, verticalTolerance);
        }
        RemoveIf([&](const TBlobItem& blob) {
            return IsNullRect(blob.Rect) || Apart(blob.Rect.Top, blob.Rect.Bottom) <= verticalTolerance ||
                   Apart(blob.Rect.Left, blob.Rect.Right) <= horizontalTolerance;
        });
    }
    return cuts;
}

}  // namespace quorio
