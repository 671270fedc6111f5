/*
 * Checks the skew detectors in two ways: on text pages turned by a known angle, and on noise
 * against slow reference versions written out here. One reference scores staircases of pixels, as
 * DetectSkew must on bilevel pages; the other lets the lower edges of ink vote for lines, as
 * DetectSkewNew must. Results are compared with the references to double precision, which includes
 * the choice among equally good candidates, so a change of tie order or rounding on one side alone
 * can fail a test. A positive skew stands for lines that climb to the right.
 */
#include "image/geometry/skew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/units.h"
#include "image/core/drawing.h"
#include "image/core/whole_image.h"
#include "image/geometry/deskew.h"
#include "image/geometry/resampling.h"
#include "image/measure/histogram.h"
#include "image/measure/threshold_selectors.h"
#include "support/images.h"
#include "support/pages.h"

namespace quorio {
namespace {

using namespace testing;

// Turns the page by the opposite of `skew`, so that a detector should report `skew` itself. The
// corners uncovered by the turn become white and add no ink.
TDIB SkewedPage(TPixelFormat format, double skew) {
    TDIB page = TextPage(format, 1500, 1000);
    Rotate(page, -skew, false, page.GetWhiteValue());
    return page;
}

TEST(Skew, TurnedPagesAreMeasuredAndComeOutStraight) {
    using Detector = double (*)(const TDIB&, double, double, int, int);
    const std::pair<TPixelFormat, Detector> kDetectors[] = {
        {pf1bit, DetectSkew1Bit}, {pf8bit, DetectSkew8Bit}, {pf24bit, DetectSkew24Bit}};
    for (const auto& [format, detectorOfDepth] : kDetectors) {
        for (const double skew : {-3.0, -0.7, 0.0, 1.5, 3.0}) {
            SCOPED_TRACE(skew);
            TDIB page = SkewedPage(format, skew);
            EXPECT_NEAR(DetectSkewNew(page, 5, {}, 0), skew, 0.2);
            EXPECT_NEAR(detectorOfDepth(page, 5, 0, 0, 0), skew, 0.2);
            // AutoDeskew changes the page, so the detectors above have to run first, and the
            // measurement below sees the straightened result.
            EXPECT_NEAR(AutoDeskew(page, 5, 0, 0, 0, kFillFromEdge, skew > 0), skew, 0.2);
            EXPECT_NEAR(DetectSkew(page, 5, 0, 0, 0), 0, 0.2);
        }
    }
}

/// The unevenness of the staircases that climb by `offset` across the page less a margin, pixel by pixel and in every
/// `step`th row.
int64_t SlowScore(const TDIB& page, int offset, int step, int margin) {
    const int width = page.Width() - 2 * margin;
    const int rows = std::abs(offset);
    // The rows + 1 stairs are equally long, and pixels left by the division are not read: a width
    // of 122 and an offset of 3 give four stairs of 30, with 2 pixels left out.
    const int length = width / (rows + 1);
    // Taking off `rows` keeps the last stair of the lowest line above the bottom margin.
    std::vector<int32_t> counts((page.Height() - 2 * margin - rows) / step);
    for (int line = 0; line < std::ssize(counts); ++line) {
        for (int i = 0; i < (rows + 1) * length; ++i) {
            // A positive offset walks in from the right edge while i / length steps down, so its
            // line climbs to the right; a negative one walks in from the left.
            const int x = offset > 0 ? page.Width() - 1 - margin - i : margin + i;
            counts[line] += page.GetPixelValue(x, margin + step * line + i / length) == page.GetBlackValue();
        }
    }
    return SumSquaredDeviations(counts);
}

/// The skew of the best of the staircases within 5 degrees, scored pixel by pixel.
double SlowSkew(const TDIB& page, int step, int margin) {
    const int width = page.Width() - 2 * margin;
    // An offset is the rise in rows across the width, so its limit is the sine of 5 degrees times
    // the width: 10.63 for 122 pixels, rounded to 11.
    const int most = Round(std::sin(DegToRad(5)) * width);
    const auto score = [&](int offset) { return SlowScore(page, offset, step, margin); };
    int best = 0;
    for (int rows = 1; rows <= most; ++rows) {
        // Only a strictly better score replaces the best, so a tie goes to the smaller rise and,
        // at the same rise, to the negative offset.
        for (const int offset : {-rows, rows}) best = score(offset) > score(best) ? offset : best;
    }
    return RadToDeg(std::asin(1.0 * best / width));
}

TEST(Skew, InkOnlyAtTheEdgesOfTheAreaIsMeasured) {
    // The area starts and ends inside a byte. A pixel at each end, a row apart, is a line that climbs; just outside the
    // area the same pixels are nothing to measure.
    constexpr int kMargin = 5;
    for (const int outside : {0, 1}) {
        for (const int black : {0, 1}) {
            for (const int climb : {-1, 1}) {
                TDIB page(132, 60, pf1bit);
                if (black == 1) std::swap(page.Palette()[0], page.Palette()[1]);
                FillRect(page, page.ImageRect(), page.GetWhiteValue());
                // The area covers columns 5 to 126. With `outside` set, the pixels move to columns
                // 4 and 127, which share their bytes with the area.
                page.SetPixelValue(kMargin - outside, 20, page.GetBlackValue());
                page.SetPixelValue(131 - kMargin + outside, 20 + climb, page.GetBlackValue());
                const double skew = SlowSkew(page, 1, kMargin);
                // Makes sure that the reference itself sees the line inside the area and nothing
                // outside it; otherwise two zeros could agree below.
                EXPECT_EQ(skew == 0, outside == 1);
                EXPECT_DOUBLE_EQ(DetectSkew(page, 5, 0.1, 1, kMargin), skew) << outside << black << climb;
            }
        }
    }
}

TEST(Skew, InNoiseEveryPixelCounts) {
    struct Case {
        int Width;
        int Step;
        int Margin;
    };
    // Margins that start the area inside a word, and steps that leave rows over.
    for (const Case& sampling : {Case{128, 2, 0}, Case{131, 2, 0}, Case{131, 3, 5}, Case{163, 7, 30}, Case{97, 1, 1}}) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            TDIB noise = RandomImage(sampling.Width, 90 + sampling.Step, pf1bit, seed);
            if (seed % 2 == 0) FillRect(noise, {3, 20, 73, 30}, 0);  // whole words of ink
            const int width = sampling.Width - 2 * sampling.Margin;
            const int most = Round(std::sin(DegToRad(5)) * width);
            const auto score = [&](int offset) { return SlowScore(noise, offset, sampling.Step, sampling.Margin); };
            int best = 0;
            for (int rows = 1; rows <= most; ++rows) {
                for (const int offset : {-rows, rows}) best = score(offset) > score(best) ? offset : best;
            }
            EXPECT_DOUBLE_EQ(DetectSkew(noise, 5, 0.1, sampling.Step, sampling.Margin),
                             RadToDeg(std::asin(1.0 * best / width)))
                << sampling.Width << " wide, step " << sampling.Step << ", margin " << sampling.Margin;
        }
    }
}

