/*
 * Compares tiled thresholding, error spreading and Bayer dithering with slow, direct versions of
 * the same rules. The plain functions take a constant image and return a table of values, while
 * the functions under test change their image in place, so a reference is worked out from the
 * untouched image or the test runs on a duplicate. PlainSpreading holds the corrections that both
 * error spreading references share: each supplies its own error rule, runs the spreading once and
 * then reads the rounded sums. Results have to match exactly, which makes rounding and the order
 * of the passes part of what is tested.
 */
#include "image/tone/tiled_threshold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/errors.h"
#include "image/core/whole_image.h"
#include "image/tone/dither.h"
#include "support/images.h"

namespace quorio {
namespace {

using testing::RandomImage;
using testing::ValuesOf;
using Values = std::vector<std::vector<int>>;

// The output stays one byte per pixel, and 10 and 250 can be told apart from the 0 and 255 of a
// plain black and white result.
constexpr BinaryOutput kAsBytes{.Convert1Bit = false, .LoVal = 10, .HiVal = 250};

int Rounded(double value) {
    return static_cast<int>(std::nearbyint(value));  // ties to even
}

/// The level of each tile and the places of their centres, and then each pixel's level from the band it lies in.
Values PlainMultiThreshold(const TDIB& image, int columns, int rows, double overlap) {
    const int width = image.Width();
    const int height = image.Height();
    const double cw = 1.0 * width / columns;
    const double ch = 1.0 * height / rows;
    // The overlap is a percentage of the tile's size, added on each side: 25 percent of a tile 61
    // / 5 = 12.2 wide is 3.05, so 3 pixels.
    const int ox = Rounded(cw * overlap / 100);
    const int oy = Rounded(overlap * ch / 100);
    std::vector<int> centreX(columns), centreY(rows);
    std::vector<std::vector<int>> t(columns, std::vector<int>(rows));
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // Each tile ends one pixel before the rounded start of the next, so tiles neither
            // overlap nor leave gaps. With 41 rows in 4 tiles the borders 10.25, 20.5 and 30.75
            // round to 10, 20 and 31, giving rows 0-9, 10-19, 20-30 and 31-40.
            const int left = Rounded(i * cw), top = Rounded(j * ch);
            const int right = Rounded((i + 1) * cw) - 1, bottom = Rounded((j + 1) * ch) - 1;
            // The centre is that of the bare tile. The overlap widens only the area whose pixels
            // choose the level, and does not move the point at which that level holds.
            centreX[i] = (left + right) / 2;
            centreY[j] = (top + bottom) / 2;
            const TRect wide{std::max(left - ox, 0), std::max(top - oy, 0), std::min(right + ox, width - 1),
                             std::min(bottom + oy, height - 1)};
            t[i][j] = CalcAreaThreshold(image, wide, tmOtsu, 0, 255);
        }
    }
    enum Band { First, Middle, Last };
    const auto bandOf = [](int position, int size, int reach) {
        // Within half a tile of an edge there is no second centre to interpolate with, so the
        // level of the outer tile holds. With 37 columns in 3 tiles the reach is 6: 0-5 is First,
        // 6-29 Middle and 30-36 Last. A single tile has no Middle, which keeps the reads at cx + 1
        // and cy + 1 inside the arrays.
        return position < reach ? First : position >= std::max(reach, size - 1 - reach) ? Last : Middle;
    };
    const double hw = cw / 2, hh = ch / 2;
    Values result(height, std::vector<int>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Band across = bandOf(x, width, Rounded(hw));
            const Band down = bandOf(y, height, Rounded(hh));
            // The cast cuts towards zero, which matters at the start of the band: for x = 6 and hw
            // = 6.17 the quotient is about -0.01 and must give tile 0. With centres at 5, 18 and
            // 30, x = 6 then weighs the second tile by 1 / 13.
            const int cx = across == Middle ? static_cast<int>((x / hw - 1) / 2) : across == First ? 0 : columns - 1;
            const int cy = down == Middle ? static_cast<int>((y / hh - 1) / 2) : down == First ? 0 : rows - 1;
            const double a = across == Middle ? 1.0 * (x - centreX[cx]) / (centreX[cx + 1] - centreX[cx]) : 0;
            const double b = down == Middle ? 1.0 * (y - centreY[cy]) / (centreY[cy + 1] - centreY[cy]) : 0;
            double level = t[cx][cy];
            if (across == Middle && down == Middle) {
                level = (1 - a) * (1 - b) * t[cx][cy] + a * (1 - b) * t[cx + 1][cy] + a * b * t[cx + 1][cy + 1] +
                        (1 - a) * b * t[cx][cy + 1];
            } else if (across == Middle) {
                level = (1 - a) * t[cx][cy] + a * t[cx + 1][cy];
            } else if (down == Middle) {
                level = (1 - b) * t[cx][cy] + b * t[cx][cy + 1];
            }
            result[y][x] = image.GetPixelValue(x, y) > Rounded(level) ? kAsBytes.HiVal : kAsBytes.LoVal;
        }
    }
    return result;
}

