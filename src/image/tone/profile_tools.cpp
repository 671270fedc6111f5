/*
 * Reworks and measures plain rows of numbers: smoothing, differences, two-level cuts, simple
 * statistics, and the search for peaks and valleys. Both smoothers take what they need from the
 * row before they first write to it, so that a smoothed entry never feeds into the next mean. The
 * search marks candidates by comparing neighbours, then thins and completes the marks in passes
 * that build on each other.
 */
#include "image/tone/profile_tools.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "base/files.h"

namespace quorio {
namespace {

void RequireEntries(std::span<const int> hist) {
    if (hist.empty()) throw EQuorvaleException("Invalid histo size");
}

template <class Entry>
void SmoothByBox(std::span<Entry> hist, int smoothSize) {
    // A size of 0 or 1 still reaches one entry to each side; 5 reaches two.
    const int64_t reach = std::max(smoothSize, 2) / 2;
    const int64_t size = std::ssize(hist);
    // Element i is the sum of the first i entries, so a window's sum takes one subtraction
    // whatever its width.
    std::vector<int64_t> sumBefore(size + 1);
    for (int64_t i = 0; i < size; ++i) sumBefore[i + 1] = CheckedAdd<int64_t>(sumBefore[i], hist[i]);
    for (int64_t i = 0; i < size; ++i) {
        // The window is cut to the inner entries. With 6 entries and a reach of 1, entry 0 gets
        // the value of entry 1, and entry 5 that of entry 4. With fewer than 3 entries no window
        // is left and the result is 0.
        const int64_t first = std::max<int64_t>(i - reach, 1);
        const int64_t end = std::min(i + reach + 1, size - 1);
        hist[i] = first < end ? Narrow<Entry>(CheckedSub(sumBefore[end], sumBefore[first])) / (end - first) : 0;
    }
}

template <class Entry, class Divide>
void SmoothByTriangle(std::span<Entry> hist, Divide divide) {
    constexpr std::array<Entry, 9> kWeights{1, 3, 5, 7, 9, 7, 5, 3, 1};
    constexpr int64_t kReach = kWeights.size() / 2;
    const std::vector<Entry> source(hist.begin(), hist.end());
    for (int64_t i = 0; i < std::ssize(hist); ++i) {
        Entry sum = 0;
        Entry weights = 0;
        for (int64_t j = std::max<int64_t>(i - kReach, 0); j <= std::min(i + kReach, std::ssize(hist) - 1); ++j) {
            const Entry weight = kWeights[j - i + kReach];
            sum = CheckedAdd(sum, CheckedMul(weight, source[j]));
            // Only weights in use enter the divisor, so the ends are not pulled down: far from
            // them it is 41, at entry 0 of a long profile 9 + 7 + 5 + 3 + 1 = 25.
            weights += weight;
        }
        hist[i] = divide(sum, weights);
    }
}

/// A valley is a peak of the profile turned upside down, so every rule is written for peaks and takes the `sign`.
class ExtremeFinder {
public:
    explicit ExtremeFinder(std::span<const int> hist)
        : FHist(hist), FSize(Narrow<int>(hist.size())), FMarks(hist.size()) {}

    std::vector<int> Find(bool globalOnly) && {
        constexpr int kFewestEntries = 3;
        if (FSize >= kFewestEntries) {
            // Places beyond the ends count as exceeded, so the middle of 5 5 5 is peak and valley
            // at once, and the two cancel to 0.
            for (int i = 0; i < FSize; ++i) FMarks[i] = int{StandsOut(i, kPeak)} - int{StandsOut(i, kValley)};
            if (globalOnly) DropThoseShortOf(FindHistMedValue(FHist));
            DropTwins();
            Alternate();
        }
        return std::move(FMarks);
    }

private:
    // Widened before the sign is applied, as the negative of INT_MIN does not fit an int.
    int64_t Height(int index, int sign) const { return int64_t{sign} * FHist[index]; }

    /// The next neighbours may be as high; those two places away must be lower.
    bool StandsOut(int index, int sign) const {
        const auto exceeds = [&](int other, int by) {
            return other < 0 || other >= FSize || Height(index, sign) - Height(other, sign) >= by;
        };
        return exceeds(index - 1, 0) && exceeds(index + 1, 0) && exceeds(index - 2, 1) && exceeds(index + 2, 1);
    }

    void DropThoseShortOf(int64_t mean) {
        for (int i = 0; i < FSize; ++i) {
            // The sign turns the test round for valleys: with a mean of 5, a valley of 7 gives -7
            // < -5 and goes, while one of 3 stays. Unmarked entries compare 0 with 0.
            if (Height(i, FMarks[i]) < FMarks[i] * mean) FMarks[i] = 0;
        }
    }

