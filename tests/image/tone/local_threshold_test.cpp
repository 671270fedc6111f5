/*
 * Checks thresholding methods that judge a pixel by its surroundings, using drawn text pages whose
 * true ink is known. Two tables pair a name with a call, so one loop can run a whole family and
 * print the name of the method that failed. ErrorOn scores one method on its own copy of a page,
 * and the shading test holds that score against a limit for each table. The test of tiny bitmaps
 * runs both tables over several sizes and depths, and the last two pin exact values on a short row
 * and the handling of an inverted palette.
 */
#include "image/tone/local_threshold.h"

#include <gmock/gmock.h>

#include "base/errors.h"
#include "image/core/whole_image.h"
#include "image/tone/edge_threshold.h"
#include "image/tone/tiled_threshold.h"
#include "image/tone/tracked_threshold.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/pages.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using testing::ValuesOf;
using Method = std::pair<const char*, std::function<void(TDIB&)>>;

// Keeps the result at one byte per pixel, so the expected rows can be written as 0 and 255.
constexpr BinaryOutput kAsBytes{.Convert1Bit = false};

// These must cope with a page whose brightness drifts from left to right. An entry added here must
// also leave a 1-bit page behind, as ErrorOn expects, and accept an 8-bit page of 1 x 1 without an
// error.
const Method kLocalMethods[] = {
    {"average", [](TDIB& page) { DynamicThresholdAverage(page, 15, 15, 245, 215); }},
    {"average, interpolated", [](TDIB& page) { DynamicThresholdAverageNew(page, 15, 15, 225, 215); }},
    {"min-max", [](TDIB& page) { DynamicThresholdMinMax(page, 1, 1, 215, 215); }},
    {"adaptive", [](TDIB& page) { AdaptiveThreshold(page, 15, 15, 20, 40); }},
    {"stroke", [](TDIB& page) { StrokeThreshold(page, 0, 0.2); }},
    {"deviation", [](TDIB& page) { AdvancedThresholdStdDev(page, 15, 15, -1, 215); }},
    {"variance", [](TDIB& page) { AdvancedThresholdVariance(page, 15, 15, 100, 215); }},
    {"gradient, min-max", [](TDIB& page) { ATPMinMax(page, 9, 9, 60, 215); }},
    {"gradient, average", [](TDIB& page) { ATPAverage(page, 9, 9, 60, 215); }},
    {"edges", [](TDIB& page) { EdgeThreshold(page, 7, 7, 30, 4); }},
    {"tiles", [](TDIB& page) { MultiThreshold(page, tmRidCal, 8, 1, 10); }},
};

// These are scored on the unshaded text page only, but with the tighter limit of 0.05.
const Method kAnchoredMethods[] = {
    {"adaptive, automatic", [](TDIB& page) { AdaptiveThresholdAuto(page, 401, 401); }},
    {"back-tracked average", [](TDIB& page) { BackTrackThresholdAverage(page, 15, 15, 60, 200, 0.5); }},
    {"back-tracked min-max", [](TDIB& page) { BackTrackThresholdMinMax(page, 15, 15, 60, 200, 0.5); }},
    {"back and fore", [](TDIB& page) { BackAndForeTrackThreshold(page, 5, 5, 128); }},
    {"gradient, tracked", [](TDIB& page) { ATPTracked(page, 9, 9, 60, 128); }},
    {"two classes", [](TDIB& page) { ThresholdFBC(page, 9, 9); }},
    {"spreading", [](TDIB& page) { ThresholdSpreadingError(page, 128, 5); }},
};

/// Wrong pixels as a share of the true ink.
double ErrorOn(TDIB page, const Method& method) {
    // The truth is drawn again at the page's size, so the page must show that same text or the
    // count means nothing.
    const TDIB truth = testing::TextPage(pf1bit, page.Width(), page.Height());
    method.second(page);
    EXPECT_EQ(page.PixelFormat(), pf1bit);
    double wrong = 0, ink = 0;
    for (int y = 0; y < page.Height(); ++y) {
        for (int x = 0; x < page.Width(); ++x) {
            wrong += page.GetPixelValue(x, y) != truth.GetPixelValue(x, y);
            ink += truth.GetPixelValue(x, y) == 0;
        }
    }
    // Paper turned black counts too, so the share can pass 1: 300 wrong pixels against 200 of ink
    // give 1.5.
    return wrong / ink;
}

