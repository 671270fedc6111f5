/*
 * Judges a page by sorting its filled colour bins by fullness, gathering them into clusters and
 * weighing the clusters' coverage. A page counted here, bins counted by a caller and a histogram
 * of grey levels all pass through the same clustering. Colour is decided first, and only then
 * paper and ink, which needs at least one cluster. `IsSurelyColor` works on a count that is still
 * incomplete, and so must foresee what the clustering could later do with a bin.
 */
#include "image/core/page_type.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "image/core/bin_counter.h"
#include "image/core/palette.h"
#include "image/core/pixel_maps.h"

namespace quorio {
namespace {

constexpr int kBinSide = 16;
constexpr int kBins = kPageTypeBins;
constexpr size_t kMaxBinsGathered = 256;

// Coverages are in thousandths of a percent of the page.
constexpr int kOnePercent = 1000;
constexpr int kMinClusterCoverage = 2;
constexpr int kPaperCoverage = 80 * kOnePercent;
constexpr int kInkCoverage = 120;

/// Squared: ten bins.
constexpr int kInkDistance = 100 * kBinSide * kBinSide;

struct Bin {
    RGBQUAD Color;  ///< its darkest corner
    int64_t Pixels = 0;
};

// The colour stays that of the bin that founded the cluster. Gathered neighbours add coverage but
// do not shift it, so a cluster cannot creep along a gradient.
struct Cluster {
    RGBQUAD Color;
    int Coverage = 0;
};

size_t BinOf(RGBQUAD color) {
    return PageTypeBin(color.Red, color.Green, color.Blue);
}

BinCounter CountColors(const TDIB& page) {
    BinCounter counter(kBins);
    std::vector<RGBQUAD> colors(page.Width());
    for (int y = page.Height() - 1; y >= 0; --y) {
        // Rows of 24 bits are counted straight from their bytes. Other depths are first turned
        // into colours, in a buffer that is reused for each row.
        if (page.PixelFormat() == pf24bit) {
            counter.AddRow<3>(page.Row(y), page.Width(), [](const uint8_t* pixel) { return BinOf(ColorAt(pixel, 0)); });
        } else {
            ReadRowColors(page, y, colors);
            for (const RGBQUAD color : colors) counter.Add(BinOf(color), 1);
        }
    }
    return counter;
}

/// The bins that hold pixels, in the order of their numbers.
std::vector<Bin> FilledBins(const BinCounter& counter) {
    std::vector<Bin> bins;
    for (int i = 0; i < kBins; ++i) {
        // Undoes `PageTypeBin`: bin 0x3A7 becomes red 0x30, green 0xA0 and blue 0x70.
        if (const int64_t pixels = counter.Count(i); pixels > 0)
            bins.push_back({Rgb(i >> 4 & 0xF0, i & 0xF0, i << 4 & 0xF0), pixels});
    }
    return bins;
}

/// The same of pure greys, which fill only the bins of equal parts, sixteen levels to a bin.
std::vector<Bin> FilledBins(std::span<const int64_t, 256> levels) {
    constexpr int kLevelsPerBin = 256 / kBinSide;
    std::vector<Bin> bins;
    for (int first = 0; first < 256; first += kLevelsPerBin) {
        // Levels 32 to 47, for example, are summed into one bin with the colour `Gray(32)`, the
        // same darkest corner that the colour bins use.
        const auto level = levels.subspan(static_cast<size_t>(first), kLevelsPerBin);
        if (const int64_t pixels = std::accumulate(level.begin(), level.end(), int64_t{0}); pixels > 0)
            bins.push_back({Gray(first), pixels});
    }
    return bins;
}

/// The fullest first.
std::vector<Bin> FullestBins(std::vector<Bin> bins) {
    // The order decides which bins found clusters. A stable sort keeps equal counts in the order
    // of their bin numbers, so the result is repeatable.
    std::stable_sort(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) { return a.Pixels > b.Pixels; });
    bins.resize(std::min(bins.size(), kMaxBinsGathered));
    return bins;
}

bool AreNeighbours(RGBQUAD a, RGBQUAD b) {
    // Bin colours are multiples of 16, so this allows one bin of difference in each channel,
    // diagonals included.
    return std::max({std::abs(a.Red - b.Red), std::abs(a.Green - b.Green), std::abs(a.Blue - b.Blue)}) <= kBinSide;
}

std::vector<Cluster> FindClusters(std::vector<Bin> filled, double pixels) {
    std::vector<Cluster> clusters;
    for (const Bin& bin : FullestBins(std::move(filled))) {
        // In thousandths of a percent: 500 pixels of 1,000,000 give 50. An empty page has no bins,
        // so the loop does not divide by its 0 pixels.
        const double share = static_cast<double>(bin.Pixels * 100 * kOnePercent) / pixels;
        // Takes the earliest founded cluster within reach, which is the one with the fuller
        // founding bin, even if a later one is nearer.
        const auto near = std::find_if(clusters.begin(), clusters.end(),
                                       [&](const Cluster& cluster) { return AreNeighbours(cluster.Color, bin.Color); });
        if (near != clusters.end()) {
            // Rounded at each addition, so a bin with a share below a half adds nothing.
            near->Coverage = Round(near->Coverage + share);
        } else if (Round(share) >= kMinClusterCoverage) {
            clusters.push_back({bin.Color, Round(share)});
        } else {
            // The bins come fullest first, so none after this one could found a cluster either.
            // Later bins beside an existing cluster are left out too.
            break;
        }
    }
    return clusters;
}

TPageType TypeWithoutColor(const std::vector<Cluster>& clusters) {
    // The cluster founded by the fullest bin. `clusters` must not be empty.
    const Cluster& paper = clusters.front();
    if (paper.Coverage <= kPaperCoverage) return ptGrayscale;
    const bool hasInk = std::any_of(clusters.begin(), clusters.end(), [&](const Cluster& cluster) {
        return cluster.Coverage > kInkCoverage && SquaredDistance(cluster.Color, paper.Color) > kInkDistance;
    });
    return hasInk ? ptMonochrome : ptEmpty;
}

}  // namespace

