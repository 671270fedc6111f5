/*
 * Checks counts and sums taken along the rows and columns of an image, and the tools that smooth,
 * mark and summarise such profiles. Fast routines are compared with slow pixel loops, PlainProfile
 * and plainRuns, over areas chosen to fall awkwardly on bytes and words. Small hand-made images
 * then fix what random data would hardly show: rounding, inclusive limits, palettes and which
 * error a bad rectangle raises. Blank-page detection, projections and a threshold taken from a
 * histogram are covered as well.
 */
#include "image/tone/profiles.h"

#include <gtest/gtest.h>

#include <string_view>

#include "base/files.h"
#include "image/core/drawing.h"
#include "image/core/pixel_color.h"
#include "image/core/whole_image.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/blank_page.h"
#include "image/tone/counters.h"
#include "image/tone/profile_tools.h"
#include "image/tone/projections.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using namespace testing;
using Ints = std::vector<int>;
using Longs = std::vector<int64_t>;

/// For each row, or column, `scale` of the sum of `term(x, y)`.
Ints PlainProfile(Axis axis, const TRect& rect, const std::function<int(int, int)>& term,
                  const std::function<int(int)>& scale = std::identity()) {
    // SeenAlong turns the rectangle so that each line of the profile becomes a row. The area {7,
    // 5, 8, 290} therefore gives 286 sums along the horizontal axis and 2 along the vertical one.
    Ints sums(InclusiveHeight(SeenAlong(axis, rect)));
    for (int y = rect.Top; y <= rect.Bottom; ++y) {
        for (int x = rect.Left; x <= rect.Right; ++x)
            sums[axis == Axis::Horizontal ? y - rect.Top : x - rect.Left] += term(x, y);
    }
    // Scaling is applied once to the finished sum. Applied to single terms, a division by 255
    // would drop nearly everything.
    std::transform(sums.begin(), sums.end(), sums.begin(), scale);
    return sums;
}

// Besides the whole image: two pixels of one row, a two-column strip that crosses from one byte to
// the next at 1 bit, and a wide band that starts inside a byte. The first and third are over 255
// rows tall, more than a byte can count.
constexpr TRect kAreas[] = {{0, 0, 138, 299}, {3, 2, 4, 2}, {7, 5, 8, 290}, {9, 1, 135, 6}};

TEST(Profiles, CountBlackLikeThePlainRule) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        const TDIB image = RandomImage(139, 300, format);
        const auto isDark = [&](int x, int y) { return GetPixelGray(image, x, y, gcAverage) < 128; };
        // Truncation matters near the limit: channels adding up to 383 give 127 and count as dark,
        // while the exact mean of 127.67 would round to 128.
        const auto isTruncatedDark = [&](int x, int y) {
            const RGBQUAD color = GetPixelRGB(image, x, y);
            return (color.Red + color.Green + color.Blue) / 3 < 128;
        };
        for (const TRect& area : kAreas) {
            EXPECT_EQ(CreateXHistBlack(image, area, true), PlainProfile(Axis::Horizontal, area, isTruncatedDark));
            EXPECT_EQ(CreateYHistBlack(image, area, true), PlainProfile(Axis::Vertical, area, isTruncatedDark));
            // A segment that starts at the area's corner and has its width is the profile's first
            // line, hence the index 0.
            EXPECT_EQ(CountHBlackPixelSegment(image, area.Left, area.Top, InclusiveWidth(area)),
                      PlainProfile(Axis::Horizontal, area, isDark)[0]);
            EXPECT_EQ(CountVBlackPixelSegment(image, area.Left, area.Top, InclusiveHeight(area)),
                      PlainProfile(Axis::Vertical, area, isDark)[0]);
        }
    }
    const TDIB solid = ImageOf(9, 600, pf1bit, [](int, int) { return 1; });
    // 600 is well past 255, so column counts held in single bytes would have to be emptied on the
    // way.
    EXPECT_EQ(CreateYHist1Bit(solid, 1, solid.ImageRect()), Ints(9, 600));
    // At 1 bit the brightness is the plain sum, 255 for each white pixel; for deeper images the
    // sums are scaled down, as the next test shows.
    EXPECT_EQ(CreateXHistBrightness(solid, {1, 0, 4, 1}), Ints(2, 4 * 255));
    EXPECT_EQ(CountBlackPixelsPercentage(ImageOf({"#..#", "...#"}), {2, 0, 3, 1}), 50);

    TDIB pattern(3, 2, pf8bit);
    TestPatternBytes(pattern);
    EXPECT_EQ(ValuesOf(pattern), (std::vector<Ints>{{255, 0, 255}, {0, 255, 0}}));
}

