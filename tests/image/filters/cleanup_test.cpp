/*
 * Checks the cleanup filters on small images with results worked out by hand, and on random images
 * against slow, plain versions of the same rules. PlainWatershedLines and RingedDiscsByTheRule are
 * such versions for the watershed and the hole finder; form removal has its loop inside the test.
 * The filters work in place, so the tests compare with a copy or with a result built separately.
 * Refused calls must leave the image as it was.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "base/numbers.h"
#include "image/core/drawing.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "image/filters/crimmins.h"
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
    // The result equals the whole 12 by 3 area, though column 2 already held its new value. The
    // values fit blocks of five columns, the last cut to two. The spike of 160 does not show: a
    // mean would lift the middle block to 17, while its median is 7.
    EXPECT_EQ(RemoveGrayNoise(ramp, 5), 36);
    EXPECT_EQ(ValuesOf(ramp)[1], (std::vector{2, 2, 2, 2, 2, 7, 7, 7, 7, 7, 10, 10}));

    for (const int channels : {1, 0x010101}) {
        // Multiplying by 0x010101 puts the same level into all three bytes, so one set of numbers
        // serves both depths. The mark at 200 lies 40 from the paper and is lifted; the ink at 20
        // lies 220 away, beyond the threshold of 60.
        TDIB page = ImageOf(30, 1, channels == 1 ? pf8bit : pf24bit, [&](int x, int /*y*/) {
            return channels * (x < 4 ? 20 : x == 9 ? 200 : 240);
        });
        RemoveBleedThrough(page, 60);
        EXPECT_EQ(page.GetPixelValue(9, 0), 240 * channels);
        EXPECT_EQ(page.GetPixelValue(0, 0), 20 * channels);
    }

    // The paper of a black-and-white page is the colour of its white entry, here the second; the ink has its hue, and
    // the widest threshold lifts it. A pixel of the paper's lightness is written too, as the first entry of its colour.
    TDIB page = ImageOf(8, 4, pf1bit, [](int x, int /*y*/) { return x == 0 ? 0 : 1; });
    RemoveBleedThrough(page, 254);
    EXPECT_EQ(ValuesOf(page)[0][0], 0);
    RemoveBleedThrough(page, 255);
    EXPECT_EQ(ValuesOf(page)[0][0], 1);
    TDIB twoPapers = ImageOf(8, 4, pf4bit, [](int x, int /*y*/) { return x < 6 ? 15 : 0; });
    twoPapers.SetPaletteEntry(3, twoPapers.GetPaletteEntry(15));
    RemoveBleedThrough(twoPapers, 0);
    EXPECT_EQ(ValuesOf(twoPapers)[2], (std::vector{3, 3, 3, 3, 3, 3, 0, 0}));
}

TEST(GreyCleanup, SoftensBlockBorders) {
    TDIB grey = ImageOf(16, 3, pf8bit, [](int x, int /*y*/) { return x < 8 ? 0 : 200; });
    RemoveJPEGArtifacts(grey);
    EXPECT_THAT(grey.RowBytes(0).subspan(7, 4), ::testing::ElementsAre(0, 160, 180, 200));
    TDIB colour = ImageOf(1, 16, pf24bit, [](int /*x*/, int y) { return y < 8 ? 0x404040 : 0xC0C0C0; });
    RemoveJPEGArtifacts(colour);
    // The border of the 8-pixel blocks lies between rows 7 and 8. Row 7 matches the mean of 64, 64
    // and 192, rounded to 107, and row 8 that of 64, 192 and 192, rounded to 149.
    EXPECT_EQ(colour.GetPixelValue(0, 7), 107 * 0x010101);
    EXPECT_EQ(colour.GetPixelValue(0, 8), 149 * 0x010101);
}