/// The error spreading as it is told: a pass over the rows for each pair of levels, from the outside in.
struct PlainSpreading {
    const TDIB& Image;
    int ReachX;
    int ReachY;
    // These sizes read Image, so Image has to stay declared before the two vectors.
    std::vector<double> Corrections = std::vector<double>(Image.Width() * Image.Height());
    std::vector<bool> Done = std::vector<bool>(Image.Width() * Image.Height());

    /// `errorOf(level)`; 0 leaves the pixel open for later shares when `zeroStaysOpen`.
    template <class Error>
    void Spread(Error errorOf, bool zeroStaysOpen) {
        // The weights are summed over the full window, even where it reaches past the image, so
        // near an edge part of the error is lost and not shared among fewer pixels. A reach of 1
        // each way gives 4 + 4 / 1.414 = 6.83, and an error of 10 then gives 1.46 to a direct
        // neighbour and 1.04 to a diagonal one.
        double norm = 0;
        for (int dy = -ReachY; dy <= ReachY; ++dy) {
            for (int dx = -ReachX; dx <= ReachX; ++dx) norm += dx != 0 || dy != 0 ? 1 / std::hypot(dx, dy) : 0;
        }
        // Pass 0 takes levels 0 and 255, and pass 127 takes 127 and 128. The order and the errors
        // depend on the original values, never on corrections received so far.
        for (int l = 0; l < 128; ++l) {
            for (int y = 0; y < Image.Height(); ++y) {
                for (int x = 0; x < Image.Width(); ++x) {
                    const int v = Image.GetPixelValue(x, y);
                    if (v != l && v != 255 - l) continue;
                    const int e = errorOf(v);
                    if (e == 0 && zeroStaysOpen) continue;
                    // The pixel is closed before it shares, so it never gives to itself. That also
                    // keeps the zero distance, and the zero norm of a window without reach, out of
                    // the divisions below.
                    Done[y * Image.Width() + x] = true;
                    for (int row = std::max(y - ReachY, 0); row <= std::min(y + ReachY, Image.Height() - 1); ++row) {
                        for (int col = std::max(x - ReachX, 0); col <= std::min(x + ReachX, Image.Width() - 1); ++col) {
                            if (!Done[row * Image.Width() + col] && e != 0)
                                Corrections[row * Image.Width() + col] += e / norm / std::hypot(col - x, row - y);
                        }
                    }
                }
            }
        }
    }

    int At(int x, int y) const { return Rounded(Corrections[y * Image.Width() + x]); }
};

/// The rounded mean of `figure(i)` over the levels of one side; 0 for a side without pixels.
template <class Figure>
int ClassMean(const TDIB& image, int first, int last, Figure figure) {
    double sum = 0, count = 0;
    for (const auto& row : ValuesOf(image)) {
        for (const int v : row) {
            if (v < first || v > last) continue;
            sum += figure(v);
            ++count;
        }
    }
    return count == 0 ? 0 : Rounded(sum / count);
}