TEST(Profiles, SumLevelsOnTheirOwnScales) {
    TDIB image = RandomImage(139, 300, pf8bit);
    const auto level = [&](int x, int y) { return image.GetPixelValue(x, y); };
    const auto darkness = [&](int x, int y) { return 255 - level(x, y); };
    const auto whole = [](int sum) { return sum / 255; };
    // The same grey levels stored as colours, so one expectation serves both depths.
    const TDIB color = ImageOf(139, 300, pf24bit, [&](int x, int y) { return ColorToValue24(Gray(level(x, y))); });
    const TRect area = kAreas[2];
    for (const TDIB* each : {&std::as_const(image), &color}) {
        EXPECT_EQ(CreateXHistBrightness(*each, area),
                  PlainProfile(Axis::Horizontal, area, level, [](int sum) { return Round(sum / 255.0); }));
        EXPECT_EQ(CreateYHistBrightness(*each, area),
                  PlainProfile(Axis::Vertical, area, level, [](int sum) { return Round(sum / 256.0); }));
    }
    EXPECT_EQ(CreateXHistBlack(image, area, false), PlainProfile(Axis::Horizontal, area, darkness, whole));

    // The lambdas read the image by reference, so from here on level gives the inverted values.
    // The row profile and the thresholded column profile follow the palette and now see high
    // values as dark. The proportional column profile does not: it still sums 255 less the stored
    // value.
    InvertPaletteAnPixels(image);
    EXPECT_EQ(CreateXHistBlack(image, area, false), PlainProfile(Axis::Horizontal, area, level, whole));
    EXPECT_EQ(CreateYHistBlack(image, area, false), PlainProfile(Axis::Vertical, area, darkness, whole));
    EXPECT_EQ(CreateYHistBlack(image, area, true),
              PlainProfile(Axis::Vertical, area, [&](int x, int y) { return level(x, y) >= 128; }));
}

/// A 24-bit image of these colours, row by row.
TDIB ColorImage(const std::vector<std::vector<RGBQUAD>>& rows) {
    return ImageOf(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), pf24bit,
                   [&](int x, int y) { return ColorToValue24(rows[y][x]); });
}

