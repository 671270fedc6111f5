// Working on a profile (image/tone/profiles.h), a projection or a histogram as a plain row of numbers.
//
// The usual chain smooths a profile, cuts it into two levels and reads the lengths of the runs: those are the heights
// of the text lines and of the gaps between them.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/measure/histogram.h"

namespace quorio {

/// Each entry but the first becomes its difference to the one before. Throws `EIntOverflow` when a difference does
/// not fit an `int`, and then leaves the entries before it changed.
void DerivateHist(std::span<int> hist);

/// The truncated mean over `smoothSize / 2` entries to either side, at least one. The first and the last entry, which
/// on a scan are mostly border, take part in no mean. The 64-bit one throws `EIntOverflow`, changing nothing, when the
/// sum of all entries does not fit 64 bits.
void SmoothHist(std::span<int> hist, int smoothSize);
void SmoothHist(std::span<int64_t> hist, int smoothSize);

/// The mean with the weights 1 3 5 7 9 7 5 3 1: truncated, but rounded for a histogram of greys. Throws
/// `EIntOverflow` when a weighted sum does not fit the entry's type (an `int` entry above some 50 million can do it),
/// and then leaves the entries before it smoothed.
void SmoothHistGaussian(std::span<int> hist);
void SmoothHistGaussian(std::span<int64_t> hist);
void SmoothHistoGaussian(THistoValues& histo);

/// An entry above the threshold becomes `hiVal`, any other `loVal`.
void RasterizeHist(std::span<int> hist, int threshold, int loVal, int hiVal);

/// The truncated *mean*, the largest and the smallest entry. They throw `EQuorvaleException` "Invalid histo size" for
/// an empty profile.
int FindHistMedValue(std::span<const int> hist);
int FindHistMaxValue(std::span<const int> hist);
int FindHistMinValue(std::span<const int> hist);

inline constexpr int kPeak = 1;
inline constexpr int kValley = -1;

/// For each entry `kPeak`, `kValley` or 0. With `globalOnly` a peak must reach the mean and a valley not exceed it.
std::vector<int> FindHistPicksAndValley(std::span<const int> hist, bool globalOnly);

/// For each value up to the largest, how many entries have it. Throws as above for an empty profile,
/// "Invalid negative histo value !" for a negative entry, and `EIntOverflow` for an entry of `INT_MAX`.
std::vector<int> HistoFrequencies(std::span<const int> hist);

/// The lengths of the runs of equal entries; negative for a run of zeros.
std::vector<int> QuantizeBiLevelHist(std::span<const int> hist);

/// A text file with one entry on each line. Throws `EOSError` when the file cannot be written.
void SaveHist(std::span<const int> hist, const std::string& fileName);

}  // namespace quorio
