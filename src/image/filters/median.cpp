#include "image/filters/median.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "image/core/bit_plane.h"
#include "image/core/conversion.h"
#include "image/core/drawing.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/filters/arithmetic.h"
#include "image/measure/edge_window.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

constexpr double kLeastShareOfOwnClass = 0.85;

int OddSize(int size) {
    return std::max(size, 1) | 1;
}

struct Window {
    int Width;
    int Height;

    int Count() const { return CheckedMul(Width, Height); }
    int Rank(int bias) const { return Count() / 2 + std::clamp(bias, -(Width / 2), Width / 2); }

    /// Column by column, each place's row of bytes for the windows of row y.
    template <class Visitor>
    void ForEachPlace(const EdgeRepeatingCopy& source, int y, Visitor visit) const {
        for (int column = 0; column < Width; ++column) {
            for (int row = 0; row < Height; ++row) visit(source.At(column - Width / 2, int64_t{y} + row - Height / 2));
        }
    }
};

template <class Count>
QUORIO_FAST_LOOP void AddIfBelow(std::span<Count> counts, const uint8_t* __restrict values,
                                 const uint8_t* __restrict limits) {
    for (size_t x = 0; x < counts.size(); ++x) counts[x] += values[x] < limits[x];
}

/// For each window of row y, how many of its values lie below that pixel's limit.
template <class Count>
void CountBelow(const EdgeRepeatingCopy& source, Window window, int y, const uint8_t* limits, std::span<Count> counts) {
    std::fill(counts.begin(), counts.end(), 0);
    window.ForEachPlace(source, y, [&](const uint8_t* values) { AddIfBelow(counts, values, limits); });
}

/// The value of rank k is the highest level with at most k values below it. It is found a bit at a time, by counting
/// alone, and so for a whole row of windows at once.
template <class Count>
void SelectRanks(const EdgeRepeatingCopy& source, Window window, int y, const std::vector<Count>& ranks,
                 uint8_t* __restrict levels) {
    const size_t width = ranks.size();
    std::vector<Count> counts(width);
    std::fill_n(levels, width, 0);
    for (uint8_t bit = 0x80; bit != 0; bit >>= 1) {
        for (size_t x = 0; x < width; ++x) levels[x] |= bit;
        CountBelow<Count>(source, window, y, levels, counts);
        for (size_t x = 0; x < width; ++x) levels[x] ^= counts[x] > ranks[x] ? bit : 0;
    }
}

/// `SelectRanks` for windows of at most 255 pixels. All bits of a block of windows are found before the next block,
/// with the block's counts held in a register while every place of the window is added to them.
QUORIO_FAST_LOOP void SelectSmallRanks(std::span<const uint8_t* const> places, uint8_t rank, size_t width,
                                       uint8_t* __restrict levels) {
    using Bytes = uint8_t __attribute__((vector_size(32)));
    constexpr size_t kBlock = sizeof(Bytes);
    const auto selectBlock = [&](size_t start) {
        Bytes level{};
        for (uint8_t bit = 0x80; bit != 0; bit >>= 1) {
            level |= bit;
            Bytes counts{};
            for (const uint8_t* place : places) {
                Bytes values;
                std::memcpy(&values, place + start, kBlock);
                counts -= reinterpret_cast<Bytes>(values < level);  // a true comparison gives all bits set
            }
            level ^= reinterpret_cast<Bytes>(counts > rank) & bit;
        }
        std::memcpy(levels + start, &level, kBlock);
    };
    if (width >= kBlock) {
        // The last block ends with the row, and so finds some windows a second time.
        for (size_t start = 0; start < width; start += kBlock) selectBlock(std::min(start, width - kBlock));
        return;
    }
    for (size_t x = 0; x < width; ++x) {
        uint8_t level = 0;
        for (uint8_t bit = 0x80; bit != 0; bit >>= 1) {
            level |= bit;
            int count = 0;
            for (const uint8_t* place : places) count += place[x] < level;
            if (count > rank) level ^= bit;
        }
        levels[x] = level;
    }
}

template <class Count>
void RankFilter(TDIB& image, Window window, int rank) {
    const EdgeRepeatingCopy source(image, window.Width / 2);
    if constexpr (std::is_same_v<Count, uint8_t>) {
        std::vector<const uint8_t*> places;
        for (int y = 0; y < image.Height(); ++y) {
            places.clear();
            window.ForEachPlace(source, y, [&](const uint8_t* place) { places.push_back(place); });
            SelectSmallRanks(places, static_cast<uint8_t>(rank), image.Width(), image.Row(y));
        }
    } else {
        const std::vector<Count> ranks(image.Width(), static_cast<Count>(rank));
        for (int y = 0; y < image.Height(); ++y) SelectRanks(source, window, y, ranks, image.Row(y));
    }
}