TEST(Profiles, EachDepthsProfileKeepsItsOwnRule) {
    // The levels 10 and 200 sit exactly on limits used below, which shows that both ends of a
    // range are counted. With the limits swapped nothing is.
    const TDIB grey = ImageOf(3, 2, pf8bit, [](int x, int y) {
        return std::vector<Ints>{{255, 255, 200}, {0, 10, 255}}[y][x];
    });
    // Grey levels (B + G + R) div 3, truncated: 83, 0 in the first row, 254, 83 in the second.
    const TDIB color = ColorImage({{Rgb(40, 200, 10), Rgb(2, 0, 0)}, {Rgb(254, 255, 255), Rgb(83, 84, 84)}});
    // One column whose sums are ties: 128 / 256 and 384 / 256.
    const TDIB ties = ImageOf(2, 2, pf8bit, [](int x, int y) { return std::vector<Ints>{{128, 255}, {0, 129}}[y][x]; });
    using Profile = std::function<Ints()>;
    // Each case names the call it makes, so that a failure says which.
    // clang-format off
#define PROFILE_CASE(call, ...) {#call, [&] { return call; }, Ints __VA_ARGS__}
    // clang-format on
    const struct {
        // PROFILE_CASE fills these three members. The call's own text becomes the message, and the
        // lambda delays the call until the loop runs it. The expected list goes through
        // __VA_ARGS__ because the commas between its braces would otherwise split it into several
        // macro arguments.
        const char* Call;
        Profile Make;
        Ints Expected;
    } kCases[] = {
        PROFILE_CASE(CreateXHist8bitThresholded(grey, 10, 200, grey.ImageRect()), {1, 1}),
        PROFILE_CASE(CreateXHist8bitThresholded(grey, 200, 255, grey.ImageRect()), {3, 1}),
        PROFILE_CASE(CreateXHist8bitThresholded(grey, 200, 10, grey.ImageRect()), {0, 0}),
        PROFILE_CASE(CreateYHist8bitThresholded(grey, 0, 200, grey.ImageRect()), {1, 1, 1}),
        PROFILE_CASE(CreateYHist8bitThresholded(grey, 255, 255, {1, 0, 2, 1}), {1, 1}),
        // Whole 255s, truncated: 710 and 265 in the rows; their complements 55 and 500.
        PROFILE_CASE(CreateXHist8bitProportional(grey, grey.ImageRect(), false), {2, 1}),
        PROFILE_CASE(CreateXHist8bitProportional(grey, grey.ImageRect(), true), {0, 1}),
        PROFILE_CASE(CreateXHist8bitProportional(grey, {1, 1, 2, 1}, false), {1}),
        // Darkness always: 255, 245 and 55 down the columns.
        PROFILE_CASE(CreateYHist8bitProportional(grey, grey.ImageRect()), {1, 0, 0}),
        // Rounded: rows by 255, columns by 256, ties to even.
        PROFILE_CASE(CreateXHist8BitBrightness(grey, grey.ImageRect()), {3, 1}),
        PROFILE_CASE(CreateYHist8BitBrightness(grey, grey.ImageRect()), {1, 1, 2}),
        PROFILE_CASE(CreateYHist8BitBrightness(ties, ties.ImageRect()), {0, 2}),
        PROFILE_CASE(CreateYHist8BitBrightness(grey, {2, 0, 2, 0}), {1}),
        PROFILE_CASE(CreateXHist24bitThresholded(color, 83, 254, color.ImageRect()), {1, 2}),
        PROFILE_CASE(CreateXHist24bitThresholded(color, 0, 0, color.ImageRect()), {1, 0}),
        PROFILE_CASE(CreateYHist24bitThresholded(color, 83, 83, color.ImageRect()), {1, 1}),
        PROFILE_CASE(CreateYHist24bitThresholded(color, 254, 255, {1, 0, 1, 1}), {0}),
        // The levels of the pixels: 83 and 337 along the rows, 337 and 83 down the columns.
        PROFILE_CASE(CreateXHist24BitBrightness(color, color.ImageRect()), {0, 1}),
        PROFILE_CASE(CreateYHist24BitBrightness(color, color.ImageRect()), {1, 0}),
    };
#undef PROFILE_CASE
    for (const auto& c : kCases) EXPECT_EQ(c.Make(), c.Expected) << c.Call;

    EXPECT_EQ(ErrorOf([&] { CreateXHist8bitProportional(grey, {0, 0, 3, 1}, true); }), "Invalid end column");
    EXPECT_EQ(ErrorOf([&] { CreateYHist8bitProportional(grey, {0, 0, 2, 2}); }), "Invalid end line");
    // Both the start and the end line are out of range here, and the start is reported. The last
    // case shows the same for columns.
    EXPECT_EQ(ErrorOf([&] { CreateXHist8BitBrightness(grey, {0, 2, 2, 2}); }), "Invalid start line");
    EXPECT_EQ(ErrorOf([&] { CreateYHist24bitThresholded(color, 0, 9, {0, 0, 1, 2}); }), "Invalid end line");
    EXPECT_EQ(ErrorOf([&] { CreateXHist24bitThresholded(color, 0, 9, {2, 0, 2, 1}); }), "Invalid start column");
}