TEST(Skew, AStraightFrameMisleadsUnlessItIsSkipped) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        TDIB page = SkewedPage(format, 2);
        AddBorder(page, 150, page.GetBlackValue());
        // The frame is added after the turn and is therefore straight, so it pulls the result to 0
        // unless the border is skipped.
        EXPECT_NEAR(DetectSkew(page, 5, 0, 0, 0), 0, 0.2);
        for (const int skip : {kSkipBlackBorders, 150, -12})
            EXPECT_NEAR(DetectSkew(page, 5, 0, 0, skip), 2, 0.2) << skip;
    }
}

/// Whether the pixel at (x, y) is dark, read pixel by pixel as the voting detector defines it.
bool PlainIsDark(const TDIB& page, int x, int y, int threshold) {
    // The threshold plays no part in bilevel pages; the palette decides which value is black.
    if (page.PixelFormat() == pf1bit) return page.GetPixelValue(x, y) == page.GetBlackValue();
    if (page.PixelFormat() == pf8bit) {
        const int value = page.GetPixelValue(x, y);
        // A value equal to the threshold is dark when black is 0, but light when the palette runs
        // the other way.
        return page.GetBlackValue() == 0 ? value <= threshold : value > threshold;
    }
    const uint8_t* pixel = page.Row(y) + 3 * x;
    return ColorToGray({pixel[0], pixel[1], pixel[2]}, gcLuminance) <= threshold;
}