/// Filters the pixels at which `others` is 0. Where it is 255 the values are made white, and so rank last.
void RankFilterOfClass(TDIB& image, const TDIB& others, Window window, int rank) {
    TDIB members = Duplicate(image);
    AddOr(members, others);
    const EdgeRepeatingCopy source(members, window.Width / 2);
    const EdgeRepeatingCopy classes(others, window.Width / 2);
    const std::vector<uint8_t> ones(image.Width(), 1);
    std::vector<int> sizes(image.Width());
    std::vector<int> ranks(image.Width());
    std::vector<uint8_t> levels(image.Width());
    for (int y = 0; y < image.Height(); ++y) {
        CountBelow<int>(classes, window, y, ones.data(), sizes);
        std::transform(sizes.begin(), sizes.end(), ranks.begin(), [&](int size) { return std::min(rank, size / 2); });
        SelectRanks(source, window, y, ranks, levels.data());
        for (int x = 0; x < image.Width(); ++x) {
            if (others.Row(y)[x] == 0 && sizes[x] > kLeastShareOfOwnClass * window.Count()) image.Row(y)[x] = levels[x];
        }
    }
}

/// The summed squared distance to the others is least for the colour nearest to their mean. The first of equals wins.
const uint8_t* CentralColour(const std::vector<const uint8_t*>& places, size_t offset) {
    std::array<int64_t, 3> sums{};
    for (const uint8_t* place : places) {
        for (size_t channel = 0; channel < 3; ++channel) sums[channel] += place[offset + channel];
    }
    const uint8_t* central = nullptr;
    int64_t least = std::numeric_limits<int64_t>::max();
    for (const uint8_t* place : places) {
        const uint8_t* colour = place + offset;
        int64_t distance = 0;
        for (size_t channel = 0; channel < 3; ++channel)
            distance += colour[channel] * (std::ssize(places) * colour[channel] - 2 * sums[channel]);
        if (distance >= least) continue;
        least = distance;
        central = colour;
    }
    return central;
}

}  // namespace

void MedianFilter(TDIB& image, int width, int height, int bias) {
    if (image.PixelFormat() == pf8bit) MedianFilter8bit(image, width, height, bias);
    if (image.PixelFormat() == pf24bit) MedianFilter24bit(image, width, height, bias);
}

void MedianFilterSelective(TDIB& image, int width, int height, int bias) {
    if (image.PixelFormat() == pf8bit) MedianFilterSelective8bit(image, width, height, bias);
    if (image.PixelFormat() == pf24bit) MedianFilter24bit(image, width, height, bias);
}

void MedianFilter8bit(TDIB& image, int width, int height, int bias) {
    RequireFormat(image, pf8bit);
    const Window window{OddSize(width), OddSize(height)};
    const bool countsFitAByte = window.Count() <= std::numeric_limits<uint8_t>::max();
    (countsFitAByte ? RankFilter<uint8_t> : RankFilter<int>)(image, window, window.Rank(bias));
}

void MedianFilterSelective8bit(TDIB& image, int width, int height, int bias) {
    RequireFormat(image, pf8bit);
    const Window window{OddSize(width), OddSize(height)};
    TDIB classes = Duplicate(image);
    AutoThreshold(classes, tmOtsu, /*minT=*/0, /*maxT=*/255, /*convert1Bit=*/false);
    RankFilterOfClass(image, classes, window, window.Rank(bias));
    Invert(classes);
    RankFilterOfClass(image, classes, window, window.Rank(bias));
}

void MedianFilter24bit(TDIB& image, int width, int height, int bias) {
    RequireFormat(image, pf24bit);
    const Window window{OddSize(width), std::max(height, 1)};
    // A colour has no rank to lean towards dark or light: only a bias below every rank has an effect.
    if (int64_t{window.Count() / 2} + bias < 0) return FillRect(image, image.ImageRect(), image.GetWhiteValue());
    const EdgeRepeatingCopy source(image, window.Width / 2);
    std::vector<const uint8_t*> places;
    for (int y = 0; y < image.Height(); ++y) {
        places.clear();
        window.ForEachPlace(source, y, [&](const uint8_t* place) { places.push_back(place); });
        const MutableByteSpan row = image.RowBytes(y);
        for (size_t offset = 0; offset < row.size(); offset += 3)
            std::copy_n(CentralColour(places, offset), 3, &row[offset]);
    }
}

void MajorityFilter(TDIB& image, int width, int height) {
    const Window window{width > 0 ? OddSize(width) : 3, height > 0 ? OddSize(height) : 3};
    const int half = window.Count() / 2;
    TDIB bilevel = Duplicate(image);
    SetPixelFormat(bilevel, pf1bit);
    if (bilevel.PixelFormat() != pf1bit) return;

    // The set bits are counted, whichever colour they are. Rows beyond the image are white, columns beyond it nothing.
    const BitPlane ones = BitPlane::Matching(bilevel, 1);
    const bool onesAreBlack = bilevel.GetBlackValue() == 1;
    const int onesOfAWhiteRow = window.Width * bilevel.GetWhiteValue();
    const int white = image.GetWhiteValue();
    const auto isMostlyWhite = [&](int x, int y) {
        const TRect inside = ClipToImage(
            image, {x - window.Width / 2, y - window.Height / 2, x + window.Width / 2, y + window.Height / 2});
        int count = (window.Height - InclusiveHeight(inside)) * onesOfAWhiteRow;
        for (int row = inside.Top; row <= inside.Bottom; ++row) count += ones.Count(row, inside.Left, inside.Right);
        return onesAreBlack ? count < half : count > half;
    };
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.GetPixelValue(x, y) != white && isMostlyWhite(x, y)) image.SetPixelValue(x, y, white);
        }
    }
}

}  // namespace quorio