TEST(Counters, CountWholeLinesAndRunsUnderAThreshold) {
    TDIB bits = ImageOf(10, 2, pf1bit, [](int x, int y) { return y == 1 || std::string_view("1011000011")[x] == '1'; });
    // Ten pixels fill one byte and two bits of the next, which leaves six bits of padding. Setting
    // them shows that they are masked out: otherwise row 0 would count 11 instead of 5.
    for (int y = 0; y < 2; ++y) bits.Row(y)[1] |= 0x3F;  // the padding bits of each row's last byte
    EXPECT_EQ(CountHOnePixel1Bit(bits, 0), 5);
    EXPECT_EQ(CountHOnePixel1Bit(bits, 1), 10);
    EXPECT_EQ((Ints{CountVOnePixel1Bit(bits, 0), CountVOnePixel1Bit(bits, 1), CountVOnePixel1Bit(bits, 9)}),
              (Ints{2, 1, 2}));
    const TDIB grey = RowOf({0, 127, 128, 255, 50});
    EXPECT_EQ(ErrorOf([&] { CountHOnePixel1Bit(grey, 0); }), "This operation requires 1 bit per pixel bitmap !");
    EXPECT_EQ(ErrorOf([&] { CountVOnePixel1Bit(grey, 0); }), "This operation requires 1 bit per pixel bitmap !");

    // Under the threshold, not at it.
    const TDIB column = ImageOf(1, 5, pf8bit, [](int, int y) { return Ints{0, 127, 128, 255, 50}[y]; });
    const struct {
        int Start;
        int Length;
        uint8_t Threshold;
        // Below 128 lie 0, 127 and 50, while 128 itself is left out. A length of zero or less
        // counts nothing instead of raising an error.
        int Expected;
    } kGreyRuns[] = {{0, 5, 128, 3}, {1, 3, 128, 1}, {0, 5, 0, 0}, {0, 5, 255, 4}, {2, 0, 255, 0}, {2, -3, 255, 0}};
    for (const auto& c : kGreyRuns) {
        EXPECT_EQ(CountHPixelSegmentUnderThreshold8Bit(grey, c.Start, 0, c.Length, c.Threshold), c.Expected) << c.Start;
        EXPECT_EQ(CountVPixelSegmentUnderThreshold8Bit(column, 0, c.Start, c.Length, c.Threshold), c.Expected)
            << c.Start;
    }

    // Three pixels (B, G, R) = (10, 200, 40) and one white: the greys of the modes are 200, 10, 105, 255 and 83.
    const RGBQUAD ink = Rgb(40, 200, 10);
    const TDIB row = ColorImage({{ink, kWhite, ink, ink}});
    const TDIB down = ColorImage({{ink}, {kWhite}, {ink}, {ink}});
    // Thresholds come in pairs around each grey: at the ink's own level nothing counts, one above
    // it the three ink pixels do. The saturated grey is 255 already, and a byte cannot hold a
    // threshold above that.
    const struct {
        TGrayConversionMode Mode;
        uint8_t Threshold;
        int Expected;
    } kColorRuns[] = {{gcMax, 200, 0},
                      {gcMax, 201, 3},
                      {gcMin, 11, 3},
                      {gcMin, 10, 0},
                      {gcLuminance, 106, 3},
                      {gcLuminance, 105, 0},
                      {gcLuminanceSaturated, 255, 0},
                      {gcAverage, 84, 3},
                      {gcAverage, 83, 0}};
    for (const auto& c : kColorRuns) {
        // The threshold is widened to int for the message, since a uint8_t would be printed as a
        // character.
        EXPECT_EQ(CountHPixelSegmentUnderThreshold24Bit(row, 0, 0, 4, c.Threshold, c.Mode), c.Expected)
            << static_cast<int>(c.Mode) << " " << int{c.Threshold};
        EXPECT_EQ(CountVPixelSegmentUnderThreshold24Bit(down, 0, 0, 4, c.Threshold, c.Mode), c.Expected)
            << static_cast<int>(c.Mode) << " " << int{c.Threshold};
    }
    EXPECT_EQ(CountHPixelSegmentUnderThreshold24Bit(row, 1, 0, 2, 255, gcMin), 1);
    EXPECT_EQ(CountVPixelSegmentUnderThreshold24Bit(down, 0, 1, 0, 255, gcMin), 0);
}