/// The voting detector read plainly: a table of sines and cosines, one accumulator cell for each distance and angle,
/// a walk over the cells that keeps the 20 strongest, and the mean angle of those that have votes.
double PlainDetectSkewNew(const TDIB& page, int maxAngle, const TRect& detectionArea, double accuracy) {
    const TRect image = page.ImageRect();
    TRect area{std::max(detectionArea.Left, image.Left), std::max(detectionArea.Top, image.Top),
               std::min(detectionArea.Right, image.Right), std::min(detectionArea.Bottom, image.Bottom)};
    // An area that is empty after clipping stands for the whole image. So does {1, 4, 30, 4},
    // because its Top equals its Bottom.
    if (area.Left >= area.Right || area.Top >= area.Bottom) area = image;
    // Zero or less selects steps of 0.1 degrees, and finer steps are raised to 0.01, as 0.004 is.
    accuracy = accuracy <= 0 ? 0.1 : std::max(accuracy, 0.01);
    const int areaW = area.Right - area.Left, areaH = area.Bottom - area.Top;
    // A limit of 5 degrees in steps of 0.1 gives 100 angles, from -5 to 4.9; the upper limit
    // itself is not tried. A limit of 0 gives no angles, so no votes and the result 0.
    const int angles = Round(2 * maxAngle / accuracy);
    std::vector<std::vector<double>> xSin(angles), yCos(angles);
    for (int i = 0; i < angles; ++i) {
        const double angle = DegToRad(-maxAngle + i * accuracy);
        for (int x = 0; x < page.Width(); ++x) xSin[i].push_back(x * std::sin(angle));
        for (int y = 0; y < page.Height(); ++y) yCos[i].push_back(y * std::cos(angle));
    }
    const int threshold = page.PixelFormat() == pf8bit    ? SigmaThreshold(CalcHisto(page, area, gcWeighed))
                          : page.PixelFormat() == pf24bit ? SigmaThreshold(CalcHistoOnPixels(page, area, gcLuminance))
                                                          : 0;
    // Distances are raised by areaW to stay positive, and y cos - x sin + areaW remains below 2 *
    // areaW + areaH, so the table has room for them.
    std::vector<int> votes(size_t{2} * (areaW + areaH) * angles);
    for (int y = 0; y <= areaH - 2; ++y) {
        for (int x = 0; x < areaW; ++x) {
            // Only a dark pixel with a light one right beneath it votes. The row below is read
            // too, which is why y ends at areaH - 2.
            if (!PlainIsDark(page, area.Left + x, area.Top + y, threshold) ||
                PlainIsDark(page, area.Left + x, area.Top + y + 1, threshold))
                continue;
            for (int i = 0; i < angles; ++i) {
                // The angle is the remainder of the cell index divided by `angles`, which is how
                // it is recovered below.
                ++votes.at(static_cast<size_t>(std::trunc(yCos[i][y] - xSin[i][x] + areaW)) * angles + i);
            }
        }
    }
    struct Line {
        int count = 0, index = 0;
    };
    std::array<Line, 20> strongest{};
    for (int cell = 0; cell < std::ssize(votes); ++cell) {
        // A cell must beat the weakest kept line, and it moves up only past smaller counts, so
        // among equal counts the lower index stays ahead.
        if (votes[cell] <= strongest.back().count) continue;
        strongest.back() = {votes[cell], cell};
        for (size_t k = strongest.size() - 1; k > 0 && strongest[k - 1].count < strongest[k].count; --k)
            std::swap(strongest[k - 1], strongest[k]);
    }
    double sum = 0;
    int voted = 0;
    for (const Line& line : strongest) {
        // Empty slots would pull the mean towards the first angle; skipping them also avoids a
        // remainder by zero when there are no angles.
        if (line.count == 0) continue;
        sum += -maxAngle + (line.index % angles) * accuracy;
        ++voted;
    }
    // The mean is not weighted by votes. Rows are numbered downwards, so a positive angle here
    // falls to the right, and the sign is turned.
    return voted == 0 ? 0 : -sum / voted;
}