Values PlainThresholdSpreadingError(const TDIB& image, int value, int window) {
    // A value of 0 makes the range 0 to -1, which holds no pixel, so the mean is 0.
    const int d0 = ClassMean(image, 0, value - 1, [&](int i) { return value - i; });
    const int d1 = ClassMean(image, value, 255, [&](int i) { return i - value; });
    PlainSpreading spreading{image, std::max(window / 2, 0), std::max(window / 2, 0)};
    // With a value of 100 and d0 = 40, a dark 70 has an error of 30 and a dark 30 has none. With
    // d1 = 60, a light 180 has 180 - 255 + 60 = -15, while 200 is cut off at 0. Pixels without an
    // error are closed too and take no later share.
    spreading.Spread([&](int v) { return v >= value ? std::min(v - 255 + d1, 0) : std::max(v - d0, 0); }, false);
    Values result = ValuesOf(image);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x)
            result[y][x] = result[y][x] + spreading.At(x, y) > value ? kAsBytes.HiVal : kAsBytes.LoVal;
    }
    return result;
}

Values PlainSpreadThresholdError(const TDIB& image, int t, int windowW, int windowH, bool useMean, int64_t& total) {
    const auto figure = [&](int i) { return useMean ? i : std::abs(i - t); };
    const int m0 = ClassMean(image, 0, t - 1, figure);
    const int m1 = ClassMean(image, t, 255, figure);
    // Halving gives the reach to each side, so sizes 0 and 1 reach nothing, and the -4 of the
    // tests is raised from -2 to 0.
    PlainSpreading spreading{image, std::max(windowW / 2, 0), std::max(windowH / 2, 0)};
    spreading.Spread(
        [&](int i) {
            if (i < t) return std::max(i - m0, 0);
            return std::min(useMean ? i - m1 : i - 255 + m1, 0);
        },
        true);
    Values result = ValuesOf(image);
    total = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // The total adds the rounded corrections before the clamp below, so it also counts
            // what a pixel at 0 or 255 cannot take.
            total += spreading.At(x, y);
            result[y][x] = std::clamp(result[y][x] + spreading.At(x, y), 0, 255);
        }
    }
    return result;
}

TEST(TiledThreshold, InterpolatesBetweenTheCentresOfTheTiles) {
    struct Case {
        int Width, Height, Columns, Rows;
        double Overlap;
    };
    for (const auto& [width, height, columns, rows, overlap] :
         {Case{37, 23, 3, 2, 0}, {61, 29, 5, 3, 25}, {13, 41, 1, 4, 10}, {400, 40, 4, 1, 0}}) {
        TDIB image = RandomImage(width, height, pf8bit, width);
        const Values expected = PlainMultiThreshold(image, columns, rows, overlap);
        MultiThreshold(image, tmOtsu, columns, rows, overlap, 0, 255, kAsBytes);
        EXPECT_EQ(ValuesOf(image), expected) << width << " x " << height;
    }

    // One tile without overlap has to give what the threshold of the whole image gives.
    TDIB tiled = RandomImage(45, 17, pf8bit, 7);
    TDIB whole = Duplicate(tiled);
    MultiThreshold(tiled, tmOtsu, 1, 1, 0);
    AutoThreshold(whole, tmOtsu);
    EXPECT_EQ(ValuesOf(tiled), ValuesOf(whole));
}

