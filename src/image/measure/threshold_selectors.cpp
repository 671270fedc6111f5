/*
 * Derives a threshold from a histogram of 256 levels in several independent ways. Most of the work
 * rests on Population, which gathers count, sum and sum of squares over a range of levels and
 * gives mean and variance from them. Some selectors try the levels one by one and keep the best,
 * others start from a guess and iterate until it settles, and the rest compute the result
 * directly. Nothing is shared between calls, and the histogram is only read.
 */
#include "image/measure/threshold_selectors.h"

#include <algorithm>
#include <bitset>
#include <cmath>

#include "base/numbers.h"

namespace quorio {
namespace {

constexpr int kLevels = 256;
constexpr int kMiddleLevel = 127;

/// The pixels of a range of levels. A double holds the sums of any image exactly.
struct Population {
    double count = 0;
    double sum = 0;
    double sumOfSquares = 0;

    void Add(int level, int64_t pixels) {
        count += static_cast<double>(pixels);
        sum += static_cast<double>(pixels) * level;
        sumOfSquares += static_cast<double>(pixels) * level * level;
    }

    bool Empty() const { return count == 0; }
    double Mean() const { return CheckedRatio(sum, count); }
    double MeanOr(int fallback) const { return Empty() ? fallback : Mean(); }
    // Rounding can push the difference slightly below zero when the levels are nearly equal, and a
    // square root of that would be NaN.
    double Variance() const { return std::max(0.0, sumOfSquares / count - Mean() * Mean()); }
};

// A range that is inverted after clamping gives an empty population. The iterations rely on this:
// a threshold of 255 asks for levels from 256, and FBCThreshold at 0 asks for levels up to -1.
Population PopulationOf(const THistoValues& histo, int firstLevel = 0, int lastLevel = kWhiteLevel) {
    Population population;
    for (int level = std::max(firstLevel, 0); level <= std::min(lastLevel, kWhiteLevel); ++level) {
        population.Add(level, histo[level]);
    }
    return population;
}

/// Starts at the mean and moves to the middle of the class means plus `bias(dark, light)` until that settles.
template <class Bias>
int IterateClassMeans(const THistoValues& histo, int maxChanges, Bias bias) {
    const Population all = PopulationOf(histo);
    if (all.Empty()) return kMiddleLevel;
    int threshold = Round(all.Mean());
    // The limit ends an iteration that swings between values instead of settling. Without bias, 30
    // pixels at level 50 and 10 at 210 start at the mean 90, move to (50 + 210) / 2 = 130 and stay
    // there.
    for (int change = 0; change < maxChanges; ++change) {
        const Population dark = PopulationOf(histo, 0, threshold);
        const Population light = PopulationOf(histo, threshold + 1);
        // An empty class is represented by the threshold itself, so a histogram with the single
        // level 100 stays at 100.
        const int next = Round(bias(dark, light) + (dark.MeanOr(threshold) + light.MeanOr(threshold)) / 2);
        if (next == threshold) break;
        threshold = next;
    }
    return threshold == 0 || threshold == kWhiteLevel ? kMiddleLevel : threshold;
}

double MinimumErrorBias(const Population& dark, const Population& light) {
    // Without pixels on both sides there is neither a ratio to take the logarithm of nor a second
    // mean.
    if (dark.Empty() || light.Empty()) return 0;
    const double variance =
        (dark.count * dark.Variance() + light.count * light.Variance()) / (dark.count + light.count);
    return std::log(light.count / dark.count) * variance / (dark.Mean() + light.Mean());
}

/// Two levels, one on either side of a threshold.
struct LevelPair {
    // The bounds start inverted, so a pair that no level has changed still has the middle 255 / 2
    // = 127.
    int low = kWhiteLevel;
    int high = 0;

    int Middle() const { return (low + high) / 2; }

