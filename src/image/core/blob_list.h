// Blobs: the regions that segmentation and layout analysis find on a page, and lists of them.
//
// A blob is a rectangle (both edges included) with whatever else its finder knew: a tag, a pixel count, a centroid,
// its points. A list is sorted into reading order, filtered, and merged from characters into words, lines and blocks.
// The merges and the reading orders compare pairs under relations that are not transitive, so their results depend on
// the order of the list and on the order in which pairs are tried. Both are part of their contract.
//
// Whatever moves, centres or measures a rectangle, or adds weights, uses checked arithmetic and throws `EIntOverflow`
// beyond the range of an `int`, as image/core/rect_relations.h says; a list or blob may then be changed in part.

#pragma once

#include <string>
#include <vector>

#include "base/page_buffers.h"
#include "base/rect.h"
#include "image/core/point_lists.h"

namespace quorio {

struct TBlobItem {
    TRect Rect;
    int Tag = 0;      ///< the finder's own: a class, a label, a line number
    int Wheight = 0;  ///< the weight: how many pixels the blob has
    int XCentroid = 0;
    int YCentroid = 0;
    TPointElementsList Points;  ///< may be empty

    /// Takes the other's figures, and adds its points to those already here.
    void Assign(const TBlobItem& source);

    /// Becomes the blob of these points, as `UpdateInfo` has it.
    void Assign(const TPointElementsList& points);

    /// Derives the rectangle, weight and centroid from the points. This and the `Assign` of points throw
    /// `EQuorvaleException` "No points in the blob point list!" when there are none, and then change nothing.
    void UpdateInfo();

    /// Absorbs the other's rectangle, weight and points. Without points the centroid is the rectangle's centre.
    void Merge(const TBlobItem& source);

    /// Moves the rectangle, the centroid and the points.
    void Offset(int dx, int dy);
};

class TBlobList {
public:
    using Items = PageVector<TBlobItem>;  // a page may have tens of thousands

    int Count() const { return static_cast<int>(FItems.size()); }

    /// A reference to an item lasts until the list next changes. A bad index throws `ERangeError` "List index out of
    /// bounds (N)", here and in `Delete`.
    TBlobItem& GetItem(int index) { return FItems[Checked(index)]; }
    const TBlobItem& GetItem(int index) const { return FItems[Checked(index)]; }

    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    // ---- Adding and removing. A result is the new item's index.

    void Add(int left, int top, int right, int bottom) { AddRectWithTag({left, top, right, bottom}, 0); }
    int AddRect(const TRect& rect, int weight = 0, int xCentroid = 0, int yCentroid = 0);
    void AddRectWithTag(const TRect& rect, int tag) { AddBlob({.Rect = rect, .Tag = tag}); }
    int AddBlob(TBlobItem item);

    void Delete(int index) { FItems.erase(begin() + Checked(index)); }
    void Clear() { FItems.clear(); }

    template <class Test>
    void RemoveIf(Test test) {
        std::erase_if(FItems, test);
    }

    /// Removes the blobs inside the rectangle, or those not wholly inside it.
    void RemoveByRectEnclosed(const TRect& rect);
    void RemoveByRectExcluded(const TRect& rect);

    /// Removes the blobs that are wider or higher than this.
    void RemoveByMaxSize(int maxWidth, int maxHeight);

    /// Removes the blobs whose pixels fill from `minPercent` to `maxPercent` of their rectangle.
    void RemoveByWheightPercent(double minPercent, double maxPercent);

    // ---- Changing every item

    /// Moves the rectangles only.
    void AddOffset(TPoint offset);

    /// Puts each centroid in the centre of its rectangle.
    void CalcPseudoCentroid();

    // ---- Searching. Each gives the index of the first such blob, or -1.

    /// By the centre of the rectangle.
    int FindNearestToPoint(TPoint point) const;

    int Overlapped(const TRect& rect) const;

    /// A blob that encloses the rectangle, but for 2 pixels on each side.
    int Enclosed(const TRect& rect) const;

    // ---- Sorting. Equal blobs keep their order.

    void SortByX();
    void SortByXDesc();  ///< by the right edge, from right to left
    void SortByY();
    void SortByXY();
    void SortByYX();
    void SortByTag();
    void SortByCentroid();  ///< its row, then its column

    /// Line by line, where blobs that share a row are on one line.
    void SortByReadingOrder();
    void SortByReadingOrderRightToLeft();

    // ---- Merging, until nothing more changes

    /// Joins the rectangles that intersect or, for a percentage other than 0, overlap by at least that much.
    /// The surviving blob keeps its own tag, weight, centroid and points.
    void MergeOverlapped(double minPercentage);

    /// Drops each blob that lies inside another, or has the rectangle of an earlier one.
    void MergeEnclosed();
    void MergeIdentical();

    /// Merges blobs that share a column and whose facing edges are less than `maxDist` apart; 0 is any distance.
    void MergeSameVertical(int maxDist);

    /// Likewise for blobs that share a row. A negative distance stands for the height of the higher of each pair.
    void MergeSameHorizontal(int maxDist);

    /// Likewise, up to and including `maxDist`, while their joint bottom minus top is at most `maxHeight`, for which 0
    /// and negative values mean the same.
    void MergeSameHorizontalMaxH(int maxDist, int maxHeight);

    /// Where two rectangles have three sides in common, within the tolerances, cuts the smaller out of the larger, so
    /// that nested table cells become neighbours. Slivers are dropped. Gives the number of cuts.
    int Resize3SidesTouching(int horizontalTolerance, int verticalTolerance);

    /// One line "left,top,right,bottom - tag" for each blob, replacing the file as base/files.h does; throws
    /// `EOSError` when it cannot.
    void SaveAsTxt(const std::string& fileName) const;

private:
    int Checked(int index) const;

    Items FItems;
};

}  // namespace quorio
