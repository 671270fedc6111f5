#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <tuple>
#include <vector>

#include "image/core/drawing.h"
#include "image/core/whole_image.h"
#include "image/filters/form_removal.h"
#include "image/filters/ghosts.h"
#include "image/filters/grey_cleanup.h"
#include "image/filters/punch_holes.h"
#include "image/filters/watershed.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using testing::ImageOf;
using testing::ValuesOf;

TEST(GreyCleanup, FlattensGrainAndLiftsWhatShowsThrough) {
    TDIB ramp = ImageOf(12, 3, pf8bit, [](int x, int y) { return x == 7 && y == 1 ? 160 : x; });
    EXPECT_EQ(RemoveGrayNoise(ramp, 5), 36);
    EXPECT_EQ(ValuesOf(ramp)[1], (std::vector{2, 2, 2, 2, 2, 7, 7, 7, 7, 7, 10, 10}));

    for (const int channels : {1, 0x010101}) {
        TDIB page = ImageOf(30, 1, channels == 1 ? pf8bit : pf24bit, [&](int x, int /*y*/) {
            return channels * (x < 4 ? 20 : x == 9 ? 200 : 240);
        });
        RemoveBleedThrough(page, 60);
        EXPECT_EQ(page.GetPixelValue(9, 0), 240 * channels);
        EXPECT_EQ(page.GetPixelValue(0, 0), 20 * channels);
    }
}

TEST(GreyCleanup, SoftensBlockBorders) {
    TDIB grey = ImageOf(16, 3, pf8bit, [](int x, int /*y*/) { return x < 8 ? 0 : 200; });
    RemoveJPEGArtifacts(grey);
    EXPECT_THAT(grey.RowBytes(0).subspan(7, 4), ::testing::ElementsAre(0, 160, 180, 200));
    TDIB colour = ImageOf(1, 16, pf24bit, [](int /*x*/, int y) { return y < 8 ? 0x404040 : 0xC0C0C0; });
    RemoveJPEGArtifacts(colour);
    EXPECT_EQ(colour.GetPixelValue(0, 7), 107 * 0x010101);
    EXPECT_EQ(colour.GetPixelValue(0, 8), 149 * 0x010101);
}

TEST(FormRemoval, ErasesTheShiftedMasterWithAMargin) {
    const TDIB master = ImageOf(60, 30, pf1bit, [](int x, int /*y*/) { return x != 20; });
    TDIB form(60, 30, pf1bit);
    RemoveForm(form, master, 5, 0);
    EXPECT_EQ(testing::PictureOf(form)[0], std::string(19, '#') + std::string(13, '.') + std::string(28, '#'));

    const auto shade = [](int offset) {
        return ImageOf(4, 4, pf8bit, [=](int x, int /*y*/) { return 100 + offset * x; });
    };
    EXPECT_EQ(GraySimilarity(shade(9), shade(9)), 100);
    EXPECT_DOUBLE_EQ(GraySimilarity(shade(20), shade(0)), 100 - 100 * 500.0 / (158 * 158));
}

TEST(Ghosts, OnlyMarksWithoutAnEdgeGo) {
    const auto isReal = [](int x, int y) { return x >= 4 && x < 10 && y >= 4 && y < 10; };
    const TDIB original = ImageOf(30, 14, pf8bit, [&](int x, int y) { return isReal(x, y) ? 30 : 220; });
    const TDIB truth = ImageOf(30, 14, pf1bit, [&](int x, int y) { return !isReal(x, y); });
    const std::function<void(TDIB&)> repairs[] = {
        [&](TDIB& page) { RemoveGhost(page, original, 10, {.White = false}); },
        [&](TDIB& page) { RemoveGhost(page, original, 255, {.Weighted = true}); },
        [&](TDIB& page) { RemoveGhost2(page, original, 10); },
    };
    TDIB haunted = Duplicate(truth);
    haunted.SetPixelValue(20, 7, 0);
    for (const auto& repair : repairs) {
        TDIB page = Duplicate(haunted);
        repair(page);
        EXPECT_EQ(page.GetPixelValue(20, 7), 1);
        EXPECT_EQ(page.GetPixelValue(6, 6), 0);
    }
    EXPECT_EQ(RemoveGhostPixels(haunted, original, 5), 2);  // the pixel that is most like the ghost takes its colour
    EXPECT_EQ(haunted.GetPixelValue(20, 7), 1);
    EXPECT_EQ(testing::ErrorOf([&] { RemoveGhost2(haunted, truth, 5); }), "Images size/depth mismatch!");
}

TEST(Watershed, RunsBetweenTwoMinima) {
    TDIB image = ImageOf(9, 1, pf8bit, [](int x, int /*y*/) { return x == 1 || x == 7 ? 0 : 16; });
    Watershed(image);
    EXPECT_EQ(ValuesOf(image)[0],
              (std::vector{0x101010, 0, 0x101010, 0x101010, 0xFF, 0x101010, 0x101010, 0, 0x101010}));
}

