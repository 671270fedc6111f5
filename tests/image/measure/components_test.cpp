/*
 * Checks the connected component finders against a deliberately simple flood fill and against tiny
 * pictures that can be followed by hand. PlainComponents is the reference: it yields components
 * and their points in a fixed order, and the finders must match that order as well as the content.
 * The remaining tests pin down size limits, areas, rounding, refusals and the treatment of grey
 * images. Lists that must stay untouched are filled with one rectangle beforehand, so both
 * clearing and adding would show.
 */
#include "image/measure/components.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "base/errors.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using Points = std::vector<TPointItem>;

/// The components of the zeros that have a pixel in `seeds`, by the plainest reading of the rule.
std::vector<Points> PlainComponents(const TDIB& image, const std::vector<TPoint>& steps, TRect seeds = {}) {
    // A default rectangle stands for the whole image, so it cannot also serve as a real seed area.
    if (seeds == TRect{}) seeds = {0, 0, image.Width() - 1, image.Height() - 1};
    std::vector<Points> components;
    std::set<std::pair<int, int>> seen;
    // Asking also claims: a pixel that passes is recorded in `seen` and refused from then on, so
    // no pixel lands in two components. The bounds test comes first because it guards the pixel
    // read.
    const auto take = [&](int x, int y) {
        return image.Contains(x, y) && image.GetPixelValue(x, y) == 0 && seen.insert({x, y}).second;
    };
    // Columns are the outer loop, and this decides the order of the components and the first point
    // of each. Both are compared later, so the loops cannot be swapped.
    for (int x = seeds.Left; x <= seeds.Right; ++x) {
        for (int y = seeds.Top; y <= seeds.Bottom; ++y) {
            if (!take(x, y)) continue;
            Points& points = components.emplace_back(Points{{x, y}});
            // The list is also the queue: points found here are appended and visited in turn. An
            // index is used because appending may reallocate and would invalidate iterators.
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
    // Row 9 and column 70 are lines of ink, and row 20 has none, which nothing joins across. One width leaves bits over
    // in a row's last word, the other ends rows on a whole word.
    for (const int width : {135, 128}) {
        SCOPED_TRACE(width);
        const TDIB noise = testing::RandomImage(width, 131, pf8bit);
        // A true result is 1, white, and false is 0, ink. Away from the special lines a pixel is
        // ink where the noise is 95 or less. Row 20 is tested first, so it also breaks the line in
        // column 70.
        const TDIB image = ImageOf(width, 131, pf1bit, [&](int x, int y) {
            return y == 20 || (noise.GetPixelValue(x, y) > 95 && x != 70 && y != 9);
        });
        // The order of the steps matters as well as their set, because it fixes the order in which
        // points are appended.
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
                // The box and centroid stored with a blob must equal those worked out afresh from
                // its points.
                TBlobItem derived;
                derived.Assign(blob.Points);
                EXPECT_EQ(std::tie(blob.Rect, blob.XCentroid, blob.YCentroid),
                          std::tie(derived.Rect, derived.XCentroid, derived.YCentroid));
            }

            int index = 0;
            // Turning the plane on its side makes its rows the image's columns, so components
            // arrive in the same order as the blobs and can be paired by index. Their boxes come
            // back with the axes swapped.
            ForEachComponent(BitPlane::Ink(image).Transposed(), connection, [&](const RunComponent& component) {
                const TBlobItem& blob = blobs.GetItem(index++);
                EXPECT_EQ(component.Pixels, blob.Wheight);
                EXPECT_EQ(component.Rect, (TRect{blob.Rect.Top, blob.Rect.Left, blob.Rect.Bottom, blob.Rect.Right}));
            });
            // Catches components missing at the end, which the pairing alone would not notice.
            EXPECT_EQ(index, blobs.Count());
        }

        // Seeded inside an area, a component is followed beyond it, and its points start from its first pixel there.
        const TRect roi{40, 30, 90, 70};
        TBlobList blobs;
        // The limits exceed anything a picture of at most 135 by 131 can hold, so no component is
        // dropped for its size.
        SegmentBlob2(image, {}, {1000, 1000, 100000}, blobs, roi);
        std::vector<Points> found;
        for (const TBlobItem& blob : blobs) found.emplace_back(blob.Points.begin(), blob.Points.end());
        EXPECT_TRUE(found == PlainComponents(image, cases[0].second, roi));
    }
}

