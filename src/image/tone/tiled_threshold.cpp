/*
 * Splits a page by levels that vary from place to place, or evens out its greys before one split.
 * The tiled way measures a level for each widened tile, then blends the four nearest levels at
 * each pixel. The spreading way gives each grey level an error, visits the pixels from the most
 * extreme to the middle greys and gathers the shares in a separate plane. The image itself is
 * rewritten after all measuring or spreading is done, because both read the levels it had before.
 */
#include "image/tone/tiled_threshold.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "base/numbers.h"
#include "base/page_buffers.h"
#include "image/core/bit_plane.h"
#include "image/core/requirements.h"
#include "image/measure/histogram.h"

namespace quorio {
namespace {

/// The tiles along one axis.
class TileAxis {
public:
    /// A place between the centres of two tiles.
    struct Blend {
        int First;
        int Second;
        double Weight;  ///< of the second
    };

    // `FOverlap` is worked out from `FSize`, so `FSize` must stay declared before it. For 100
    // pixels, 3 tiles and 10 percent, the size is 33.33 and the overlap 3.
    TileAxis(int pixels, int tiles, double overlapPercent)
        : FPixels(pixels),
          FTiles(tiles),
          FSize(CheckedRatio(pixels, tiles)),
          FOverlap(Round(FSize * overlapPercent / 100)) {}

    // Both ends are inclusive and cut at the image. In the case of 100 pixels, 3 tiles and an
    // overlap of 3, the middle tile covers 33 to 66 and is widened to 30 to 69.
    int WideStart(int tile) const { return std::max(CheckedSub(Start(tile), FOverlap), 0); }
    int WideEnd(int tile) const { return std::min(CheckedAdd(Start(tile + 1) - 1, FOverlap), FPixels - 1); }

    /// The outer half of the first and of the last tile takes that tile alone.
    Blend BlendAt(int position) const {
        const int margin = Round(FSize / 2);
        if (position < margin || FTiles == 1) return {0, 0, 0};
        if (position >= FPixels - 1 - margin) return {FTiles - 1, FTiles - 1, 0};
        // Counts the whole tiles between the first centre and the position; the cap keeps `first +
        // 1` a real tile. With 100 pixels in 2 tiles, position 60 gives (2.4 - 1) / 2, cut to tile
        // 0. The centres are 24 and 74, so the second tile weighs 36 / 50 = 0.72.
        const int first = std::min(Trunc((position / (FSize / 2) - 1) / 2), FTiles - 2);
        const double distance = Centre(first + 1) - Centre(first);
        // With more tiles than pixels, two neighbouring centres can fall on the same pixel; the
        // first tile then counts alone.
        return {first, first + 1, distance == 0 ? 0 : (position - Centre(first)) / distance};
    }

private:
    // A tile ends one pixel before the rounded start of the next, so tiles of a fractional size
    // leave no gap and share no pixel until they are widened.
    int Start(int tile) const { return Round(tile * FSize); }
    int Centre(int tile) const { return (Start(tile) + Start(tile + 1) - 1) / 2; }