TEST(Skew, VotingAgreesWithItsPlainReadingOnNoise) {
    // Noise makes many lines of equal strength, so the order among ties counts; the areas cut the image at odd places,
    // lie partly or wholly outside it, or have a single row.
    const TRect areas[] = {{},           {3, 2, 40, 17}, {-5, -5, 500, 500}, {60, 0, 90, 20}, {200, 200, 300, 300},
                           {1, 4, 30, 4}};
    const double accuracies[] = {0, 0.004, 0.37, 1};
    unsigned seed = 0;
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        for (const bool negative : {false, true}) {
            for (const int width : {37, 64, 71}) {
                for (const TRect& area : areas) {
                    TDIB page = RandomImage(width, 23, format, ++seed);
                    if (format == pf8bit) {
                        for (int i = 0; i < 256; ++i) {
                            const auto level = static_cast<uint8_t>(negative ? 255 - i : i);
                            page.SetPaletteEntry(i, {level, level, level});
                        }
                    } else if (format == pf1bit && negative) {
                        page.SetPaletteEntry(0, {255, 255, 255});
                        page.SetPaletteEntry(1, {0, 0, 0});
                    }
                    // The limit cycles through 1, 5 and 9 degrees with the seed.
                    const int maxAngle = 1 + static_cast<int>(seed % 3) * 4;
                    const double accuracy = accuracies[seed % std::size(accuracies)];
                    SCOPED_TRACE(::testing::Message()
                                 << "seed " << seed << " width " << width << " area " << area.Left << "," << area.Top
                                 << "," << area.Right << "," << area.Bottom << " accuracy " << accuracy);
                    EXPECT_DOUBLE_EQ(DetectSkewNew(page, maxAngle, area, accuracy),
                                     PlainDetectSkewNew(page, maxAngle, area, accuracy));
                }
            }
        }
    }
}

TEST(Skew, NothingToMeasureGivesZero) {
    TDIB blank(300, 200, pf1bit);
    BlankAll(blank);
    EXPECT_EQ(DetectSkew(blank, 5, 0, 0, 0), 0);
    EXPECT_EQ(DetectSkewNew(blank, 5, {}, 0), 0);  // not the largest skew looked for
    const TDIB page = SkewedPage(pf1bit, 2);
    EXPECT_EQ(DetectSkew(page, 0, 1, 0, 0), 0);
    EXPECT_EQ(DetectSkewNew(page, 0, {}, 0), 0);
    EXPECT_ANY_THROW(DetectSkewNew(page, 91, {}, 0));
    EXPECT_ANY_THROW(DetectSkew24Bit(page, 5, 0, 0, 0));
    EXPECT_ANY_THROW(DetectSkew8Bit(page, 5, 0, 0, 0));
    EXPECT_ANY_THROW(DetectSkew1Bit(SkewedPage(pf8bit, 2), 5, 0, 0, 0));
}

}  // namespace
}  // namespace quorio
