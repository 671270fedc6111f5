/*
 * Exercises blobs and the list that sorts, merges, filters and saves them. Most list tests pass
 * plain rectangles through ListOf and After, which build a fresh list, apply one change and hand
 * back the rectangles in their new order, so a comparison checks content and order together.
 * Merging is also held against a simple restart-from-the-beginning version on random input.
 * Rectangles count their right and bottom edges as inside.
 */
#include "image/core/blob_list.h"

#include <gmock/gmock.h>

#include <random>
#include <tuple>
#include <vector>

#include "base/files.h"
#include "image/core/rect_relations.h"
#include "support/failures.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using Rects = std::vector<TRect>;

TBlobList ListOf(const Rects& rects) {
    TBlobList list;
    for (const TRect& rect : rects) list.AddRect(rect, 1);
    return list;
}

// Works on a list of its own, so the input can be reused for the next case. Only rectangles come
// back; tests that need tags or centroids must build the list themselves.
template <class Change>
Rects After(const Rects& rects, Change change) {
    TBlobList list = ListOf(rects);
    change(list);
    Rects result;
    for (const TBlobItem& blob : list) result.push_back(blob.Rect);
    return result;
}

// Boxes are 1 to 14 pixels on a side, with left and top from 0 to 99. The language leaves the
// order in which function arguments draw their numbers to the compiler, so expectations have to be
// computed from the result and not written down for a seed.
Rects RandomRects(unsigned seed, int count) {
    std::mt19937 random(seed);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    Rects rects;
    while (std::ssize(rects) < count) rects.push_back(OffsetRect({0, 0, below(14), below(14)}, below(100), below(100)));
    return rects;
}