/// Immersion as its authors tell it: a queue with a marker between the distances, and lists of neighbours.
std::vector<std::vector<bool>> PlainWatershedLines(const TDIB& image) {
    constexpr int kMask = -2, kInit = -1, kWatershed = 0, kMarker = -1;
    const int width = image.Width(), height = image.Height();
    std::vector<int> heights, labels(width * height, kInit), distances(width * height, 0);
    std::vector<std::vector<int>> neighbours(width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            heights.push_back(image.GetPixelValue(x, y) & 0xFF);
            for (const auto& [dx, dy] :
                 {std::pair{1, 0}, {1, -1}, {1, 1}, {-1, 0}, {-1, -1}, {-1, 1}, {0, -1}, {0, 1}}) {
                if (image.Contains(x + dx, y + dy)) neighbours[y * width + x].push_back((y + dy) * width + x + dx);
            }
        }
    }
    std::vector<int> sorted(width * height);
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return heights[a] < heights[b]; });

    std::deque<int> queue;
    int basins = 0;
    for (auto level = sorted.begin(); level != sorted.end();) {
        const auto end = std::find_if(level, sorted.end(), [&](int p) { return heights[p] != heights[*level]; });
        for (auto p = level; p != end; ++p) {
            labels[*p] = kMask;
            if (std::any_of(neighbours[*p].begin(), neighbours[*p].end(), [&](int q) { return labels[q] >= 0; })) {
                distances[*p] = 1;
                queue.push_back(*p);
            }
        }
        int current = 1;
        queue.push_back(kMarker);
        for (;;) {
            int p = queue.front();
            queue.pop_front();
            if (p == kMarker) {
                if (queue.empty()) break;
                queue.push_back(kMarker);
                ++current;
                p = queue.front();
                queue.pop_front();
            }
            for (const int q : neighbours[p]) {
                if (distances[q] <= current && labels[q] >= 0) {
                    if (labels[q] > 0) {
                        if (labels[p] == kMask)
                            labels[p] = labels[q];
                        else if (labels[p] != labels[q])
                            labels[p] = kWatershed;
                    } else if (labels[p] == kMask) {
                        labels[p] = kWatershed;
                    }
                } else if (labels[q] == kMask && distances[q] == 0) {
                    distances[q] = current + 1;
                    queue.push_back(q);
                }
            }
        }
        for (auto p = level; p != end; ++p) {
            distances[*p] = 0;
            if (labels[*p] != kMask) continue;
            labels[*p] = ++basins;
            for (queue.push_back(*p); !queue.empty(); queue.pop_front()) {
                for (const int q : neighbours[queue.front()]) {
                    if (labels[q] != kMask) continue;
                    labels[q] = basins;
                    queue.push_back(q);
                }
            }
        }
        level = end;
    }

    std::vector<std::vector<bool>> lines(height, std::vector<bool>(width));
    for (int p = 0; p < width * height; ++p) {
        lines[p / width][p % width] =
            labels[p] == kWatershed &&
            std::any_of(neighbours[p].begin(), neighbours[p].end(), [&](int q) { return labels[q] != kWatershed; });
    }
    return lines;
}

TEST(Watershed, AgreesWithThePlainImmersion) {
    for (const auto& [width, height, levels] : {std::tuple{23, 17, 4}, {40, 9, 256}, {1, 30, 3}, {65, 3, 2}}) {
        const TDIB original = testing::RandomImage(width, height, pf8bit, width);
        TDIB image = ImageOf(width, height, pf8bit, [&](int x, int y) {
            return original.GetPixelValue(x, y) % levels * (255 / std::max(levels - 1, 1));
        });
        const std::vector<std::vector<bool>> lines = PlainWatershedLines(image);
        Watershed(image);
        std::vector<std::vector<bool>> red(height, std::vector<bool>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) red[y][x] = image.GetPixelValue(x, y) == 0xFF;
        }
        EXPECT_EQ(red, lines);
        int drawn = 0;
        for (const auto& row : lines) drawn += static_cast<int>(std::count(row.begin(), row.end(), true));
        EXPECT_GT(drawn, 0) << width << " x " << height;
    }
}

TEST(PunchHoles, GoOnlyInTheSpacingOfAPunch) {
    const std::function<int(TDIB&, int)> finders[] = {
        [](TDIB& page, int style) {
            return RemovePunchHoles(page, kPunchLeft | kPunchRight, style, 0.5, 0.2, 0.3, 10);
        },
        [](TDIB& page, int style) { return RemovePunchHolesOld(page, kPunchLeft | kPunchRight, style, 0.5, 0.25); }};
    for (const auto& remove : finders) {
        for (const TPixelFormat format : {pf1bit, pf4bit, pf24bit}) {
            TDIB page(400, 1400, format, 300, 300);
            BlankAll(page);
            const int paper = page.GetPixelValue(0, 0);
            for (const int y : {100, 600, 1045}) FillEllipse(page, {70, y}, 37, 37, 0, 0);

            EXPECT_EQ(remove(page, kFourHoles80mm), 0);
            EXPECT_EQ(page.GetPixelValue(70, 100), 0);
            EXPECT_EQ(remove(page, kTwoHoles80mm | kTwoHoles70mm), kTwoHoles80mm);
            EXPECT_EQ(page.GetPixelValue(70, 1045 + 36), paper);
            EXPECT_EQ(page.GetPixelValue(70, 600), 0);
        }
    }
}

}  // namespace
}  // namespace quorio
