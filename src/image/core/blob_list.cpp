/*
 * Keeps a blob's figures in step with its points and filters, searches and prints lists of blobs.
 * The figures come either from the points, as their extent, mean and count, or from a caller who
 * knows only a rectangle. Operations on one blob update its figures together, whereas the list's
 * AddOffset and CalcPseudoCentroid touch one figure and leave the others as they were. Filters
 * hand a predicate to RemoveIf, and searches scan from the front.
 */
#include "image/core/blob_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "base/files.h"
#include "base/index_of.h"
#include "base/numbers.h"
#include "image/core/rect_relations.h"

namespace quorio {
namespace {

constexpr int kEnclosureMargin = 2;

// Halving drops the fraction towards zero: edges 10 and 15 give 12. The sum is what is checked, so
// two large edges can throw although their centre would fit an int.
TPoint CenterOf(const TRect& rect) {
    return {CheckedAdd(rect.Left, rect.Right) / 2, CheckedAdd(rect.Top, rect.Bottom) / 2};
}

// The list must not be empty, since its count is the divisor; callers test that first. The 64-bit
// sums leave room for many large coordinates. X values 1, 2 and 2 give 5 / 3, which rounds to 2.
TPoint MeanOf(const TPointElementsList& points) {
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (const TPointItem& point : points) {
        sumX += point.X;
        sumY += point.Y;
    }
    return {Round(static_cast<double>(sumX) / points.Count()), Round(static_cast<double>(sumY) / points.Count())};
}

void SetCentroid(TBlobItem& blob, TPoint centroid) {
    blob.XCentroid = centroid.X;
    blob.YCentroid = centroid.Y;
}

void Append(TPointElementsList& points, const TPointElementsList& more) {
    // The count is read once, before anything is added, so appending a list to itself ends after
    // doubling it.
    for (int i = 0, count = more.Count(); i < count; ++i) points.Add(more.GetPoint(i));
}

void RequirePoints(const TPointElementsList& points) {
    if (points.Count() == 0) throw EQuorvaleException("No points in the blob point list!");
}

}  // namespace

void TBlobItem::Assign(const TBlobItem& source) {
    Rect = source.Rect;
    Tag = source.Tag;
    Wheight = source.Wheight;
    SetCentroid(*this, {source.XCentroid, source.YCentroid});
    Append(Points, source.Points);
}

void TBlobItem::Assign(const TPointElementsList& points) {
    // Tested before the old points are replaced, so that an empty list leaves the blob as it was.
    RequirePoints(points);
    Points.Assign(points);
    UpdateInfo();
}

void TBlobItem::UpdateInfo() {
    RequirePoints(Points);
    Rect = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0};
    for (const TPointItem& point : Points) Rect = MergeRects(Rect, {point.X, point.Y, point.X, point.Y});
    SetCentroid(*this, MeanOf(Points));
    Wheight = Points.Count();
}

void TBlobItem::Merge(const TBlobItem& source) {
    // The sum comes first: if it overflows, nothing has changed yet. Weights are added, not
    // recounted, so they may differ from the number of points.
    Wheight = CheckedAdd(Wheight, source.Wheight);
    Rect = MergeRects(Rect, source.Rect);
    Append(Points, source.Points);
    // Taken after the append, so the mean covers the points of both blobs.
    SetCentroid(*this, Points.Count() > 0 ? MeanOf(Points) : CenterOf(Rect));
}

void TBlobItem::Offset(int dx, int dy) {
    Rect = OffsetRect(Rect, dx, dy);
    SetCentroid(*this, {CheckedAdd(XCentroid, dx), CheckedAdd(YCentroid, dy)});
    for (TPointItem& point : Points) point = {CheckedAdd(point.X, dx), CheckedAdd(point.Y, dy), point.E};
}

int TBlobList::AddRect(const TRect& rect, int weight, int xCentroid, int yCentroid) {
    return AddBlob({.Rect = rect, .Wheight = weight, .XCentroid = xCentroid, .YCentroid = yCentroid});
}