TEST(Profiles, RefuseWhatWouldReadOutside) {
    // With 20 columns, a run of 6 from column 15 would end at column 20, one too far. In the next
    // case start plus length exceeds the int range, so a check that simply added them would
    // overflow.
    TDIB bits(20, 10, pf1bit);
    const TDIB grey(20, 10, pf8bit);
    for (const auto& action :
         std::vector<std::function<void()>>{[&] { CountHPixelSegment1Bit(bits, 15, 0, 6, 1); },
                                            [&] { CountVPixelSegmentInRange8Bit(grey, 0, 5, INT32_MAX, 0, 9); },
                                            [&] { SetHOnePixelSegment(bits, -1, 0, 3); },
                                            [&] {
                                                // A right edge left of the left edge is an error for
                                                // this function, whereas CreateXHistBlack below
                                                // accepts such a rectangle and returns a zero for
                                                // each row.
                                                CreateXHist1Bit(bits, true, {5, 0, 4, 3});
                                            },
                                            [&] {
                                                CreateXHist8bitThresholded(grey, 0, 9, {0, 0, 4, 10});
                                            }}) {
        EXPECT_EQ(ErrorOf(action), "Invalid rect !");
    }
    for (const auto& action :
         std::vector<std::function<void()>>{[&] { CountHPixelSegmentInRange8Bit(bits, 0, 0, 20, 0, 9); },
                                            [&] { CreateYHist24BitBrightness(grey, grey.ImageRect()); },
                                            [&] {
                                                CountBlackPixels(TDIB(4, 4, pf4bit), {0, 0, 3, 3});
                                            }}) {
        EXPECT_EQ(ErrorOf(action), "Unsupported bit depth...");
    }
    for (const auto& [action, message] : std::vector<std::pair<std::function<void()>, std::string>>{
             {[&] { CountVPixelSegment1Bit(grey, 0, 0, 0, 1); }, "This operation requires 1 bit per pixel bitmap !"},
             {[&] {
                  CreateYHist1Bit(grey, 1, {0, 0, 3, 3});
              },
              "This operation requires 1 bit per pixel bitmap !"},
             {[&] { CountHOnePixel8Bit(bits, 0, 9); }, "This operation requires 8 bit per pixel bitmap !"},
             {[&] { CountHBlackPixelSegment(TDIB(4, 4, pf4bit), 0, 0, 2); }, "Unsupported bit depth..."}}) {
        EXPECT_EQ(ErrorOf(action), message);
    }
    EXPECT_EQ(ErrorOf([&] { CreateXHistBlack(grey, {0, 0, 20, 9}, true); }), "Invalid end column");
    EXPECT_EQ(ErrorOf([&] { CreateYHistBlack(grey, {0, 10, 5, 12}, true); }), "Invalid start line");
    // With the right depth, an empty run returns 0 before its position is looked at, even though
    // (99, 99) is far outside.
    EXPECT_EQ(CountHPixelSegment1Bit(bits, 99, 99, 0, 0), 0);
    EXPECT_EQ(CreateXHistBlack(grey, {5, 0, 4, 2}, true), Ints(3, 0));
    // A 32-bit image is not refused here: the result is simply an empty profile, which callers
    // have to expect.
    EXPECT_TRUE(CreateXHistBlack(TDIB(4, 4, pf32bit), {0, 0, 3, 3}, true).empty());
}

TEST(Profiles, RunLengthsEndAtTheEdges) {
    const TDIB bits = ImageOf({"###.###", "#.#...#"});
    // Black runs within columns 1 to 6: 2 and 3 in the first row, 1 and 1 in the second. The run
    // that starts at column 0 is cut at the area's edge and counts as 2, not 3. Entry 0 stays
    // unused.
    EXPECT_EQ(CreateHorzSizesHist1Bit(bits, false, {1, 0, 6, 1}), (Ints{0, 2, 1, 1, 0, 0, 0}));
    EXPECT_EQ(CreateVertSizesHist1Bit(bits, true, bits.ImageRect()), (Ints{0, 3, 1}));
    const TDIB grey = ImageOf({"#..#", "####"}, pf8bit);
    // Lines -5 to 5 are cut to the two that exist. Black and white runs both count: 1, 2 and 1 in
    // the first row, 4 in the second.
    EXPECT_EQ(CreateYRLHist8bit(grey, -5, 5), (Ints{0, 2, 1, 0, 1}));
    // This one walks down columns 1 to 3, cut from 1 to 9. Two of them hold two runs of 1 each,
    // and the last is a single run of 2.
    EXPECT_EQ(CreateXRLHist8bit(grey, 1, 9), (Ints{0, 4, 1}));
}