TEST(TiledThreshold, SpreadsTheErrorsOfTheExtremePixelsFirst) {
    // Windows of nothing, of the usual sizes, and larger than the image, whose far part still counts in the weights.
    for (const auto& [windowW, windowH] : {std::pair{0, 0}, {1, 1}, {3, 3}, {5, 3}, {1, 7}, {-4, 3}, {41, 41}}) {
        SCOPED_TRACE(::testing::Message() << windowW << " x " << windowH);
        const TDIB original = RandomImage(19, 11, pf8bit, 3);
        if (windowW == windowH) {
            TDIB image = Duplicate(original);
            ThresholdSpreadingError(image, 100, windowW, kAsBytes);
            EXPECT_EQ(ValuesOf(image), PlainThresholdSpreadingError(original, 100, windowW));
        }
        for (const bool useMean : {false, true}) {
            TDIB image = Duplicate(original);
            int64_t total = 0;
            const Values expected = PlainSpreadThresholdError(original, 140, windowW, windowH, useMean, total);
            EXPECT_EQ(SpreadThresholdError(image, 140, windowW, windowH, useMean, false), total);
            EXPECT_EQ(ValuesOf(image), expected);
        }
    }
}

TEST(TiledThreshold, ABlankPageHasNothingToSpread) {
    // At level 128 the light class lies 72 above it on average, and 200 - 255 + 72 = 17 is cut off
    // at 0, so no error arises. At level 0 the dark class is empty as well.
    for (const int level : {0, 128}) {
        TDIB page = testing::ImageOf(9, 5, pf8bit, [](int, int) { return 200; });
        EXPECT_EQ(SpreadThresholdError(page, static_cast<uint8_t>(level), 3, 3, false, true), 0);
        EXPECT_EQ(ValuesOf(page)[2][4], 200);
        ThresholdSpreadingError(page, static_cast<uint8_t>(level), 3, kAsBytes);
        EXPECT_EQ(ValuesOf(page)[2][4], kAsBytes.HiVal);
    }
}

TEST(TiledThreshold, RefusesBeforeItChangesAnything) {
    TDIB colour = RandomImage(9, 5, pf24bit);
    const Values before = ValuesOf(colour);
    EXPECT_THROW(MultiThreshold(colour, tmOtsu, 0, 2, 0), EMathError);
    EXPECT_THROW(MultiThreshold(colour, tmOtsu, 2, -1, 0), Exception);
    EXPECT_THROW(DitherBayer(colour), EQuorvaleException);
    // Both functions must check their arguments before any conversion, so a refused call leaves
    // the format and the pixels as they were.
    EXPECT_EQ(colour.PixelFormat(), pf24bit);
    EXPECT_EQ(ValuesOf(colour), before);
}

TEST(Dither, BayersPatternRunsDownTheColumns) {
    // Entry (x, y) of the pattern is read back as the number of levels of four that leave pixel (x, y) dark, less one.
    std::vector<std::vector<int>> entries(8, std::vector<int>(16, -1));
    for (int level = 0; level < 256; level += 4) {
        TDIB image = testing::ImageOf(16, 8, pf8bit, [=](int, int) { return level; });
        DitherBayer(image, kAsBytes);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Levels rise, so the last write is the highest level that leaves the pixel dark.
                // An entry of 48 is dark up to level 192 and light from 196 on; -1 would remain
                // where a pixel is never dark.
                if (image.GetPixelValue(x, y) == kAsBytes.LoVal) entries[y][x] = level / 4;
            }
        }
    }
    EXPECT_EQ(entries[0], (std::vector<int>{0, 48, 12, 60, 3, 51, 15, 63, 0, 48, 12, 60, 3, 51, 15, 63}));
    std::vector<int> firstColumn;
    for (int y = 0; y < 8; ++y) firstColumn.push_back(entries[y][0]);
    EXPECT_EQ(firstColumn, (std::vector<int>{0, 32, 8, 40, 2, 34, 10, 42}));
    std::vector<int> all;
    for (int y = 0; y < 8; ++y) all.insert(all.end(), entries[y].begin(), entries[y].begin() + 8);
    std::sort(all.begin(), all.end());
    // The first eight columns have to hold each number from 0 to 63 exactly once, which a wrong or
    // repeated entry would break.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(all[i], i);
}

}  // namespace
}  // namespace quorio