TEST(FormRemoval, AgreesWithThePlainRule) {
    for (const auto& [dx, dy, resolution] :
         {std::tuple{0, 0, 300}, {3, -2, 200}, {-7, 5, 100}, {2, 1, 0}, {40, 0, 300}}) {
        SCOPED_TRACE(std::to_string(dx) + ", " + std::to_string(dy));
        TDIB master = testing::RandomImage(37, 23, pf1bit, resolution + dx);
        master.SetXResolution(resolution);
        const TDIB form = testing::RandomImage(29, 31, pf1bit, resolution - dy);
        TDIB erased = Duplicate(form);
        RemoveForm(erased, master, dx, dy);

        TDIB expected = Duplicate(form);
        // Half a millimetre in pixels, by the master's resolution: 300 dpi gives 5.9, so 6, and 0
        // leaves no margin.
        const int g = Round(resolution / 25.4 / 2);
        // The shifted master is used only where it meets the form. With dx = -7 the end is min(29,
        // 37, -7 + 29) = 22. Staying g pixels inside both ends keeps each erased square within the
        // overlap. With dx = 40 the loop has nothing to visit.
        const int xEnd = std::min({form.Width(), master.Width(), dx + std::min(form.Width(), master.Width())});
        const int yEnd = std::min({form.Height(), master.Height(), dy + std::min(form.Height(), master.Height())});
        for (int x = std::max(dx, 0) + g; x < xEnd - g; ++x) {
            for (int y = std::max(dy, 0) + g; y < yEnd - g; ++y) {
                if (master.GetPixelValue(x - dx, y - dy) == master.GetBlackValue())
                    FillRect(expected, {x - g, y - g, x + g, y + g}, form.GetWhiteValue());
            }
        }
        EXPECT_EQ(ValuesOf(erased), ValuesOf(expected));
    }
}

TEST(FormRemoval, ErasesTheShiftedMasterWithAMargin) {
    const TDIB master = ImageOf(60, 30, pf1bit, [](int x, int /*y*/) { return x != 20; });
    TDIB form(60, 30, pf1bit);
    RemoveForm(form, master, 5, 0);
    // Column 20 of the master lands on 25, and a margin of 6 pixels each way clears columns 19 to
    // 31, which are 13.
    EXPECT_EQ(testing::PictureOf(form)[0], std::string(19, '#') + std::string(13, '.') + std::string(28, '#'));

    const auto shade = [](int offset) {
        return ImageOf(4, 4, pf8bit, [=](int x, int /*y*/) { return 100 + offset * x; });
    };
    EXPECT_EQ(GraySimilarity(shade(9), shade(9)), 100);
    // The differences are 0, 20, 40 and 60. Their variance about the mean of 30 is (900 + 100 +
    // 100 + 900) / 4 = 500, so an even change of brightness alone costs nothing.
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
    // This call changes haunted itself, so it must follow the loop, whose repairs each start from
    // a fresh copy.
    EXPECT_EQ(RemoveGhostPixels(haunted, original, 5), 2);  // the pixel that is most like the ghost takes its colour
    EXPECT_EQ(haunted.GetPixelValue(20, 7), 1);
    EXPECT_EQ(testing::ErrorOf([&] { RemoveGhost2(haunted, truth, 5); }), "Images size/depth mismatch!");

    // A patch that covers the whole page has nothing around it to differ from.
    const TDIB noise = testing::RandomImage(30, 14, pf1bit);
    TDIB page = Duplicate(noise);
    RemoveGhost2(page, ImageOf(30, 14, pf8bit, [](int, int) { return 90; }), 10);
    EXPECT_EQ(ValuesOf(page), ValuesOf(noise));
}