TEST(LocalThresholds, FindTextWhereTheShadeIsDarkerThanTheInkElsewhere) {
    const TDIB text = testing::TextPage(pf1bit, 400, 200);
    // Ink runs from 10 at the left to 169 at the right, and paper from 90 to 249. Ink on the right
    // is thus lighter than paper on the left, and no single level can part them.
    const TDIB shaded =
        ImageOf(400, 200, pf8bit, [&](int x, int y) { return 10 + x * 2 / 5 + 80 * text.GetPixelValue(x, y); });
    EXPECT_GT(ErrorOn(Duplicate(shaded), {"global", [](TDIB& page) { AutoThreshold(page, tmOtsu); }}), 1);
    for (const Method& method : kLocalMethods) {
        // Edges are found in a smoothed page, which makes thin strokes a pixel bolder.
        EXPECT_LT(ErrorOn(Duplicate(shaded), method), method.first == std::string("edges") ? 0.5 : 0.35)
            << method.first;
    }
    for (const Method& method : kAnchoredMethods)
        EXPECT_LT(ErrorOn(testing::TextPage(pf24bit, 400, 200), method), 0.05) << method.first;
}

TEST(LocalThresholds, SurviveTinyAndBlankImages) {
    const auto tryAll = [](const auto& methods) {
        for (const Method& method : methods) {
            for (const TPixelFormat format : testing::kAllFormats) {
                for (const TPoint size : {TPoint{1, 1}, {9, 1}, {1, 9}, {40, 40}}) {
                    TDIB page(size.X, size.Y, format);
                    // For depths other than 8 and 15 bits the error text is not checked; the call
                    // only has to come back, with or without an error.
                    const std::string error = testing::ErrorOf([&] { method.second(page); });
                    if (format == pf8bit) {
                        EXPECT_EQ(error, "") << method.first << " at " << size.X << " x " << size.Y;
                    }
                    // A depth that cannot become grey is refused before anything changes.
                    if (format == pf15bit) {
                        EXPECT_EQ(error, "This operation requires 8 bit per pixel bitmap !") << method.first;
                        EXPECT_EQ(page.PixelFormat(), pf15bit);
                        EXPECT_EQ(ValuesOf(page), ValuesOf(TDIB(size.X, size.Y, format))) << method.first;
                    }
                }
            }
        }
    };
    tryAll(kLocalMethods);
    tryAll(kAnchoredMethods);
}

TEST(LocalThresholds, FlatPixelsTakeTheirNeighboursOrTheGlobalLevel) {
    const std::vector<int> row = {90, 90, 90, 10, 90, 90, 90};
    // Builds the row afresh for each call, so that one method's changes never reach the next.
    const auto after = [&](const std::function<void(TDIB&)>& change) {
        TDIB image = ImageOf(7, 1, pf8bit, [&](int x, int /*y*/) { return row[x]; });
        change(image);
        return ValuesOf(image)[0];
    };
    // The 90s beside the 10 turn white, while those with only equal neighbours turn black, 90
    // being under 160.
    EXPECT_THAT(after([](TDIB& image) { DynamicThresholdAverage(image, 1, 1, 235, 160, kAsBytes); }),
                ElementsAre(0, 0, 255, 0, 255, 0, 0));
    // Here the same flat 90s come out white, like the pixels next to the 10.
    EXPECT_THAT(after([](TDIB& image) { DynamicThresholdAverageNew(image, 1, 1, 235, 160, kAsBytes); }),
                ElementsAre(255, 255, 255, 0, 255, 255, 255));
    // This call and the next differ only in the first flag: with true the row stays as it was and
    // 0 is returned, with false it is rewritten.
    EXPECT_EQ(after([](TDIB& image) { EXPECT_EQ(SpreadThresholdError(image, 50, 3, 1, true, false), 0); }), row);
    EXPECT_THAT(after([](TDIB& image) { SpreadThresholdError(image, 50, 3, 1, false, false); }),
                ElementsAre(90, 28, 28, 0, 90, 28, 28));
    EXPECT_THROW(after([](TDIB& image) { DynamicThresholdMinMax(image, 8, 1, 0, 0); }), EQuorvaleException);
}

TEST(LocalThresholds, BackAndForeTrackingReadsTheColourTable) {
    TDIB plain = testing::TextPage(pf8bit, 120, 60);
    TDIB inverted = Duplicate(plain);
    // Inverting both palette and pixels leaves the visible picture as it was, so a method that
    // compared raw values with 128 would give a different result here.
    InvertPaletteAnPixels(inverted);
    BackAndForeTrackThreshold(plain, 5, 5, 128);
    BackAndForeTrackThreshold(inverted, 5, 5, 128);
    EXPECT_EQ(testing::PictureOf(inverted), testing::PictureOf(plain));
}

}  // namespace
}  // namespace quorio