TEST(Components, EachEntryPointKeepsToItsLimits) {
    // The ring has 8 pixels around a white one, and the corner has 3 in a box of 2 by 2.
    const TDIB image = ImageOf({"###..##", "#.#...#", "###...."});
    const TRect ring{0, 0, 2, 2}, corner{5, 0, 6, 1};
    const auto found = [](auto segment) {
        TBlobList blobs;
        segment(blobs);
        return RectsOf(blobs);
    };
    EXPECT_THAT(found([&](auto& blobs) { SegmentBlob(image, ctFull, 2, 2, 3, blobs); }), ElementsAre(ring, corner));
    // The corner's three pixels satisfied a limit of 3 in SegmentBlob, but do not here.
    EXPECT_THAT(found([&](auto& blobs) {
                    SegmentBlobRect(image, {-5, 0, 99, 99}, 0, 0, 3, 0, blobs);
                }),
                ElementsAre(ring));
    // Here components are cut at the area: only column 2 of the ring is left, three pixels that
    // fill their box. The corner fills 3 of 4, exactly 75 percent, and that is not enough.
    EXPECT_THAT(found([&](auto& blobs) {
                    SegmentBlobRect(image, {2, 0, 6, 2}, 0, 0, 0, 75, blobs);
                }),
                ElementsAre(TRect{2, 0, 2, 2}));
    // Only pixel (6, 1) lies in the area, yet the whole corner is returned.
    EXPECT_THAT(found([&](auto& blobs) {
                    SegmentBlob2(image, {}, {9, 9, 9}, blobs, {6, 1, 50, 1});
                }),
                ElementsAre(corner));
    // These limits are upper ones: the ring's 8 pixels exceed 7, while the corner passes.
    EXPECT_THAT(found([&](auto& blobs) { SegmentBlob2(image, {}, {9, 9, 7}, blobs); }), ElementsAre(corner));
    // Areas of either colour count, so the white pixel inside the ring is reported too.
    EXPECT_THAT(found([&](auto& blobs) {
                    SegmentColorBlobs(image, blobs, {-1, 0, 2, 9});
                }),
                ElementsAre(ring, TRect{1, 1, 1, 1}));
    // The ring has 8 pixels but only 3 are counted, those in rows and columns 0 and 1: the right
    // and bottom edges of the area are left out.
    EXPECT_EQ(GetBlobFromPoint(image, 0, 0, ring).Wheight, 3);
    EXPECT_THROW(GetBlobFromPoint(image, 7, 0, ring), EQuorvaleException);
}

TEST(Components, FullConnectionJoinsCornersInEitherColour) {
    const TDIB diagonal = ImageOf({"#..", ".#.", "..#"});
    const auto found = [&](auto segment) {
        TBlobList blobs;
        segment(blobs);
        std::vector<std::pair<TRect, int>> boxes;
        for (const TBlobItem& blob : blobs) boxes.emplace_back(blob.Rect, blob.Wheight);
        return boxes;
    };
    EXPECT_THAT(found([&](auto& blobs) { SegmentBlobFullConnected(diagonal, 0, 0, 0, blobs); }),
                ElementsAre(std::pair(TRect{0, 0, 2, 2}, 3)));
    // The joined diagonal has three pixels, one short of the four asked for.
    EXPECT_THAT(found([&](auto& blobs) { SegmentBlobFullConnected(diagonal, 0, 0, 4, blobs); }), ElementsAre());
    EXPECT_THAT(found([&](auto& blobs) { SegmentBlobStrongConnected(diagonal, 0, 0, 0, blobs); }),
                ::testing::SizeIs(3));
    // The white pixels above and below the diagonal touch only at corners, which a full connection joins.
    EXPECT_THAT(
        found([&](auto& blobs) { SegmentBlobFullConnected(diagonal, 0, 0, 0, blobs, diagonal.GetWhiteValue()); }),
        ElementsAre(std::pair(TRect{0, 0, 2, 2}, 6)));
    EXPECT_THAT(
        found([&](auto& blobs) { SegmentBlobStrongConnected(diagonal, 0, 0, 0, blobs, diagonal.GetWhiteValue()); }),
        ::testing::SizeIs(2));

    // Growing by grey is not done, and a caller may count on nothing changing.
    TBlobList blobs;
    blobs.AddRect({1, 2, 3, 4});
    const TDIB grey = testing::RandomImage(6, 6, pf8bit);
    SegmentBlobGray(grey, 128, blobs);
    EXPECT_THAT(RectsOf(blobs), ElementsAre(TRect{1, 2, 3, 4}));
}