TEST(Cleanup, RefusesWrongImagesBeforeChangingAnything) {
    const std::string needs1Bit = "This operation requires 1 bit per pixel bitmap !";
    const std::string needs8Bit = "This operation requires 8 bit per pixel bitmap !";
    const std::string mismatch = "Images size/depth mismatch!";
    const TDIB page = testing::RandomImage(12, 9, pf1bit);
    const TDIB grey = testing::RandomImage(12, 9, pf8bit);
    const TDIB colour = testing::RandomImage(12, 9, pf24bit);
    const TDIB narrowGrey = testing::RandomImage(11, 9, pf8bit);
    const TDIB largeGrey = testing::RandomImage(13, 10, pf8bit);
    const TDIB withoutResolution(12, 9, pf8bit);
    struct Case {
        const TDIB& Image;
        std::function<void(TDIB&)> Run;
        std::string Error;
    };
    // Equal depths are not enough: GraySimilarity refuses two 24-bit images. RemoveGhost also
    // turns away a larger grey original, which RemoveGhostPixels and RemoveGhost2 accept below.
    const Case cases[] = {
        {colour, [](TDIB& image) { RemoveGrayNoise(image, 10); }, needs8Bit},
        {page, [](TDIB& image) { RemoveGrayNoise(image, -1); }, needs8Bit},
        {colour, [](TDIB& image) { DespeckleCrimmins(image, 1); }, needs8Bit},
        {colour, [&](TDIB& image) { GraySimilarity(image, colour); }, needs8Bit},
        {grey, [&](TDIB& image) { GraySimilarity(image, page); },
         "This operation requires same bit per pixel bitmap !"},
        {grey, [&](TDIB& image) { GraySimilarity(image, narrowGrey); }, "This operation requires same size bitmaps !"},
        {grey, [&](TDIB& image) { RemoveForm(image, page, 0, 0); }, needs1Bit},
        {page, [&](TDIB& image) { RemoveForm(image, grey, 0, 0); }, needs1Bit},
        {page, [&](TDIB& image) { RemoveGhost(image, colour, 10); }, mismatch},
        {grey, [&](TDIB& image) { RemoveGhost(image, grey, 10); }, mismatch},
        {page, [&](TDIB& image) { RemoveGhost(image, largeGrey, 10); }, mismatch},
        {page, [&](TDIB& image) { RemoveGhostPixels(image, narrowGrey, 10); }, mismatch},
        {page, [&](TDIB& image) { RemoveGhostPixels(image, colour, 10); }, mismatch},
        {grey, [&](TDIB& image) { RemoveGhost2(image, grey, 10); }, needs1Bit},
        {page, [&](TDIB& image) { RemoveGhost2(image, narrowGrey, 10); }, mismatch},
        {withoutResolution, [](TDIB& image) { RemovePunchHoles(image, 15, 0, 1, 0.2, 0.3, 10); },
         "Invalid image resolution!"},
        {grey, [](TDIB& image) { RemovePunchHoles(image, 15, 0, 1, 0.001, 0.3, 10); }, "Invalid punch diameter size!"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(&refused - cases);
        TDIB image = Duplicate(refused.Image);
        EXPECT_EQ(testing::ErrorOf([&] { refused.Run(image); }), refused.Error);
        EXPECT_EQ(ValuesOf(image), ValuesOf(refused.Image));
    }

    // A larger partner is read only where it meets the page.
    TDIB copy = Duplicate(page);
    EXPECT_NO_THROW(RemoveGhostPixels(copy, largeGrey, 10));
    EXPECT_NO_THROW(RemoveGhost2(copy, largeGrey, 10));
    EXPECT_NO_THROW(GraySimilarity(grey, largeGrey));
}

TEST(Watershed, RunsBetweenTwoMinima) {
    TDIB image = ImageOf(9, 1, pf8bit, [](int x, int /*y*/) { return x == 1 || x == 7 ? 0 : 16; });
    Watershed(image);
    // The floods from columns 1 and 7 advance one pixel at a time and meet at column 4, three
    // steps from each. The image comes back in colour, with 16 as 0x101010 and the line as pure
    // red, 0xFF.
    EXPECT_EQ(ValuesOf(image)[0],
              (std::vector{0x101010, 0, 0x101010, 0x101010, 0xFF, 0x101010, 0x101010, 0, 0x101010}));
}

/// Immersion as its authors tell it: a queue with a marker between the distances, and lists of neighbours.
std::vector<std::vector<bool>> PlainWatershedLines(const TDIB& image) {
    // A label is a basin number from 1 up, 0 for a watershed, kMask for a pixel of the current
    // level still waiting, or kInit for one not reached. So a label >= 0 means settled. kMarker
    // may share -1 with kInit because it is found only in the queue, where pixel indexes start at
    // 0.
    constexpr int kMask = -2, kInit = -1, kWatershed = 0, kMarker = -1;
    const int width = image.Width(), height = image.Height();
    std::vector<int> heights, labels(width * height, kInit), distances(width * height, 0);
    std::vector<std::vector<int>> neighbours(width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            heights.push_back(image.GetPixelValue(x, y) & 0xFF);
            // The order of the neighbours matters: a pixel that meets a watershed before a basin
            // becomes a watershed, but one that meets a basin first keeps it unless a second basin
            // follows.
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
            // Pixels of the level that touch settled ground start the flood at distance 1. Marking
            // and seeding can share a pass, since kMask and kInit are both negative.
            if (std::any_of(neighbours[*p].begin(), neighbours[*p].end(), [&](int q) { return labels[q] >= 0; })) {
                distances[*p] = 1;
                queue.push_back(*p);
            }
        }
        int current = 1;
        // The marker closes the batch of one distance. When it is taken out and pixels remain, it
        // goes back behind them and the distance grows; when nothing remains, the level is done.
        // It is pushed even without seeds, so front() has something to read.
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
                // A settled neighbour counts if it was reached no later than the current distance.
                // Lower levels count too, as their distances are reset to 0.
                if (distances[q] <= current && labels[q] >= 0) {
                    if (labels[q] > 0) {
                        // The first basin seen gives its label, and a different one turns the
                        // pixel into a watershed. In the nine-pixel image above, pixel 4 takes
                        // basin 2 from pixel 5, then finds basin 1 at pixel 3 and becomes a line.
                        if (labels[p] == kMask)
                            labels[p] = labels[q];
                        else if (labels[p] != labels[q])
                            labels[p] = kWatershed;
                    } else if (labels[p] == kMask) {
                        labels[p] = kWatershed;
                    }
                } else if (labels[q] == kMask && distances[q] == 0) {
                    // Setting the distance as the pixel is queued keeps it from being queued
                    // twice.
                    distances[q] = current + 1;
                    queue.push_back(q);
                }
            }
        }
        for (auto p = level; p != end; ++p) {
            distances[*p] = 0;
            // A pixel still masked was not reached from an older basin, so it is a new minimum,
            // and the fill below gives its number to the connected rest of the plateau. No other
            // level holds kMask by now, so the fill stays within this one.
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
        // Only the rim of a thick watershed is drawn: a pixel whose neighbours are all watershed
        // is left out.
        lines[p / width][p % width] =
            labels[p] == kWatershed &&
            std::any_of(neighbours[p].begin(), neighbours[p].end(), [&](int q) { return labels[q] != kWatershed; });
    }
    return lines;
}