    int FPixels;
    int FTiles;
    double FSize;
    int FOverlap;
};

using LevelErrors = std::array<int, 256>;

/// The rounded mean of `figure(level)` over the pixels of the levels `first` to `last`; 0 when there are none.
template <class Figure>
int MeanOver(const THistoValues& histo, int first, int last, Figure figure) {
    int64_t count = 0;
    int64_t sum = 0;
    for (int level = first; level <= last; ++level) {
        count += histo[level];
        sum += figure(level) * histo[level];
    }
    return count == 0 ? 0 : static_cast<int>(RoundedQuotient(sum, count));
}

/// How far each level falls short of typical ink (above 0) or typical paper (below 0).
LevelErrors ErrorsOf(const TDIB& image, int split, bool useMeanValue, bool correctWithVariance) {
    const THistoValues histo = CalcHisto(image);
    // The figure is the grey itself or its distance from the split, and it serves both the mean
    // and the spread around it.
    const auto figure = [&](int level) { return useMeanValue ? level : std::abs(level - split); };
    const auto spreadOf = [&](int first, int last) {
        const int mean = MeanOver(histo, first, last, figure);
        const auto squaredDeviation = [&](int level) { return (figure(level) - mean) * (figure(level) - mean); };
        return correctWithVariance ? Round(std::sqrt(MeanOver(histo, first, last, squaredDeviation))) : 0;
    };
    const int light = MeanOver(histo, split, 255, figure);
    // At split 128 with mean greys of 20 and 230, `useMeanValue` sets ink at 20 and paper at 230.
    // Without it the mean distances are 108 and 102, which set ink at 108 and paper at 255 - 102 =
    // 153. An empty side has a mean of 0.
    const int ink = MeanOver(histo, 0, split - 1, figure) + spreadOf(0, split - 1);
    const int paper = (useMeanValue ? light : 255 - light) - spreadOf(split, 255);
    // With ink at 20 and paper at 230, level 50 has an error of 30 and level 200 one of -30.
    // Levels beyond typical ink or paper have none.
    LevelErrors errors{};
    for (int level = 0; level < 256; ++level)
        errors[level] = level < split ? std::max(level - ink, 0) : std::min(level - paper, 0);
    return errors;
}

/// Black and white first, the middle greys last; equals row by row.
PageVector<TPoint> ByExtremeness(const TDIB& image) {
    const auto rankAt = [&](int x, int y) { return std::min<int>(image.Row(y)[x], 255 - image.Row(y)[x]); };
    // A counting sort. Ranks run from 0 to 127 and are counted one slot higher, so after the
    // running sum slot r holds the number of pixels of lower rank, which is the first place for
    // rank r, and the last slot holds the total.
    std::array<size_t, 129> next{};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) ++next[rankAt(x, y) + 1];
    }
    std::partial_sum(next.begin(), next.end(), next.begin());
    PageVector<TPoint> pixels(next.back());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) pixels[next[rankAt(x, y)]++] = {x, y};
    }
    return pixels;
}

/// A pixel's error is shared among its neighbours by nearness. One that has had its turn takes no more.
class ErrorSpreader {
public:
    // The reach is cut to the image to bound the work, while the norm is taken from the uncut
    // window. Halving drops the remainder, so windows of 4 and 5 both reach 2 pixels.
    ErrorSpreader(const TDIB& image, int windowW, int windowH)
        : FImage(image),
          FReach{std::clamp(windowW / 2, 0, image.Width()), std::clamp(windowH / 2, 0, image.Height())},
          FNorm(WeightOfWindow(std::max(windowW / 2, 0), std::max(windowH / 2, 0))),
          FDone(image.Width(), image.Height()),
          FCorrections(static_cast<size_t>(image.Width()) * image.Height()) {}

    /// With `faultlessPixelsTakeShares`, a pixel without an error goes on receiving after its turn.
    void Spread(const LevelErrors& errors, bool faultlessPixelsTakeShares) {
        for (const auto [x, y] : ByExtremeness(FImage)) {
            const int error = errors[FImage.Row(y)[x]];
            // Must come before `Share`: the pixel lies in its own window at distance 0, and the
            // mark is what keeps it from being divided by that. It also makes a window of 0 or 1
            // harmless, whose norm is 0.
            if (error != 0 || !faultlessPixelsTakeShares) FDone.Set(x, y);
            if (error != 0) Share(x, y, error);
        }
    }

    int CorrectionAt(int x, int y) const { return Round(FCorrections[IndexOf(x, y)]); }

private:
    static double Distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

    /// The weights of the whole window, also of the part that lies beyond a small image: what falls outside is lost.
    /// Beyond a reach that no page needs the window is cut, so that an absurd size cannot hang the call.
    static double WeightOfWindow(int reachX, int reachY) {
        constexpr int kLongestReach = 4096;
        reachX = std::min(reachX, kLongestReach);
        reachY = std::min(reachY, kLongestReach);
        double weight = 0;
        for (int dy = -reachY; dy <= reachY; ++dy) {
            for (int dx = -reachX; dx <= reachX; ++dx) weight += dx != 0 || dy != 0 ? 1 / Distance(dx, dy) : 0;
        }
        return weight;
    }