TEST(BlobItem, DerivesItsFiguresFromItsPoints) {
    TBlobItem blob;
    EXPECT_EQ(testing::ErrorOf([&] { blob.UpdateInfo(); }), "No points in the blob point list!");
    blob.Points.Add(3, 4, false);
    blob.Points.Add(5, 9, false);
    blob.UpdateInfo();
    EXPECT_EQ(blob.Rect, (TRect{3, 4, 5, 9}));
    // The mean of rows 4 and 9 is 6.5, cut to 6.
    EXPECT_EQ(blob.YCentroid, 6);

    TBlobItem far = blob;
    far.Offset(2'000'000'000, 0);
    blob.Merge(far);  // the sum of the columns needs more than 32 bits
    // Two points per blob: the columns 3, 5, 2,000,000,003 and 2,000,000,005 add up to
    // 4,000,000,016, a quarter of which is 1,000,000,004.
    EXPECT_EQ(blob.XCentroid, 1'000'000'004);
    EXPECT_EQ(blob.Wheight, 4);
}

TEST(BlobItem, AssignsAnotherBlobOrItsPoints) {
    TBlobItem source{.Rect = {1, 2, 3, 4}, .Tag = 7, .Wheight = 9, .XCentroid = 2, .YCentroid = 3};
    source.Points.Add(1, 2, true);
    TBlobItem target{.Rect = {50, 50, 60, 60}, .Tag = 1};
    target.Points.Add(55, 55, false);
    target.Assign(source);
    EXPECT_EQ(std::tuple(target.Rect, target.Tag, target.Wheight, target.XCentroid, target.YCentroid),
              std::tuple(TRect{1, 2, 3, 4}, 7, 9, 2, 3));
    // The points already there stay, and the source's follow them.
    EXPECT_EQ(std::vector<TPointItem>(target.Points.begin(), target.Points.end()),
              (std::vector<TPointItem>{{55, 55, false}, {1, 2, true}}));

    TBlobItem fresh;
    fresh.Assign(source);
    EXPECT_EQ(fresh.Points.Count(), 1);
    // Unlike assigning a blob, this does not add to the point that fresh already holds: the weight
    // is 2, not 3. Rows 55 and 2 average 28.5, cut to 28.
    fresh.Assign(target.Points);  // the figures then follow from the points alone
    EXPECT_EQ(std::tuple(fresh.Rect, fresh.Wheight, fresh.XCentroid, fresh.YCentroid),
              std::tuple(TRect{1, 2, 55, 55}, 2, 28, 28));
}

TEST(BlobList, SortsIntoReadingOrder) {
    // The first three differ in their tops (2, 0, 1) but overlap in height, so reading order takes
    // them as one line and goes by column. SortByYX looks at the tops alone and therefore puts
    // left third.
    const TRect left{10, 2, 15, 12}, middle{20, 0, 25, 10}, right{30, 1, 35, 11}, below{0, 20, 5, 30};
    const Rects shuffled = {right, below, left, middle};
    EXPECT_THAT(After(shuffled, [](auto& list) { list.SortByReadingOrder(); }),
                ElementsAre(left, middle, right, below));
    EXPECT_THAT(After(shuffled, [](auto& list) { list.SortByReadingOrderRightToLeft(); }),
                ElementsAre(right, middle, left, below));
    EXPECT_THAT(After(shuffled, [](auto& list) { list.SortByYX(); }), ElementsAre(middle, right, left, below));

    // Among so many overlapping boxes lines are not clear-cut, so only the content is checked:
    // sorting may neither lose nor double a blob.
    const Rects tangled = RandomRects(1, 200);
    EXPECT_THAT(After(tangled, [](auto& list) { list.SortByReadingOrderRightToLeft(); }),
                ::testing::UnorderedElementsAreArray(tangled));
}

TEST(BlobList, SortsByOneKeyAndKeepsTheOrderOfEquals) {
    // The equal left edges of a and c decide the cases: SortByX must leave a before c, while
    // SortByXY puts c first because its top is 1 against 5.
    const TRect a{10, 5, 30, 9}, b{0, 7, 40, 8}, c{10, 1, 12, 20};
    const std::pair<void (TBlobList::*)(), Rects> cases[] = {
        {&TBlobList::SortByX, {b, a, c}},
        {&TBlobList::SortByXY, {b, c, a}},
        {&TBlobList::SortByXDesc, {b, a, c}},  // by the right edge
        {&TBlobList::SortByY, {c, a, b}},
    };
    for (const auto& [sort, sorted] : cases)
        EXPECT_EQ(After({a, b, c}, [&sort = sort](TBlobList& list) { (list.*sort)(); }), sorted);

    const TRect d{-3, -3, 0, 0};
    TBlobList list = ListOf({a, b, c, d});
    // Sorting by tag gives d, b, a, c. Both b and a then get the centroid (20, 7), so b staying
    // ahead of a shows that the last sort keeps the order it was given. That sort goes by row
    // first: c, in column 11 but row 10, comes last.
    const int tags[] = {2, 1, 3, 0};
    for (int i = 0; i < list.Count(); ++i) list.GetItem(i).Tag = tags[i];
    list.SortByTag();
    list.CalcPseudoCentroid();  // halves that are cut towards zero
    list.SortByCentroid();
    std::vector<std::tuple<TRect, int, int>> blobs;
    for (const TBlobItem& blob : list) blobs.emplace_back(blob.Rect, blob.XCentroid, blob.YCentroid);
    EXPECT_THAT(blobs,
                ElementsAre(std::tuple(d, -1, -1), std::tuple(b, 20, 7), std::tuple(a, 20, 7), std::tuple(c, 11, 10)));
}

TEST(BlobList, MovesAndFiltersByAnArea) {
    const auto moved = After({{0, 0, 4, 4}, {10, 10, 20, 20}}, [](TBlobList& list) { list.AddOffset({5, -1}); });
    EXPECT_EQ(moved, (Rects{{5, -1, 9, 3}, {15, 9, 25, 19}}));

    // The second rectangle ends exactly on the right and bottom edges of the area and still counts
    // as enclosed.
    const Rects rects = {{0, 0, 9, 9}, {5, 5, 12, 9}, {20, 0, 25, 5}};
    const TRect area{0, 0, 12, 9};
    EXPECT_EQ(After(rects, [&](TBlobList& list) { list.RemoveByRectEnclosed(area); }), (Rects{rects[2]}));
    EXPECT_EQ(After(rects, [&](TBlobList& list) { list.RemoveByRectExcluded(area); }), (Rects{rects[0], rects[1]}));
}

/// Joins the first pair that belongs together, then starts from the beginning again.
Rects PlainlyMerged(Rects rects, double minPercentage) {
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = rects.size() - 1; j > i; --j) {
            // The limit itself is enough: a pair that overlaps by exactly minPercentage is joined.
            if (RectOverlapPercent(rects[i], rects[j]) < minPercentage) continue;
            rects[i] = MergeRects(rects[i], rects[j]);
            rects.erase(rects.begin() + j);
            // The grown rectangle may now reach one that was passed over before, hence the new
            // start. Each call has one rectangle fewer, which ends the recursion.
            return PlainlyMerged(rects, minPercentage);
        }
    }
    return rects;
}