TEST(Components, TheFillRatioOfALargeComponentNeedsNoMoreThanSixtyFourBits) {
    TBlobList blobs;
    // All 25,000,000 pixels are ink. Multiplied by 100 for a percentage, that is 2,500,000,000,
    // more than a 32-bit `int` can hold.
    SegmentBlobRect(TDIB(5000, 5000, pf1bit), {0, 0, 4999, 4999}, 0, 0, 0, 99, blobs);
    EXPECT_THAT(RectsOf(blobs), ElementsAre(TRect{0, 0, 4999, 4999}));
}

TEST(Components, CentroidsRoundHalvesToEven) {
    TBlobList blobs;
    SegmentBlob(ImageOf({"..##.##", ".......", "#......", "#......"}), ctStrong, 0, 0, 0, blobs);
    std::vector<TPoint> centroids;
    for (const TBlobItem& blob : blobs) centroids.push_back({blob.XCentroid, blob.YCentroid});
    // The pairs have their middles at 2.5 and 5.5, which become 2 and 6. Rounding halves up would
    // give 3 for the first.
    EXPECT_THAT(centroids, ElementsAre(TPoint{0, 2}, TPoint{2, 0}, TPoint{6, 0}));
}

TEST(Components, RefuseOtherDepthsAndLeaveTheListAlone) {
    TBlobList blobs;
    blobs.AddRect({1, 2, 3, 4});
    TDIB grey(5, 5, pf8bit), bits(5, 5, pf1bit);
    const std::function<void()> needOneBit[] = {
        [&] { SegmentBlob(grey, ctFull, 0, 0, 0, blobs); },
        [&] { SegmentBlob(grey, ctStrong, 0, 0, 0, blobs); },
        [&] { SegmentBlob2(grey, {}, {9, 9, 9}, blobs); },
        [&] { SegmentBlobRect(grey, {0, 0, 4, 4}, 0, 0, 0, 0, blobs); },
        [&] { GetBlobFromPoint(grey, 1, 1, {0, 0, 5, 5}); },
    };
    for (const auto& segment : needOneBit)
        EXPECT_EQ(testing::ErrorOf(segment), "This operation requires 1 bit per pixel bitmap !");
    EXPECT_EQ(testing::ErrorOf([&] { SegmentBlobFullConnectedGray(bits, 0, 0, 0, &blobs); }),
              "This operation requires 8 bit per pixel bitmap !");
    EXPECT_EQ(blobs.Count(), 1);
}

TEST(Components, DepthFirstGrowthEndsAtItsLimit) {
    TBlobList blobs;
    SegmentBlobRecursive(TDIB(10005, 1, pf8bit), blobs, true);
    // Growth stops after 10000 pixels, at column 9999. Column 10000 ends up in neither component,
    // and the next one starts at 10001.
    EXPECT_THAT(RectsOf(blobs), ElementsAre(TRect{0, 0, 9999, 0}, TRect{10001, 0, 10004, 0}));
}

TEST(Components, GreyRegionsAreFlattened) {
    // Each half alternates between two neighbouring greys. Pixel (3, 3) is 108 among values of 100
    // and 101, and gets no box of its own.
    TDIB image = ImageOf(20, 10, pf8bit,
                         [](int x, int y) { return (x < 10 ? 100 : 200) + (x + y) % 2 + (x == 3 && y == 3 ? 8 : 0); });
    TBlobList blobs;
    SegmentBlobFullConnectedGray(image, 2, 2, 0, &blobs);
    EXPECT_THAT(RectsOf(blobs), ElementsAre(TRect{0, 0, 9, 9}, TRect{10, 0, 19, 9}));
    // This pixel was 200 + 11 % 2 = 201, so the call has rewritten the image it was given.
    EXPECT_EQ(image.GetPixelValue(11, 0), 200);
}

}  // namespace
}  // namespace quorio