    size_t IndexOf(int x, int y) const { return static_cast<size_t>(y) * FImage.Width() + x; }

    // With a reach of 1 the norm is 4 + 4 / 1.414 = 6.83, so an error of 30 gives 4.39 to a side
    // neighbour and 3.11 to a diagonal one. The share of a pixel already marked is dropped, not
    // handed to the others.
    void Share(int x, int y, int error) {
        const TRect window = ClipToImage(FImage, {x - FReach.X, y - FReach.Y, x + FReach.X, y + FReach.Y});
        for (int row = window.Top; row <= window.Bottom; ++row) {
            for (int column = window.Left; column <= window.Right; ++column) {
                if (!FDone.Get(column, row))
                    FCorrections[IndexOf(column, row)] += error / FNorm / Distance(column - x, row - y);
            }
        }
    }

    // Held by reference: the image must outlive the spreader, and its levels must not change
    // before `Spread` has returned.
    const TDIB& FImage;
    TPoint FReach;
    double FNorm;
    BitPlane FDone;
    PageVector<double> FCorrections;
};

}  // namespace

void MultiThreshold(TDIB& image, TThresholdMethod method, int columns, int rows, double overlapPercent, uint8_t minT,
                    uint8_t maxT, BinaryOutput output) {
    if (image.PixelFormat() == pf1bit) return;
    if (columns < 0 || rows < 0) throw ERangeError();
    const TileAxis across(image.Width(), columns, overlapPercent);
    const TileAxis down(image.Height(), rows, overlapPercent);
    MakeGrey(image);

    // All levels are found before a pixel is written, since widened tiles overlap and would
    // otherwise measure bytes that are already split.
    std::vector<std::vector<int>> levels(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const TRect tile{across.WideStart(column), down.WideStart(row), across.WideEnd(column), down.WideEnd(row)};
            levels[row].push_back(CalcAreaThreshold(image, tile, method, minT, maxT));
        }
    }

    std::vector<TileAxis::Blend> blends;
    blends.reserve(image.Width());
    for (int x = 0; x < image.Width(); ++x) blends.push_back(across.BlendAt(x));
    for (int y = 0; y < image.Height(); ++y) {
        const auto [upper, lower, b] = down.BlendAt(y);
        uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            const auto [left, right, a] = blends[x];
            // The four weights add up to 1. Halfway between two tiles of levels 100 and 140, and
            // level with their centres, the result is 120.
            const double level = (1 - a) * (1 - b) * levels[upper][left] + a * (1 - b) * levels[upper][right] +
                                 a * b * levels[lower][right] + (1 - a) * b * levels[lower][left];
            row[x] = output.For(row[x] <= Round(level));
        }
    }
    output.Finish(image);
}

void ThresholdSpreadingError(TDIB& image, uint8_t level, int windowSize, BinaryOutput output) {
    if (image.PixelFormat() == pf1bit) return;
    MakeGrey(image);
    ErrorSpreader spreader(image, windowSize, windowSize);
    spreader.Spread(ErrorsOf(image, level, /*useMeanValue=*/false, /*correctWithVariance=*/false),
                    /*faultlessPixelsTakeShares=*/false);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x)
            image.Row(y)[x] = output.For(image.Row(y)[x] + spreader.CorrectionAt(x, y) <= level);
    }
    output.Finish(image);
}

int64_t SpreadThresholdError(TDIB& image, uint8_t level, int windowW, int windowH, bool useMeanValue,
                             bool correctWithVariance) {
    if (image.PixelFormat() == pf1bit) return 0;
    MakeGrey(image);
    ErrorSpreader spreader(image, windowW, windowH);
    spreader.Spread(ErrorsOf(image, level, useMeanValue, correctWithVariance), /*faultlessPixelsTakeShares=*/true);
    int64_t total = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // Adds the correction as it stands before the clamp: a pixel of 250 with a correction
            // of 10 adds 10 and becomes 255.
            total += spreader.CorrectionAt(x, y);
            image.Row(y)[x] = ClampToByte(image.Row(y)[x] + spreader.CorrectionAt(x, y));
        }
    }
    return total;
}

}  // namespace quorio