int TBlobList::AddBlob(TBlobItem item) {
    FItems.push_back(std::move(item));
    return Count() - 1;
}

void TBlobList::RemoveByRectEnclosed(const TRect& rect) {
    RemoveIf([&](const TBlobItem& blob) { return IsRectEnclosed(blob.Rect, rect); });
}

void TBlobList::RemoveByRectExcluded(const TRect& rect) {
    RemoveIf([&](const TBlobItem& blob) { return !IsRectEnclosed(blob.Rect, rect); });
}

void TBlobList::RemoveByMaxSize(int maxWidth, int maxHeight) {
    RemoveIf([&](const TBlobItem& blob) {
        // Edges are inclusive, so a difference that equals the limit is one pixel too wide:
        // columns 10 to 19 differ by 9 and stay under a limit of 10, but go under 9.
        return std::abs(int64_t{blob.Rect.Right} - blob.Rect.Left) >= maxWidth ||
               std::abs(int64_t{blob.Rect.Bottom} - blob.Rect.Top) >= maxHeight;
    });
}

void TBlobList::RemoveByWheightPercent(double minPercent, double maxPercent) {
    RemoveIf([&](const TBlobItem& blob) {
        // Starting from 1.0 counts the inclusive edges and keeps the arithmetic in doubles.
        // Columns 0 to 9 and rows 0 to 4 make 50 pixels, so a weight of 25 is 50 percent.
        const double area = (1.0 + blob.Rect.Right - blob.Rect.Left) * (1.0 + blob.Rect.Bottom - blob.Rect.Top);
        const double density = blob.Wheight * 100.0 / area;
        return density >= minPercent && density <= maxPercent;
    });
}

void TBlobList::AddOffset(TPoint offset) {
    for (TBlobItem& blob : FItems) blob.Rect = OffsetRect(blob.Rect, offset.X, offset.Y);
}

void TBlobList::CalcPseudoCentroid() {
    for (TBlobItem& blob : FItems) SetCentroid(blob, CenterOf(blob.Rect));
}

int TBlobList::FindNearestToPoint(TPoint point) const {
    const auto nearest = std::min_element(begin(), end(), [&](const TBlobItem& a, const TBlobItem& b) {
        return SquaredDistance(CenterOf(a.Rect), point) < SquaredDistance(CenterOf(b.Rect), point);
    });
    // An empty list yields its end, hence -1; among equally near blobs the first wins.
    return nearest == end() ? -1 : static_cast<int>(nearest - begin());
}

int TBlobList::Overlapped(const TRect& rect) const {
    return IndexWhere(FItems, [&](const TBlobItem& blob) { return RectsIntersect(blob.Rect, rect); });
}

int TBlobList::Enclosed(const TRect& rect) const {
    const TRect shrunk{CheckedAdd(rect.Left, kEnclosureMargin), CheckedAdd(rect.Top, kEnclosureMargin),
                       CheckedSub(rect.Right, kEnclosureMargin), CheckedSub(rect.Bottom, kEnclosureMargin)};
    return IndexWhere(FItems, [&](const TBlobItem& blob) { return IsRectEnclosed(shrunk, blob.Rect); });
}

void TBlobList::SaveAsTxt(const std::string& fileName) const {
    using std::to_string;
    std::string text;
    for (const TBlobItem& blob : FItems) {
        // The names bind by position, so they rely on the order in which TRect declares its
        // fields.
        const auto [left, top, right, bottom] = blob.Rect;
        text += to_string(left) + "," + to_string(top) + "," + to_string(right) + "," + to_string(bottom) + " - " +
                to_string(blob.Tag) + "\r\n";
    }
    ReplaceFile(fileName, text);
}

int TBlobList::Checked(int index) const {
    if (index < 0 || index >= Count()) throw ERangeError("List index out of bounds (" + std::to_string(index) + ")");
    return index;
}

}  // namespace quorio