// The runs are found 64 pixels at a time; the rule walks each line of the rectangle.
TEST(Profiles, RunLengthsAgreeWithWalkingEachLine) {
    const TDIB image = RandomImage(139, 70, pf1bit);
    const auto plainRuns = [&](bool ones, const TRect& rect, Axis axis) {
        const TRect seen = SeenAlong(axis, rect);
        // One entry more than the line is long, because a run may fill the whole line and the
        // index is the length itself.
        Ints runs(InclusiveWidth(seen) + 1);
        for (int line = seen.Top; line <= seen.Bottom; ++line) {
            int run = 0;
            // Goes one position past the end, where a run that touches the edge is closed. The
            // bounds test comes first in the condition below, so that extra position is never read
            // as a pixel.
            for (int position = seen.Left; position <= seen.Right + 1; ++position) {
                const TPoint at = PointOn(axis, line, position);
                if (position <= seen.Right && (image.GetPixelValue(at.X, at.Y) == 1) == ones) {
                    ++run;
                } else if (run > 0) {
                    ++runs[run];
                    run = 0;
                }
            }
        }
        return runs;
    };
    // The last area starts just past the 64-pixel boundary and runs beyond 128, and the tall ones
    // have more than 64 or nearly 64 lines, so runs are cut and joined in different places within
    // a word.
    for (const TRect& area : {TRect{0, 0, 138, 69}, {3, 2, 4, 2}, {7, 5, 8, 60}, {65, 3, 130, 69}}) {
        for (const bool ones : {false, true}) {
            EXPECT_EQ(CreateHorzSizesHist1Bit(image, ones, area), plainRuns(ones, area, Axis::Horizontal));
            EXPECT_EQ(CreateVertSizesHist1Bit(image, ones, area), plainRuns(ones, area, Axis::Vertical));
        }
    }
}

TEST(Profiles, TiltedBandIsCutToTheImage) {
    const TDIB black(41, 30, pf1bit);
    // The top edge runs from (0, -6) to (40, 14), and enters the image at column 12.
    Ints expected(41, 5);
    // The columns before 12 count nothing at all, even where the lower part of the band is already
    // inside: at column 8 it covers rows -2 to 2.
    std::fill_n(expected.begin(), 12, 0);
    EXPECT_EQ(CreateYHist1BitRotated(black, 0, {0, 4, 40, 8}, 30), expected);
    // The opposite tilt gives the mirror image of the profile.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(CreateYHist1BitRotated(black, 0, {0, 4, 40, 8}, -30), expected);
    // Rows 90 to 95 lie far below a 30-row image, so no part of the edge can be brought inside.
    EXPECT_EQ(ErrorOf([&] {
                  CreateYHist1BitRotated(black, 0, {0, 90, 40, 95}, 5);
              }),
              "ForceLineInRect logical error!!! 0000");
}

