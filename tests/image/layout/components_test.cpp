/*
 * Finds connected components in noise and in small drawn images and checks their rectangles,
 * weights, points and order. A slow flood fill serves as the reference for SegmentBlob, whose
 * blobs are then the reference for the run-based finder. The remaining tests pin down how the
 * entry points treat areas and limits, in which they differ from one another.
 */
#include "image/layout/components.h"

#include <gmock/gmock.h>

#include <set>

#include "base/errors.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using Points = std::vector<TPointItem>;

/// The components of the zeros, by the plainest reading of the rule.
std::vector<Points> PlainComponents(const TDIB& image, const std::vector<TPoint>& steps) {
    std::vector<Points> components;
    std::set<std::pair<int, int>> seen;
    const auto take = [&](int x, int y) {
        // The insertion into `seen` comes last, so a pixel is claimed only if it is inside the
        // image and zero, and it can join just one component.
        return image.Contains(x, y) && image.GetPixelValue(x, y) == 0 && seen.insert({x, y}).second;
    };
    for (int x = 0; x < image.Width(); ++x) {
        for (int y = 0; y < image.Height(); ++y) {
            if (!take(x, y)) continue;
            Points& points = components.emplace_back(Points{{x, y}});
            // `points` is both the result and the queue. It grows inside the loop, so it is walked
            // by index. The test compares the points in this breadth-first order as well.
            for (size_t i = 0; i < points.size(); ++i) {
                for (const TPoint step : steps) {
                    const TPointItem next{points[i].X + step.X, points[i].Y + step.Y};
                    if (take(next.X, next.Y)) points.push_back(next);
                }
            }
        }
    }
    return components;
}

std::vector<TRect> RectsOf(const TBlobList& blobs) {
    std::vector<TRect> rects;
    for (const TBlobItem& blob : blobs) rects.push_back(blob.Rect);
    return rects;
}

TEST(Components, BothFindersAgreeWithThePlainRule) {
    const TDIB noise = testing::RandomImage(135, 131, pf8bit);
    // Column 70 and row 9 are solid ink, which makes one component as wide and as high as the
    // image.
    const TDIB image =
        ImageOf(135, 131, pf1bit, [&](int x, int y) { return noise.GetPixelValue(x, y) > 95 && x != 70 && y != 9; });
    const std::pair<TConnectionType, std::vector<TPoint>> cases[] = {
        {ctFull, {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
        {ctStrong, {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}}};
    for (const auto& [connection, steps] : cases) {
        TBlobList blobs;
        SegmentBlob(image, connection, 0, 0, 0, blobs);
        std::vector<Points> found;
        for (const TBlobItem& blob : blobs) found.emplace_back(blob.Points.begin(), blob.Points.end());
        ASSERT_TRUE(found == PlainComponents(image, steps));

        for (const TBlobItem& blob : blobs) {
            TBlobItem derived;
            derived.Assign(blob.Points);
            EXPECT_EQ(std::tie(blob.Rect, blob.XCentroid, blob.YCentroid),
                      std::tie(derived.Rect, derived.XCentroid, derived.YCentroid));
        }

        int index = 0;
        // Transposing lets the runs follow the columns, so the components come in the order of the
        // blobs, with X and Y exchanged in their rectangles.
        ForEachComponent(BitPlane::Ink(image).Transposed(), connection, [&](const RunComponent& component) {
            const TBlobItem& blob = blobs.GetItem(index++);
            EXPECT_EQ(component.Pixels, blob.Wheight);
            EXPECT_EQ(component.Rect, (TRect{blob.Rect.Top, blob.Rect.Left, blob.Rect.Bottom, blob.Rect.Right}));
        });
        EXPECT_EQ(index, blobs.Count());
    }
}

TEST(Components, EachEntryPointKeepsToItsLimits) {
    const TDIB image = ImageOf({"###..##", "#.#...#", "###...."});
    const TRect ring{0, 0, 2, 2}, corner{5, 0, 6, 1};
    const auto found = [](auto segment) {
        TBlobList blobs;
        segment(blobs);
        return RectsOf(blobs);
    };
    EXPECT_THAT(found([&](auto& blobs) { SegmentBlob(image, ctFull, 2, 2, 3, blobs); }), ElementsAre(ring, corner));
    EXPECT_THAT(found([&](auto& blobs) {
                    // The corner has exactly 3 pixels: a limit of 3 lets it pass in SegmentBlob
                    // above but drops it here.
                    SegmentBlobRect(image, {-5, 0, 99, 99}, 0, 0, 3, 0, blobs);
                }),
                ElementsAre(ring));
    EXPECT_THAT(found([&](auto& blobs) {
                    // Cut to this area, the ring is one solid column, while the corner fills 3 of
                    // the 4 pixels of its rectangle, and exactly 75 percent is not enough.
                    SegmentBlobRect(image, {2, 0, 6, 2}, 0, 0, 0, 75, blobs);
                }),
                ElementsAre(TRect{2, 0, 2, 2}));
    EXPECT_THAT(found([&](auto& blobs) {
                    // Only pixel (6, 1) lies in both the area and the image, yet the corner comes
                    // back whole.
                    SegmentBlob2(image, {}, {9, 9, 9}, blobs, {6, 1, 50, 1});
                }),
                ElementsAre(corner));
    // The ring's 8 pixels exceed the limit of 7.
    EXPECT_THAT(found([&](auto& blobs) { SegmentBlob2(image, {}, {9, 9, 7}, blobs); }), ElementsAre(corner));
    EXPECT_THAT(found([&](auto& blobs) {
                    // The hole in the ring counts as a region here.
                    SegmentColorBlobs(image, blobs, {-1, 0, 2, 9});
                }),
                ElementsAre(ring, TRect{1, 1, 1, 1}));
    // The ring has 8 pixels; 3 remain when the last column and row of the area are left out.
    EXPECT_EQ(GetBlobFromPoint(image, 0, 0, ring).Wheight, 3);
    EXPECT_THROW(GetBlobFromPoint(image, 7, 0, ring), EQuorvaleException);
}

TEST(Components, DepthFirstGrowthEndsAtItsLimit) {
    TBlobList blobs;
    SegmentBlobRecursive(TDIB(10005, 1, pf8bit), blobs, true);
    // The first blob stops at 10000 pixels, and pixel 10000, where its growth ended, belongs to
    // neither blob.
    EXPECT_THAT(RectsOf(blobs), ElementsAre(TRect{0, 0, 9999, 0}, TRect{10001, 0, 10004, 0}));
}

TEST(Components, GreyRegionsAreFlattened) {
    TDIB image = ImageOf(20, 10, pf8bit,
                         [](int x, int y) { return (x < 10 ? 100 : 200) + (x + y) % 2 + (x == 3 && y == 3 ? 8 : 0); });
    TBlobList blobs;
    SegmentBlobFullConnectedGray(image, 2, 2, 0, &blobs);
    EXPECT_THAT(RectsOf(blobs), ElementsAre(TRect{0, 0, 9, 9}, TRect{10, 0, 19, 9}));
    // This pixel was 201, so the segmentation writes the level of the region back into the image.
    EXPECT_EQ(image.GetPixelValue(11, 0), 200);
}

}  // namespace
}  // namespace quorio