    // In 1 4 4 1 both fours stand out. As they are equal, the left one loses its mark and the
    // right one keeps it.
    void DropTwins() {
        for (int i = 0; i + 1 < FSize; ++i) {
            const int sign = FMarks[i];
            if (sign != 0 && FMarks[i + 1] == sign) FMarks[Height(i, sign) > Height(i + 1, sign) ? i + 1 : i] = 0;
        }
    }

    /// Parts each peak from the first one since the last valley.
    void Alternate() {
        // In 9 4 4 4 4 7 both ends are peaks, but the floor is too wide for any 4 to stand out.
        // The first 4 is then the lowest entry in between and is marked as the valley.
        int sign = 0;
        int first = 0;
        int lowest = 0;
        for (int i = 0; i < FSize; ++i) {
            if (FMarks[i] != 0 && FMarks[i] != sign) {
                sign = FMarks[i];
                first = lowest = i;
            } else if (FMarks[i] != 0) {
                Separate(first, lowest, i, sign);
            }
            if (Height(i, sign) < Height(lowest, sign)) lowest = i;
        }
    }

    void Separate(int left, int lowest, int right, int sign) {
        // A dip below both peaks becomes a valley. Without one the two count as a single peak: the
        // lower loses its mark, or the right one if they are equal.
        if (Height(lowest, sign) < std::min(Height(left, sign), Height(right, sign))) {
            FMarks[lowest] = -sign;
        } else {
            FMarks[Height(left, sign) < Height(right, sign) ? left : right] = 0;
        }
    }

    std::span<const int> FHist;
    int FSize;
    std::vector<int> FMarks;
};

}  // namespace

void DerivateHist(std::span<int> hist) {
    // The algorithm keeps each original entry before overwriting it, so working in place is fine:
    // 3 5 4 becomes 3 2 -1.
    std::adjacent_difference(hist.begin(), hist.end(), hist.begin(), CheckedSub<int>);
}

void SmoothHist(std::span<int> hist, int smoothSize) {
    SmoothByBox(hist, smoothSize);
}

void SmoothHist(std::span<int64_t> hist, int smoothSize) {
    SmoothByBox(hist, smoothSize);
}

void SmoothHistGaussian(std::span<int> hist) {
    SmoothByTriangle(hist, std::divides<>());
}

void SmoothHistGaussian(std::span<int64_t> hist) {
    SmoothByTriangle(hist, std::divides<>());
}

void SmoothHistoGaussian(THistoValues& histo) {
    SmoothByTriangle<int64_t>(histo, RoundedQuotient<int64_t>);
}

void RasterizeHist(std::span<int> hist, int threshold, int loVal, int hiVal) {
    for (int& entry : hist) entry = entry > threshold ? hiVal : loVal;
}

int FindHistMedValue(std::span<const int> hist) {
    RequireEntries(hist);
    return static_cast<int>(std::accumulate(hist.begin(), hist.end(), int64_t{0}) / std::ssize(hist));
}

int FindHistMaxValue(std::span<const int> hist) {
    RequireEntries(hist);
    return *std::max_element(hist.begin(), hist.end());
}

int FindHistMinValue(std::span<const int> hist) {
    RequireEntries(hist);
    return *std::min_element(hist.begin(), hist.end());
}

std::vector<int> FindHistPicksAndValley(std::span<const int> hist, bool globalOnly) {
    return ExtremeFinder(hist).Find(globalOnly);
}

std::vector<int> HistoFrequencies(std::span<const int> hist) {
    // The minimum comes first: it refuses an empty profile, and no negative entry may reach the
    // indexing below. The profile 0 2 2 gives 1 0 2.
    if (FindHistMinValue(hist) < 0) throw EQuorvaleException("Invalid negative histo value !");
    std::vector<int> frequencies(CheckedAdd(FindHistMaxValue(hist), 1));
    for (const int entry : hist) ++frequencies[entry];
    return frequencies;
}

std::vector<int> QuantizeBiLevelHist(std::span<const int> hist) {
    std::vector<int> runs;
    for (size_t i = 0; i < hist.size(); ++i) {
        // 1 1 0 0 0 1 gives 2 -3 1. The first entry has none before it and must open a run, or
        // there would be no last run to count in.
        if (i == 0 || hist[i] != hist[i - 1]) runs.push_back(0);
        runs.back() += hist[i] == 0 ? -1 : 1;
    }
    return runs;
}

void SaveHist(std::span<const int> hist, const std::string& fileName) {
    std::string text;
    for (const int entry : hist) text += std::to_string(entry) + "\r\n";
    ReplaceFile(fileName, text);
}

}  // namespace quorio