TEST(Projections, SampleInkAndAccumulateIt) {
    const Picture picture{"##.", "...", "#..", "###", "###"};
    // A step of 2 takes rows 0 and 2 with all their pixels. Five rows make two samples, so row 4
    // is not taken.
    EXPECT_EQ(CalcHorzProjections(ImageOf(picture), 2, false), (Longs{2, 1}));
    // Running totals of the ink in the columns, 4, 3 and 2.
    EXPECT_EQ(CalcVertProjections(ImageOf(picture), 1, true), (Longs{4, 7, 9}));
    // Grey lines with black at 0 give their length less their sum.
    EXPECT_EQ(CalcHorzProjections(ImageOf(picture, pf8bit), 1, false), (Longs{-252, -762, -507, 3, 3}));
    EXPECT_EQ(CalcVertProjections(ImageOf(picture, pf8bit), 1, true), (Longs{-250, -755, -1515}));
    const TDIB white = ImageOf(10, 3, pf8bit, [](int, int) { return 255; });
    Longs rows(3);
    CalcHorzProjectionsIntoBuffer(white, 1, false, rows);
    EXPECT_EQ(rows, (Longs{-2540, -2540, -2540}));
    // With a step below 1 the last sample still falls in column 2, whose ink is 2, and not past
    // the edge.
    EXPECT_EQ(CalcVertProjections(ImageOf(picture), 0.25, false).back(), 2);
    Longs buffer{7, 7};
    // Three columns do not fit into a buffer of two entries.
    EXPECT_THROW(CalcVertProjectionsIntoBuffer(ImageOf(picture), 1, false, buffer), ERangeError);
}

TEST(BlankPage, AllowsSpecksLinesAndWhateverIsInTheMargin) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        TDIB page(100, 100, format);
        BlankAll(page);
        EXPECT_TRUE(IsBlank(page, 100, 1, 0));
        EXPECT_FALSE(IsBlack(page, 1, 0, 0));
        // The bar has 300 pixels and the box 100, so 4 percent of the 10000 are black and the
        // white share is exactly 96.
        FillRect(page, {0, 50, 99, 52}, page.GetBlackValue());
        FillRect(page, {81, 81, 90, 90}, page.GetBlackValue());
        // Both limits are met exactly: a white share of 96, and 10 for a box that is 10 pixels on
        // a side. The bar runs across the whole page but is only 3 high.
        EXPECT_TRUE(IsBlank(page, 96, 10, 0));
        EXPECT_FALSE(IsBlank(page, 96.1F, 0, 0));
        // The margin is all that differs from the next call. With 10 the box is still too big for
        // a limit of 9; with -11 enough of it is cut away.
        EXPECT_FALSE(IsBlank(page, 90, 9, 10));
        EXPECT_TRUE(IsBlank(page, 90, 9, -11));
        Invert(page);
        EXPECT_TRUE(IsBlack(page, 96, 10, 0));
        EXPECT_FALSE(IsBlack(page, 96, 9, 0));
    }
    // A margin wider than the image leaves nothing to look at, and the page passes as blank.
    EXPECT_TRUE(IsBlank(ImageOf({"..", ".."}), 100, 1, 5));
}

TEST(BlankPage, CoveredRectanglesGoButOneOfTwinsStays) {
    TBlobList blobs;
    // The third rectangle is covered by the first two together, though by neither alone. The last
    // two are twins, so each covers the other and removing both would lose the place altogether.
    for (const TRect& rect : {TRect{0, 0, 9, 19}, {10, 0, 19, 19}, {0, 2, 19, 9}, {50, 50, 60, 60}, {50, 50, 60, 60}})
        blobs.AddRectWithTag(rect, blobs.Count());
    RemoveBigRectsBuiltBySmallRects(blobs);
    Ints tags;
    for (const TBlobItem& blob : blobs) tags.push_back(blob.Tag);
    EXPECT_EQ(tags, (Ints{0, 1, 3}));
}

TEST(ProfileTools, Smoothing) {
    // The first and last entries are replaced but never averaged in, so the 90s vanish. The middle
    // is (3 + 6 + 12) / 3 = 7, its left neighbour (3 + 6) / 2 = 4 after truncation, and the first
    // entry just 3.
    Ints box{90, 3, 6, 12, 90};
    SmoothHist(box, 1);
    EXPECT_EQ(box, (Ints{3, 4, 7, 9, 12}));
    Ints triangle{10, 0, 0, 0, 10};
    SmoothHistGaussian(triangle);
    EXPECT_EQ(triangle, (Ints{4, 3, 3, 3, 4}));

    // Each value is far beyond 32 bits, so this fails if the sums are kept in an int. A flat
    // profile must come back exactly.
    const Longs large(6, int64_t{1} << 40);
    Longs smoothed = large;
    SmoothHist(smoothed, 4);
    SmoothHistGaussian(smoothed);
    EXPECT_EQ(smoothed, large);
    THistoValues histo{};
    histo[100] = 10;
    SmoothHistoGaussian(histo);
    // The second pointer is one past the end, so this reads entries 96 to 100, the rising side up
    // to the spike.
    EXPECT_EQ(Longs(&histo[96], &histo[101]), (Longs{0, 1, 1, 2, 2}));
}

