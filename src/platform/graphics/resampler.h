// Scales rows of 8-bit samples along both axes, one destination row at a time.
//
// Each destination pixel is the mean of the source within a window. In a reduction the window is the pixel itself, so
// every source pixel counts and thin lines fade instead of breaking up. In an enlargement it is one source pixel wide,
// which is linear interpolation; but never wider than a few destination pixels, so that a chart or a barcode made of
// a handful of pixels keeps its edges.
//
// Mixing rows vectorises and mixing columns does not, so the columns are mixed on whichever side has fewer rows.

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/argb.h"

namespace quorio::platform {

/// The widest transition between two enlarged pixels, in destination pixels.
inline constexpr double kWidestBlur = 4;

/// Where one axis of a source lies on the destination.
struct AxisPlacement {
    double Start = 0;
    double Extent = 1;  ///< above 0
    bool Reversed = false;
    bool Filtered = true;  ///< otherwise the nearest pixel is taken

    bool operator==(const AxisPlacement&) const = default;
};

/// For each destination pixel in a range, a run of `Taps` source pixels and their weights.
struct AxisFilter {
    AxisFilter(int sourceSize, const AxisPlacement& placement, int from, int to);

    int Taps = 1;
    int SourceBegin = 0;  ///< the part of the source that is needed
    int SourceCount = 0;
    std::vector<int> Firsts;        ///< counted from `SourceBegin`
    std::vector<uint16_t> Weights;  ///< those of a run add up to `kWholeShare`
};

class Resampler {
public:
    /// Gives `count` pixels of source row `y` from `firstX` on: in `scratch`, which has room for as many words, or
    /// anywhere else where they stay.
    using RowReader = std::function<const uint8_t*(int y, int firstX, int count, Argb* scratch)>;

    /// A pixel is one byte or four; four-byte pixels are aligned. The resampler keeps `read`, and `Row` passes on what
    /// it throws; what it refers to must outlive the resampler.
    Resampler(RowReader read, int bytesPerPixel, AxisFilter across, AxisFilter down);

    /// The destination row of that index in the range of `down`; valid until the next call.
    const uint8_t* Row(int index);

private:
    struct CachedRow {
        int Index = -1;
        const uint8_t* Samples = nullptr;
        std::vector<Argb> Read;
        std::vector<Argb> Scaled;
    };

    const uint8_t* SourceRow(int index);
    const uint8_t* MixRows(int index);
    const uint8_t* MixColumns(const uint8_t* samples, std::vector<Argb>& result) const;

    RowReader FRead;
    int FBytesPerPixel;
    AxisFilter FAcross;
    AxisFilter FDown;
    bool FColumnsFirst;
    bool FColumnsUnchanged;
    std::array<CachedRow, 2> FCache;
    std::vector<uint16_t> FSums;
    std::vector<Argb> FMixedRows;
    std::vector<Argb> FResult;
};

}  // namespace quorio::platform
