/*
 * Works out, for each destination pixel, which source pixels it draws on and with what weights,
 * then applies this to rows on request. `AxisFilter` settles the runs and weights of one axis
 * beforehand, and `Resampler` holds one for each axis. `Row` goes through `MixRows`, or straight
 * to `SourceRow` when a single tap is enough; `SourceRow` calls the reader for rows that its small
 * cache lacks. `MixColumns` runs either there, before rows are mixed, or last, on the mixed row.
 * The integer sums fit because the weights of a run add up to exactly `kWholeShare`.
 */
#include "platform/graphics/resampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numbers.h"

namespace quorio::platform {
namespace {

constexpr uint16_t kHalfShare = kWholeShare / 2;

/// `scale` is source pixels for each destination pixel.
int CountTaps(const AxisPlacement& placement, double scale) {
    if (!placement.Filtered) return 1;
    const bool isAligned = scale == std::floor(scale) && placement.Start == std::floor(placement.Start);
    // An unaligned window can touch one pixel more than its rounded-up width: 2.5 pixels from 0.8
    // on end at 3.3 and touch four.
    return TruncSaturated(std::ceil(scale) + (isAligned ? 0 : 1));
}

uint8_t WeightedMean(const uint8_t* run, const uint16_t* weights, int taps) {
    uint32_t sum = kHalfShare;
    for (int i = 0; i < taps; ++i) sum += run[i] * weights[i];
    return static_cast<uint8_t>(sum / kWholeShare);
}

// Blue and red stay in the low half of the word, green and alpha move to the high half, and the
// last shift brings them back. A channel reaches at most 128 + 255 * 256 = 65408, so none carries
// into the next.
Argb WeightedMean(const Argb* run, const uint16_t* weights, int taps) {
    // Each channel gets 16 bits of a 64-bit word.
    constexpr uint64_t kChannels = 0x00FF00FF00FF00FF;
    uint64_t sum = 0x0080008000800080;
    for (int i = 0; i < taps; ++i) sum += ((run[i] | uint64_t{run[i]} << 24) & kChannels) * weights[i];
    sum = sum >> 8 & kChannels;
    return static_cast<Argb>(sum | sum >> 24);
}

template <class Pixel>
void ApplyFilter(const AxisFilter& filter, const Pixel* source, Pixel* result) {
    const size_t count = filter.Firsts.size();
    const int* firsts = filter.Firsts.data();
    const uint16_t* weights = filter.Weights.data();
    const auto apply = [=](auto taps) {
        for (size_t x = 0; x < count; ++x) result[x] = WeightedMean(source + firsts[x], weights + x * taps, taps);
    };
    // The usual runs are short, and much faster unrolled.
    switch (filter.Taps) {
        case 1: std::transform(firsts, firsts + count, result, [=](int first) { return source[first]; }); break;
        case 2: apply(std::integral_constant<int, 2>()); break;
        case 3: apply(std::integral_constant<int, 3>()); break;
        default: apply(filter.Taps);
    }
}

// Firsts count from `SourceBegin`, so an unscaled cut-out passes too, wherever it begins.
bool IsIdentity(const AxisFilter& filter) {
    int expected = 0;
    return filter.Taps == 1 &&
           std::all_of(filter.Firsts.begin(), filter.Firsts.end(), [&](int first) { return first == expected++; });
}

}  // namespace

AxisFilter::AxisFilter(int sourceSize, const AxisPlacement& placement, int from, int to) {
    const double scale = sourceSize / placement.Extent;
    const double window = std::max(scale, std::min(1.0, kWidestBlur * scale));
    // A run is never longer than the source, which keeps the upper bound for `first` at 0 or more.
    Taps = std::clamp(CountTaps(placement, scale), 1, sourceSize);
    Firsts.reserve(to - from);
    Weights.reserve(static_cast<size_t>(to - from) * Taps);
    for (int pixel = from; pixel < to; ++pixel) {
        const double along = (pixel + 0.5 - placement.Start) * scale;
        const double centre = placement.Reversed ? sourceSize - along : along;
        const double start = Taps == 1 ? centre : centre - window / 2;
        const int first = std::clamp(TruncSaturated(start), 0, sourceSize - Taps);
        Firsts.push_back(first);

        // Rounding the running total rather than each weight makes them add up exactly.
        int given = 0;
        for (int tap = 1; tap <= Taps; ++tap) {
            // The part of a window beyond the source falls to the edge pixel. When two pixels
            // become four, the first window starts at -0.25 and gives 256 and 0; the second starts
            // at 0.25 and gives 192 and 64.
            const double covered = tap == Taps ? 1 : std::clamp((first + tap - start) / window, 0.0, 1.0);
            // Three equal taps have totals of 85, 171 and 256, hence weights of 85, 86 and 85.
            const int total = TruncSaturated(covered * kWholeShare + 0.5);
            Weights.push_back(static_cast<uint16_t>(total - std::exchange(given, total)));
        }
    }
    // Firsts run in one direction, falling when reversed, so the extremes are at the ends. The
    // range must not be empty.
    SourceBegin = std::min(Firsts.front(), Firsts.back());
    SourceCount = std::max(Firsts.front(), Firsts.back()) + Taps - SourceBegin;
    for (int& first : Firsts) first -= SourceBegin;
}

// Both flags read the members, as the parameters have been moved from by then; the filters must
// stay declared before the flags.
Resampler::Resampler(RowReader read, int bytesPerPixel, AxisFilter across, AxisFilter down)
    : FRead(std::move(read)),
      FBytesPerPixel(bytesPerPixel),
      FAcross(std::move(across)),
      FDown(std::move(down)),
      FColumnsFirst(std::cmp_less(FDown.SourceCount, FDown.Firsts.size())),
      FColumnsUnchanged(IsIdentity(FAcross)) {}

const uint8_t* Resampler::Row(int index) {
    const uint8_t* samples = FDown.Taps == 1 ? SourceRow(FDown.Firsts[index]) : MixRows(index);
    return FColumnsFirst ? samples : MixColumns(samples, FResult);
}

const uint8_t* Resampler::SourceRow(int index) {
    // Neighbouring rows fall into different slots, so an enlargement that mixes two rows finds
    // them again for the next destination row.
    CachedRow& row = FCache[index % FCache.size()];
    if (std::exchange(row.Index, index) != index) {
        row.Read.resize(FAcross.SourceCount);
        row.Samples = FRead(FDown.SourceBegin + index, FAcross.SourceBegin, FAcross.SourceCount, row.Read.data());
        if (FColumnsFirst) row.Samples = MixColumns(row.Samples, row.Scaled);
    }
    return row.Samples;
}

const uint8_t* Resampler::MixRows(int index) {
    const size_t pixels = FColumnsFirst ? FAcross.Firsts.size() : FAcross.SourceCount;
    const size_t count = pixels * FBytesPerPixel;
    FSums.assign(count, kHalfShare);
    uint16_t* const sums = FSums.data();
    for (int tap = 0; tap < FDown.Taps; ++tap) {
        const uint16_t weight = FDown.Weights[static_cast<size_t>(index) * FDown.Taps + tap];
        if (weight == 0) continue;
        const uint8_t* samples = SourceRow(FDown.Firsts[index] + tap);
        // The other weights of the run are then zero, so nothing has been summed and the row is
        // passed on without a copy.
        if (weight == kWholeShare) return samples;
        for (size_t i = 0; i < count; ++i) sums[i] = static_cast<uint16_t>(sums[i] + samples[i] * weight);
    }
    FMixedRows.resize(pixels);
    auto* const mixed = reinterpret_cast<uint8_t*>(FMixedRows.data());
    for (size_t i = 0; i < count; ++i) mixed[i] = static_cast<uint8_t>(sums[i] / kWholeShare);
    return mixed;
}

const uint8_t* Resampler::MixColumns(const uint8_t* samples, std::vector<Argb>& result) const {
    // `result` stays unfilled here, so callers must go on with the returned pointer.
    if (FColumnsUnchanged) return samples;
    result.resize(FAcross.Firsts.size());
    auto* const bytes = reinterpret_cast<uint8_t*>(result.data());
    if (FBytesPerPixel == 1) {
        ApplyFilter(FAcross, samples, bytes);
    } else {
        ApplyFilter(FAcross, reinterpret_cast<const Argb*>(samples), result.data());
    }
    return bytes;
}

}  // namespace quorio::platform