TEST(ProfileTools, PeaksAndValleysAlternate) {
    // The dip to 4 is too shallow to part the two 5s, so they make one peak, marked at the first.
    // In the next case two equal neighbours form a plateau, marked at its last entry.
    EXPECT_EQ(FindHistPicksAndValley(Ints{0, 1, 5, 4, 5, 1, 0}, false), (Ints{-1, 0, 1, 0, 0, 0, -1}));
    EXPECT_EQ(FindHistPicksAndValley(Ints{0, 1, 5, 5, 1, 0, 0}, false), (Ints{-1, 0, 0, 1, 0, 0, -1}));
    EXPECT_EQ(FindHistPicksAndValley(Ints{0, 5, 0, 5, 0}, false), Ints(5, 0));
    // The small rise to 4 keeps its own mark beside the peak of 50, with a valley at the 1 between
    // them.
    const Ints withFoothill{0, 1, 4, 2, 1, 9, 50, 9, 0};
    EXPECT_EQ(FindHistPicksAndValley(withFoothill, false), (Ints{-1, 0, 1, 0, -1, 0, 1, 0, -1}));
    EXPECT_EQ(FindHistPicksAndValley(Ints{0, 1, 4, 50, 30, 20, 21, 40, 0}, true)[5], kValley);
    // The profile falls from its very first entry, and that entry is not marked as a peak.
    EXPECT_EQ(FindHistPicksAndValley(Ints{4, 2, 1, 9, 50, 9, 0}, true), (Ints{0, 0, -1, 0, 1, 0, -1}));
}

TEST(ProfileTools, Summaries) {
    Ints hist{3, 5, 7, 7, 2};
    // This is the mean and not the median: 24 / 5 is cut to 4, while the median would be 5.
    EXPECT_EQ(FindHistMedValue(hist), 4);
    EXPECT_EQ(HistoFrequencies(hist), (Ints{0, 0, 1, 1, 0, 1, 0, 2}));
    // From here on each call rewrites hist for the next, so the order matters. The level 5 itself
    // goes to the low side, leaving 0, 0, 1, 1, 0, which reads as runs of two low, two high and
    // one low.
    RasterizeHist(hist, 5, 0, 1);
    EXPECT_EQ(QuantizeBiLevelHist(hist), (Ints{-2, 2, -1}));
    DerivateHist(hist);
    const ScratchFolder folder;
    SaveHist(hist, folder.Path("hist.txt"));
    EXPECT_EQ(ReadFile(folder.Path("hist.txt")), "0\r\n0\r\n1\r\n0\r\n-1\r\n");
    // The derivative has left a -1 in the profile, and a negative value cannot serve as an index
    // into the frequencies.
    EXPECT_EQ(ErrorOf([&] { HistoFrequencies(hist); }), "Invalid negative histo value !");
    EXPECT_EQ(ErrorOf([] { FindHistMaxValue({}); }), "Invalid histo size");
}

TEST(ProfileTools, MinimumErrorNeedsSpreadOnBothSides) {
    THistoValues histo{};
    histo[41] = 7;
    histo[203] = 930;
    // Each group is a single level with no spread, so no error can be estimated and the middle
    // level 128 is returned.
    EXPECT_EQ(MinimumErrorThreshold(histo), 128);
    histo[38] = histo[45] = 5;
    histo[190] = histo[215] = 400;
    // Every level from 45 to 189 parts the two groups in the same way, and the lowest of them is
    // returned.
    EXPECT_EQ(MinimumErrorThreshold(histo), 45);
}

}  // namespace
}  // namespace quorio