TEST(Watershed, AgreesWithThePlainImmersion) {
    for (const auto& [width, height, levels] : {std::tuple{23, 17, 4}, {40, 9, 256}, {1, 30, 3}, {65, 3, 2}}) {
        const TDIB original = testing::RandomImage(width, height, pf8bit, width);
        TDIB image = ImageOf(width, height, pf8bit, [&, levels = levels](int x, int y) {
            // Few levels make plateaus, where distances decide. They are spread over the range: 4
            // levels give 0, 85, 170 and 255.
            return original.GetPixelValue(x, y) % levels * (255 / std::max(levels - 1, 1));
        });
        const std::vector<std::vector<bool>> lines = PlainWatershedLines(image);
        Watershed(image);
        std::vector<std::vector<bool>> red(height, std::vector<bool>(width));
        for (int y = 0; y < height; ++y) {
            // Greys have three equal bytes, so even 255 reads 0xFFFFFF and only a line reads 0xFF.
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
        [](TDIB& page, int style) { return RemovePunchHoles(page, kPunchLeft | kPunchRight, style, 1, 0.2, 0.3, 10); },
        [](TDIB& page, int style) { return RemovePunchHolesOld(page, kPunchLeft | kPunchRight, style, 1, 0.25); }};
    for (const auto& remove : finders) {
        for (const TPixelFormat format : {pf1bit, pf4bit, pf24bit}) {
            TDIB page(400, 1400, format, 300, 300);
            BlankAll(page);
            const int paper = page.GetPixelValue(0, 0);
            // The outer two lie 945 pixels apart, which is 3.15 inches or 80 mm. The middle one,
            // 500 and 445 pixels from them, fits neither spacing and has to survive.
            for (const int y : {100, 600, 1045}) FillEllipse(page, {70, y}, 37, 37, 0, 0);

            EXPECT_EQ(remove(page, kFourHoles80mm), 0);
            EXPECT_EQ(page.GetPixelValue(70, 100), 0);
            EXPECT_EQ(remove(page, kTwoHoles80mm | kTwoHoles70mm), kTwoHoles80mm);
            EXPECT_EQ(page.GetPixelValue(70, 1045 + 36), paper);
            EXPECT_EQ(page.GetPixelValue(70, 600), 0);

            // 2.75 inches down and 0.7 across: the spacing is the longer of the two, whichever hole comes first.
            BlankAll(page);
            for (const TPoint centre : {TPoint{255, 100}, {45, 925}}) FillEllipse(page, centre, 37, 37, 0, 0);
            EXPECT_EQ(remove(page, kTwoHoles70mm | kHoles70And21mm), kTwoHoles70mm);
            EXPECT_EQ(page.GetPixelValue(255, 100), paper);
            EXPECT_EQ(page.GetPixelValue(45, 925), paper);
        }
    }
}

/// The ring finder as its rule reads, on a 1-bit strip: every square, by its black count and its ring score, merged
/// with the first candidate whose circle it meets. Gives the candidates' boxes.
std::vector<TRect> RingedDiscsByTheRule(const TDIB& strip, int smallest, int largest, double noise) {
    const auto round = [](double value) { return std::lrint(value); };
    const auto radius = [](const TRect& box) { return (box.Right - box.Left + 1) / 2.0; };
    const auto distance = [](const TRect& a, const TRect& b) {
        return std::hypot((a.Left + a.Right - b.Left - b.Right) / 2.0, (a.Top + a.Bottom - b.Top - b.Bottom) / 2.0);
    };
    const auto isInside = [&](const TRect& a, const TRect& b) {
        return distance(a, b) <= std::abs(radius(b) - radius(a)) && radius(a) <= radius(b);
    };
    const auto overlap = [&](const TRect& a, const TRect& b) {
        const double ra = radius(a), rb = radius(b), d = distance(a, b);
        // The order of these cases matters: circles with one centre end at the next line, before
        // the division by d. 0L matches the long that lrint returns, as the returns of a lambda
        // must agree in type.
        if (ra + rb < d) return 0L;
        if (d <= std::abs(ra - rb)) return round(std::numbers::pi * std::min(ra, rb) * std::min(ra, rb));
        // The shared lens is two circle segments, each r * r * (angle - sin(angle)) / 2, with
        // alpha and beta the angles that the common chord spans from the two centres.
        const double alpha = 2 * std::acos((ra * ra + d * d - rb * rb) / (2 * d * ra));
        const double beta = 2 * std::acos((d * d + rb * rb - ra * ra) / (2 * d * rb));
        return round(rb * rb * (beta - std::sin(beta)) / 2 + ra * ra * (alpha - std::sin(alpha)) / 2);
    };
    const auto area = [&](const TRect& box) {
        // An integer half, unlike radius: a box 5 wide counts as 2 * 2 * pi, rounded to 13.
        const int k = (box.Right - box.Left + 1) / 2;
        return round(k * k * std::numbers::pi);
    };
    const auto isBlack = [&](int x, int y) { return strip.GetPixelValue(x, y) == strip.GetBlackValue(); };
    const auto ringScore = [&](const TRect& box) {
        const double r = radius(box);
        // The ring is a tenth of the radius wide but at least 2 pixels: a radius of 2.5 gives 4.5,
        // and 30 gives 33.
        const double outer = 1.1 * r - r < 2 ? r + 2 : 1.1 * r;
        const int margin = round(outer - r);
        const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
        int matches = 0;
        for (int x = std::max(box.Left - margin, 0); x <= std::min(box.Right + margin, strip.Width() - 1); ++x) {
            for (int y = std::max(box.Top - margin, 0); y <= std::min(box.Bottom + margin, strip.Height() - 1); ++y) {
                const long q = round((cx - x) * (cx - x)) + round((cy - y) * (cy - y));
                if (q <= round(outer * outer) && isBlack(x, y) == (q <= round(r * r))) ++matches;
            }
        }
        // Pixels off the strip add no match, yet the divisor is the full circle, so a disc cut by
        // the edge scores less. The divisor only approximates the pixel count: a clean disc 5 wide
        // has 69 matches over 62.8 and scores 110.
        return matches * 100 / (round(outer * outer) * std::numbers::pi);
    };

    struct Candidate {
        TRect Box;
        long Tag;
    };
    std::vector<Candidate> candidates;
    for (int x = smallest; x < strip.Width(); ++x) {
        for (int y = smallest; y < strip.Height(); ++y) {
            // A square is merged with the first candidate it meets, so the scan order, with large
            // sizes before small ones, is part of the rule.
            for (int d = largest; d >= smallest; --d) {
                if (x - d < 0 || y - d < 0) continue;
                const TRect box{x - d + 1, y - d + 1, x, y};
                int black = 0;
                for (int u = box.Left; u <= box.Right; ++u) {
                    for (int v = box.Top; v <= box.Bottom; ++v) black += isBlack(u, v);
                }
                const double disc = round(d / 2.0 * (d / 2.0) * std::numbers::pi);
                // The black of the whole square is compared with the area of the disc. For d = 5
                // that is 20, and a noise of 20 admits 16 to 24.
                if (black < round((1 - noise / 100) * disc) || black > round((1 + noise / 100) * disc)) continue;
                const double score = ringScore(box);
                if (score < 100 - noise) continue;
                // A square inside the candidate it meets is dropped. Otherwise it takes over if it
                // holds the candidate inside it or has the larger product of area and score. The
                // tag keeps the score in hundredths, hence the division by 100.
                const auto met = std::find_if(candidates.begin(), candidates.end(),
                                              [&](const Candidate& other) { return overlap(box, other.Box) > 0; });
                if (met == candidates.end()) {
                    candidates.push_back({box, round(score * 100)});
                } else if (!isInside(box, met->Box) &&
                           (isInside(met->Box, box) || area(box) * score > met->Tag / 100.0 * area(met->Box))) {
                    *met = {box, round(score * 100)};
                }
            }
        }
    }
    std::vector<TRect> boxes;
    for (const Candidate& candidate : candidates) boxes.push_back(candidate.Box);
    return boxes;
}

TEST(PunchHoles, TheRingFinderAgreesWithThePlainRule) {
    int changed = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const int width = 30 + static_cast<int>(random() % 45);
        const int height = 20 + static_cast<int>(random() % 35);
        const int stripWidth = width / 2 + static_cast<int>(random() % (width / 2));
        const double noise = 10 + random() % 40;
        const int smallest = 4 + static_cast<int>(random() % 3);
        const int largest = smallest + static_cast<int>(random() % 6);
        SCOPED_TRACE(seed);

        TDIB page(width, height, pf1bit, 300, 300);
        BlankAll(page);
        for (int disc = 0; disc < 5; ++disc) {
            const int radius = 2 + static_cast<int>(random() % 4);
            FillEllipse(page, {static_cast<int>(random() % width), static_cast<int>(random() % height)}, radius, radius,
                        0, page.GetBlackValue());
        }
        for (int speck = 0; speck < width * height / 30; ++speck)
            page.SetPixelValue(static_cast<int>(random() % width), static_cast<int>(random() % height), 0);

        TDIB expected = Duplicate(page);
        const TRect strip{width - stripWidth - 1, 0, width - 1, height - 1};
        // Boxes are relative to the strip, so x needs strip.Left added and y does not, as the
        // strip starts at the top. A box 5 wide is erased with a radius of 3.
        for (const TRect& box : RingedDiscsByTheRule(GetSubImage(page, strip), smallest, largest, noise)) {
            FillEllipse(expected, {strip.Left + (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2},
                        (box.Right - box.Left + 2) / 2, (box.Bottom - box.Top + 2) / 2, 0, page.GetWhiteValue());
        }
        // Counted before the call, while page still holds its holes; the total shows that enough
        // seeds had something to erase.
        changed += ValuesOf(expected) != ValuesOf(page);
        // Sizes given as negative numbers are taken as pixels, so the finder searches the same
        // diameters as the plain rule; the strip's width is in inches at 300 dpi.
        RemovePunchHoles(page, kPunchRight, kAnyDisc, stripWidth / 300.0, -smallest, -largest, noise);
        EXPECT_EQ(ValuesOf(page), ValuesOf(expected));
    }
    EXPECT_GT(changed, 20) << "too few holes to show anything";
}

}  // namespace
}  // namespace quorio