    void Report(uint8_t* lowLevel, uint8_t* highLevel) const {
        if (lowLevel != nullptr) *lowLevel = static_cast<uint8_t>(low);
        if (highLevel != nullptr) *highLevel = static_cast<uint8_t>(high);
    }
};

LevelPair ExtremeLevels(const THistoValues& histo) {
    LevelPair extremes;
    FindHistoBounds(histo, 0, extremes.low, extremes.high);
    return extremes;
}

}  // namespace

int OtsuThreshold(const THistoValues& histo, double margin) {
    constexpr int kEmptyResult = 128;
    const Population all = PopulationOf(histo);
    if (all.Empty()) return kEmptyResult;
    // A margin of 0.25 skips 64 levels at either end and leaves 64 to 191. From 0.5 on no level is
    // left, and the result is 127.
    const int skipped = Round(kWhiteLevel * std::clamp(margin, 0.0, 1.0));
    const double mean = all.Mean();

    int threshold = kMiddleLevel;
    double best = 0;
    Population dark;
    for (int level = 0; level <= kWhiteLevel - skipped; ++level) {
        // Levels inside the lower margin are added before they are skipped, because they still
        // belong to the dark class of later candidates.
        dark.Add(level, histo[level]);
        if (level < skipped || dark.Empty() || dark.count == all.count) continue;
        const double deviation = dark.count * mean - dark.sum;
        // This equals the variance between the classes. For 30 pixels at 50 and 10 at 210 the mean
        // is 90 and the deviation 1200, which gives 1200 / 300 * 1200 = 4800 for each level from
        // 50 to 209; the strict comparison keeps 50.
        const double separation = deviation / (dark.count * (all.count - dark.count)) * deviation;
        if (separation > best) {
            best = separation;
            threshold = level;
        }
    }
    return threshold;
}

int LloydThreshold(const THistoValues& histo) {
    return IterateClassMeans(histo, kLevels + 1, MinimumErrorBias);
}

int RidlerCalvardThreshold(const THistoValues& histo) {
    return IterateClassMeans(histo, kLevels, [](const Population&, const Population&) { return 0.0; });
}

int SigmaThreshold(const THistoValues& histo, double deviations) {
    const Population all = PopulationOf(histo);
    return Trunc(all.Mean() + deviations * std::sqrt(all.Variance()));
}

int FBCThreshold(const THistoValues& histo, uint8_t* lowMean, uint8_t* highMean) {
    LevelPair means = ExtremeLevels(histo);
    int threshold = means.Middle();
    std::bitset<kLevels> visited;
    for (bool settled = false; !settled;) {
        // Here the threshold level itself counts to the upper class. A class without pixels keeps
        // its previous mean.
        means.low = Round(PopulationOf(histo, 0, threshold - 1).MeanOr(means.low));
        means.high = Round(PopulationOf(histo, threshold).MeanOr(means.high));
        // Must be decided before the threshold is overwritten. A middle that was visited before
        // means the iteration is in a cycle, so it stops there.
        settled = means.Middle() == threshold || visited[means.Middle()];
        threshold = means.Middle();
        visited.set(threshold);
    }
    means.Report(lowMean, highMean);
    return threshold;
}

int MinMaxThreshold(const THistoValues& histo, uint8_t* minLevel, uint8_t* maxLevel) {
    const LevelPair extremes = ExtremeLevels(histo);
    extremes.Report(minLevel, maxLevel);
    return extremes.Middle();
}

int KneeThreshold(const THistoValues& histo) {
    constexpr int kToleratedRise = 3;
    const double scale = CheckedRatio(kLevels, static_cast<double>(*std::max_element(histo.begin(), histo.end())));
    const auto squaredDistance = [&](int level) {
        const int height = Round(static_cast<double>(histo[level]) * scale);
        return height * height + level * level;
    };

    // Holds for each level the highest bin strictly above it, filled from the top down.
    THistoValues laterPeak{};
    for (int level = kWhiteLevel; level > 0; --level) laterPeak[level - 1] = std::max(laterPeak[level], histo[level]);

    int knee = 0;
    int best = squaredDistance(0);
    for (int level = 1; level < kLevels; ++level) {
        const int distance = squaredDistance(level);
        // An empty or tiny bin at level 0 has distance 0, which nothing could beat, so the first
        // level that passes the other test replaces it. A bin of 100 passes if no later bin
        // exceeds 300.
        if ((distance < best || best == 0) && laterPeak[level] <= kToleratedRise * histo[level]) {
            best = distance;
            knee = level;
        }
    }
    return knee;
}

int MinimumErrorThreshold(const THistoValues& histo) {
    const double pixels = PopulationOf(histo).count;
    const auto errorOf = [pixels](const Population& population) {
        const double share = population.count / pixels;
        // The logarithm needs a class with pixels and a variance above zero, which isSpread
        // ensures. A class of one level would otherwise give minus infinity and win at once.
        return share * std::log(std::sqrt(population.Variance()) / share);
    };
    const auto isSpread = [](const Population& population) { return !population.Empty() && population.Variance() > 0; };

    int threshold = kMiddleLevel + 1;
    double leastError = std::numeric_limits<double>::max();
    for (int level = 0; level < kWhiteLevel; ++level) {
        const Population dark = PopulationOf(histo, 0, level);
        const Population light = PopulationOf(histo, level + 1);
        if (!isSpread(dark) || !isSpread(light)) continue;
        const double error = errorOf(dark) + errorOf(light);
        if (error >= leastError) continue;
        leastError = error;
        threshold = level;
    }
    return threshold;
}

}  // namespace quorio