TEST(BlobList, MergingSkipsNoPairThatARestartWouldFind) {
    for (unsigned seed = 0; seed < 30; ++seed) {
        const Rects rects = RandomRects(seed, 70);
        EXPECT_EQ(After(rects, [](auto& list) { list.MergeOverlapped(15); }), PlainlyMerged(rects, 15));
        // A limit of 0 would make the plain version join rectangles that do not overlap, since 0
        // is not below 0. Instead, each remaining rectangle must find itself in the list and not
        // another one.
        const Rects apart = After(rects, [](auto& list) { list.MergeOverlapped(0); });
        for (size_t i = 0; i < apart.size(); ++i) EXPECT_EQ(ListOf(apart).Overlapped(apart[i]), static_cast<int>(i));
    }
}

TEST(BlobList, MergesKeepToTheirLimits) {
    // The facing edges 9 and 14 are 5 apart. That is too far for MergeSameHorizontal(5) but within
    // reach of MergeSameHorizontalMaxH with the same 5, and -1 joins them too. The height limit is
    // compared with bottom minus top, 11 - 0, so 11 passes and 10 does not.
    const Rects row = {{0, 0, 9, 9}, {14, 0, 19, 11}};
    const Rects joined = {{0, 0, 19, 11}};
    EXPECT_EQ(After(row, [](auto& list) { list.MergeSameHorizontal(5); }), row);
    EXPECT_EQ(After(row, [](auto& list) { list.MergeSameHorizontal(-1); }), joined);
    EXPECT_EQ(After(row, [](auto& list) { list.MergeSameHorizontalMaxH(5, 11); }), joined);
    EXPECT_EQ(After(row, [](auto& list) { list.MergeSameHorizontalMaxH(5, 10); }), row);
    // They share only column 5 and lie almost 900 rows apart, yet an argument of 0 joins them.
    EXPECT_THAT(After({{0, 0, 5, 5}, {5, 900, 9, 905}}, [](auto& list) { list.MergeSameVertical(0); }),
                ElementsAre(TRect{0, 0, 9, 905}));
    // Equal rectangles enclose each other, but one of them must survive.
    EXPECT_EQ(After({row[0], row[1], joined[0], joined[0]}, [](auto& list) { list.MergeEnclosed(); }), joined);
    EXPECT_EQ(After({row[0], row[1], row[0]}, [](auto& list) { list.MergeIdentical(); }), row);
}

TEST(BlobList, NestedCellsBecomeNeighbours) {
    const auto snapped = [](const Rects& rects) {
        return After(rects, [](auto& list) { EXPECT_EQ(list.Resize3SidesTouching(2, 2), 1); });
    };
    // The inner box is within 2 of the outer one at the left, top and right. It takes over the
    // outer columns 10 and 50, and the outer top moves down to 20, where the inner one ends.
    EXPECT_EQ(snapped({{10, 0, 50, 40}, {11, 1, 49, 20}}), (Rects{{10, 20, 50, 40}, {10, 1, 50, 20}}));
    EXPECT_EQ(snapped({{0, 10, 40, 50}, {20, 11, 41, 49}}), (Rects{{0, 10, 20, 50}, {20, 11, 41, 49}}));
    // Near the top and bottom only, 10 and 20 columns away from the sides, the inner box is
    // dropped and the outer one stays whole.
    EXPECT_EQ(snapped({{0, 10, 40, 50}, {10, 11, 20, 49}}), (Rects{{0, 10, 40, 50}}));
}

TEST(BlobList, SearchesFiltersAndSaves) {
    TBlobList list = ListOf({{0, 0, 9, 9}, {20, 0, 20, 0}});
    // The second blob is 5 columns away, the right edge of the first 6.
    EXPECT_EQ(list.FindNearestToPoint({15, 0}), 1);
    EXPECT_EQ(list.Enclosed({-2, -2, 11, 11}), 0);
    EXPECT_EQ(list.Enclosed({3, 0, 6, 9}), -1);
    EXPECT_THROW(list.GetItem(2), ERangeError);

    list.RemoveByWheightPercent(0, 1);
    list.AddRectWithTag({1, 2, 3, 4}, -1);
    list.Add(0, 0, 3, 0);
    // From 1 to 3 is three pixels and stays within the limit; from 0 to 3 is four and goes.
    list.RemoveByMaxSize(3, 3);
    const testing::ScratchFolder folder;
    list.SaveAsTxt(folder.Path("blobs"));
    EXPECT_EQ(ReadFile(folder.Path("blobs")), "20,0,20,0 - 0\r\n1,2,3,4 - -1\r\n");
}

}  // namespace
}  // namespace quorio