TPageType GetPageType(const TDIB& page, double minColorNotGraySaturation, double minColorsCoveragePercent) {
    if (page.PixelFormat() == pf1bit) return ptMonochrome;
    if (IsPaletteGray(page)) return ptGrayscale;
    return GetPageType(CountColors(page), CheckedMul(page.Width(), page.Height()), minColorNotGraySaturation,
                       minColorsCoveragePercent);
}

TPageType GetPageType(const BinCounter& colours, int64_t pixels, double minColorNotGraySaturation,
                      double minColorsCoveragePercent) {
    const std::vector<Cluster> clusters = FindClusters(FilledBins(colours), static_cast<double>(pixels));
    if (clusters.empty()) return ptEmpty;

    int colorCoverage = 0;
    for (const Cluster& cluster : clusters) {
        if (RGBToHSL(cluster.Color).Saturation > minColorNotGraySaturation) colorCoverage += cluster.Coverage;
    }
    // A limit of 0.1 percent is 100 here, so the saturated clusters must reach 101 together.
    if (colorCoverage > RoundSaturated(minColorsCoveragePercent * kOnePercent)) return ptColor;

    return TypeWithoutColor(clusters);
}

bool IsSurelyColor(const BinCounter& colours, int64_t pixels, double minColorNotGraySaturation,
                   double minColorsCoveragePercent) {
    const auto isColor = [&](int red, int green, int blue) {
        // Judges a bin by its darkest corner, as the clusters are judged, so both functions agree
        // on what is a colour.
        return RGBToHSL(Rgb(red * kBinSide, green * kBinSide, blue * kBinSide)).Saturation > minColorNotGraySaturation;
    };
    // More pixels may only add bins above this one, and gather it into a cluster of a neighbour that is fuller, never
    // drop it from the fullest or from the clusters: beyond a share of 1 / (most bins gathered + 1) it stays among
    // them.
    const int leastCoverage = std::max(kMinClusterCoverage, RoundSaturated(minColorsCoveragePercent * kOnePercent) + 1);
    for (int bin = 0; bin < kBins; ++bin) {
        const int64_t count = colours.Count(static_cast<size_t>(bin));
        // A bin with more than 1/257 of all pixels can have at most 255 others as full, so it
        // stays among the 256 gathered. Of 1,000,000 pixels it needs 3,892.
        if (count == 0 || count * static_cast<int64_t>(kMaxBinsGathered + 1) <= pixels) continue;
        if (Round(static_cast<double>(count * 100 * kOnePercent) / static_cast<double>(pixels)) < leastCoverage)
            continue;
        const int red = bin >> 8, green = bin >> 4 & 0xF, blue = bin & 0xF;
        bool surely = true;
        // Tries the bin and its neighbours, up to 27 and fewer at the edges of the colour cube,
        // since any of them might found the cluster that takes it in. The first one without enough
        // saturation ends all three loops.
        for (int r = std::max(red - 1, 0); surely && r <= std::min(red + 1, kBinSide - 1); ++r) {
            for (int g = std::max(green - 1, 0); surely && g <= std::min(green + 1, kBinSide - 1); ++g) {
                for (int b = std::max(blue - 1, 0); surely && b <= std::min(blue + 1, kBinSide - 1); ++b)
                    surely = isColor(r, g, b);
            }
        }
        if (surely) return true;
    }
    return false;
}

TPageType GetGrayPageType(std::span<const int64_t, 256> levels) {
    double pixels = 0;
    for (const int64_t count : levels) pixels += static_cast<double>(count);
    // The total is the sum of the levels. No test for colour is needed, as greys have no
    // saturation.
    const std::vector<Cluster> clusters = FindClusters(FilledBins(levels), pixels);
    return clusters.empty() ? ptEmpty : TypeWithoutColor(clusters);
}

}  // namespace quorio
