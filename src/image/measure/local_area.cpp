/*
 * Computes the minimum, maximum, middle or mean of a window around each pixel, at a cost per pixel
 * that hardly depends on the window's size. The extremes come from `Extremes`, which runs `Slide`
 * along the rows and then down the columns, and `ImageFrom` turns its values back into pixels.
 * `RunningExtreme` uses the same values but replaces those near the edges. Means take another
 * path: `BoxMeans` keeps column sums that slide down the image and divides by the number of pixels
 * inside the clipped window.
 */
#include "image/measure/local_area.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/fast_loop.h"
#include "base/page_buffers.h"
#include "image/core/color.h"
#include "image/core/gray.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

/// How far a window reaches from its centre.
struct Reach {
    int X;
    int Y;
};

// ---- Extremes

struct Smaller {
    // The neutral start value: picking between it and another value gives the other. `Extremes`
    // returns it for each pixel when a reach is negative.
    template <class T>
    static constexpr T kOfNothing = std::numeric_limits<T>::max();
    template <class T>
    static T Of(T a, T b) {
        return std::min(a, b);
    }
};

// Zero is neutral here because the item types in use, `uint8_t` and `uint32_t`, are unsigned.
struct Larger {
    template <class T>
    static constexpr T kOfNothing = 0;
    template <class T>
    static T Of(T a, T b) {
        return std::max(a, b);
    }
};

/// The windows of 2 x reach + 1 neighbouring items all hold one item. Extremes accumulated backwards and forwards
/// from it give each of those windows in a single further comparison. An item is `span` values: a pixel or a row.
template <class Pick, class T>
[[gnu::always_inline]] inline void Slide(const T* source, T* target, int count, size_t span, int reach,
                                         std::vector<T>& scratch) {
    // Needs at least one item; `Extremes` returns early for an empty image. A longer reach would
    // cover no further items. Source and target must be separate, because the source is still read
    // after parts of the target are written.
    reach = std::min(reach, count - 1);
    // An index outside repeats the edge item. This does not change an extreme, so the result is
    // that of the clipped window.
    const auto item = [&](int index) { return source + std::clamp(index, 0, count - 1) * span; };
    scratch.resize(span);
    T* __restrict running = scratch.data();
    const auto accumulate = [&](int index) {
        const T* values = item(index);
        for (size_t i = 0; i < span; ++i) running[i] = Pick::Of(running[i], values[i]);
    };

    // With reach 2 the first block has centres 0 to 4, whose windows all hold item 2. For centre
    // 3, the backward pass stores the extreme of items 1 to 2, and the forward pass joins it with
    // that of items 2 to 5.
    for (int first = 0; first < count; first += 2 * reach + 1) {
        const int shared = first + reach;
        std::copy_n(item(shared), span, running);
        for (int centre = shared + reach; centre >= first; --centre) {
            accumulate(centre - reach);
            // In the last block, centres may lie past the end. They are not stored, but their
            // items must still be accumulated, since the lower centres build on them.
            if (centre < count) std::copy_n(running, span, target + centre * span);
        }
        std::copy_n(item(shared), span, running);
        for (int centre = first; centre <= std::min(shared + reach, count - 1); ++centre) {
            accumulate(centre + reach);
            T* values = target + centre * span;
            for (size_t i = 0; i < span; ++i) values[i] = Pick::Of(values[i], running[i]);
        }
    }
}

/// The extreme of each clipped window, row after row from the top.
template <class Pick, class T>
PageVector<T> Extremes(const TDIB& image, Reach reach) {
    const size_t width = image.Width();
    PageVector<T> values(width * image.Height(), Pick::template kOfNothing<T>);
    if (reach.X < 0 || reach.Y < 0 || image.IsEmpty()) return values;

    PageVector<T> across(values.size());
    std::vector<T> row(width);
    std::vector<T> scratch;
    for (int y = 0; y < image.Height(); ++y) {
        VisitPixels(image, [&](auto pixels) {
            for (int x = 0; x < pixels.Width(); ++x) row[x] = static_cast<T>(pixels.Get(x, y));
        });
        Slide<Pick>(row.data(), &across[y * width], image.Width(), 1, reach.X, scratch);
    }
    // Here an item is a whole row. The extreme of a rectangle is the extreme of its rows'
    // extremes, so two one-dimensional passes are enough.
    Slide<Pick>(across.data(), values.data(), image.Height(), width, reach.Y, scratch);
    return values;
}

/// An image like the model, whose pixel values are `valueAt(index)` for the indexes of `Extremes`.
template <class ValueAt>
TDIB ImageFrom(const TDIB& model, ValueAt valueAt) {
    TDIB image = NewLike(model, model.Width(), model.Height());
    VisitPixels(image, [&](auto pixels) {
        // The index runs from the top row down and from left to right, the order in which
        // `Extremes` lays out its values.
        size_t index = 0;
        for (int y = 0; y < pixels.Height(); ++y) {
            for (int x = 0; x < pixels.Width(); ++x) pixels.Set(x, y, static_cast<int>(valueAt(index++)));
        }
    });
    return image;
}

template <class Pick, class T>
TDIB ExtremeImage(const TDIB& image, Reach reach) {
    const PageVector<T> values = Extremes<Pick, T>(image, reach);
    return ImageFrom(image, [data = values.data()](size_t index) { return data[index]; });
}

template <class T>
TDIB MidRangeImage(const TDIB& image, Reach reach) {
    // The lowest bit of each channel is dropped before halving, or it would fall into the next channel.
    const uint32_t halvable = image.PixelFormat() == pf15bit   ? 0x7BDE  // 5-5-5
                              : image.PixelFormat() == pf16bit ? 0xF7DE  // 5-6-5
                                                               : 0xFEFEFEFE;
    const PageVector<T> low = Extremes<Smaller, T>(image, reach);
    const PageVector<T> high = Extremes<Larger, T>(image, reach);
    // Averages without a carry: the common bits plus half of the differing ones. For a channel
    // with 6 and 10 that is 2 + 12 / 2 = 8; for 5 and 8 it is 0 + 12 / 2 = 6, rounded down.
    return ImageFrom(image, [&](size_t i) { return (low[i] & high[i]) + ((low[i] ^ high[i]) & halvable) / 2; });
}

template <class Pick>
TDIB RunningExtreme(const TDIB& image, int width, int height) {
    RequireFormat(image, pf8bit);
    RequirePixels(image);
    // Twice the reach stays below the number of pixels available, so at least one full window fits
    // and the bounds of the clamp below stay in order. Size 5 in 10 pixels reaches 2, size 1
    // counts as 2 and reaches 1, and a side of one or two pixels has reach 0.
    const auto reachOf = [](int size, int available) { return std::min(std::max(size, 2), available - 1) / 2; };
    const Reach reach{reachOf(width, image.Width()), reachOf(height, image.Height())};
    const PageVector<uint8_t> values = Extremes<Pick, uint8_t>(image, reach);

    // Pixels near an edge take the result of the nearest pixel whose window fits.
    TDIB result = NewLike(image, image.Width(), image.Height());
    const size_t size = image.Width();
    for (int y = 0; y < image.Height(); ++y) {
        // With 10 rows and a reach of 2, rows 0 and 1 take the values of row 2, and rows 8 and 9
        // those of row 7.
        const uint8_t* source = &values[std::clamp(y, reach.Y, image.Height() - 1 - reach.Y) * size];
        uint8_t* row = result.Row(y);
        std::copy_n(source, size, row);
        std::fill_n(row, reach.X, source[reach.X]);
        std::fill_n(row + size - reach.X, reach.X, source[size - 1 - reach.X]);
    }
    return result;
}

// ---- Means

/// Up to this many pixels in a window, single precision tells an exact half from every other quotient.
constexpr int64_t kLargestSinglePrecisionWindow = 1 << 14;

template <class Sum>
QUORIO_FAST_LOOP void AddRow(Sum* __restrict sums, const uint8_t* row, size_t size, Sum sign) {
    // A `sign` of -1 becomes the largest unsigned value, and the wrapping product and sum then
    // subtract the row.
    for (size_t i = 0; i < size; ++i) sums[i] += sign * row[i];
}

template <class Sum, class Real>
QUORIO_FAST_LOOP void StoreMeans(const Sum* before, const Sum* through, const Real* columns, Real rows,
                                 uint8_t* __restrict means, size_t size) {
    // Adding and subtracting this leaves no room for a fraction, and the processor rounds halves to even.
    constexpr Real kRounder = 1 / std::numeric_limits<Real>::epsilon();
    for (size_t i = 0; i < size; ++i) {
        // Even if the running totals have wrapped, their unsigned difference is the true window
        // sum.
        const auto sum = static_cast<std::make_signed_t<Sum>>(through[i] - before[i]);
        // A sum of 5 over 2 pixels gives 2, and 7 over 2 gives 4. The addition and subtraction of
        // `kRounder` must not be merged by relaxed floating-point options, or the cast would just
        // cut the fraction off.
        means[i] =
            static_cast<uint8_t>(static_cast<int>(static_cast<Real>(sum) / (columns[i] * rows) + kRounder - kRounder));
    }
}

int ClippedCount(int centre, int reach, int count) {
    // Centre 1 of 10 with reach 3 has 1 item before it and 3 after it, which makes 5 with itself.
    return std::min(centre, reach) + std::min(count - 1 - centre, reach) + 1;
}

/// Column sums slide down the image; along a row, a window is the difference of two running totals. Those may wrap.
template <class Sum, class Real, int Channels>
void BoxMeans(const TDIB& image, TDIB& result, Reach reach) {
    const size_t size = image.UsedBytesPerLine();
    const size_t margin = static_cast<size_t>(reach.X) * Channels;
    std::vector<Real> columns(size);
    for (size_t i = 0; i < size; ++i)
        columns[i] = static_cast<Real>(ClippedCount(static_cast<int>(i / Channels), reach.X, image.Width()));

    // The extra `margin` sums at the end stay 0, so totals run on unchanged past the right edge.
    // The first `margin + Channels` totals stay 0 too, for windows that begin left of the image.
    std::vector<Sum> sums(size + margin);
    std::vector<Sum> totals(margin + Channels + sums.size());
    // Starts above the image so that the first rows are summed before row 0 is stored. With reach
    // 2, row 0 enters at y = -2 and leaves at y = 3.
    for (int y = -reach.Y; y < image.Height(); ++y) {
        if (y + reach.Y < image.Height()) AddRow<Sum>(sums.data(), image.Row(y + reach.Y), size, 1);
        if (y > reach.Y) AddRow<Sum>(sums.data(), image.Row(y - reach.Y - 1), size, -1);
        if (y < 0) continue;
        for (size_t channel = 0; channel < Channels; ++channel) {
            Sum total = 0;
            for (size_t i = channel; i < sums.size(); i += Channels) totals[margin + Channels + i] = total += sums[i];
        }
        const auto rows = static_cast<Real>(ClippedCount(y, reach.Y, image.Height()));
        // The two pointers are offset so that index i finds the total before its window and the
        // total through its end. With one channel and reach 2, pixel 5 gets the total through 7
        // less that through 2.
        StoreMeans(totals.data(), &totals[2 * margin + Channels], columns.data(), rows, result.Row(y), size);
    }
}

template <int Channels>
void BoxMeans(const TDIB& image, TDIB& result, Reach reach) {
    // A window of 127 x 127 pixels still takes the 32-bit path, one of 129 x 129 the 64-bit path.
    // The product is formed in 64 bits.
    const bool isSmall = (2 * int64_t{reach.X} + 1) * (2 * int64_t{reach.Y} + 1) <= kLargestSinglePrecisionWindow;
    isSmall ? BoxMeans<uint32_t, float, Channels>(image, result, reach)
            : BoxMeans<uint64_t, double, Channels>(image, result, reach);
}

void RequireGreyOrColour(const TDIB& image) {
    if (image.PixelFormat() != pf24bit) RequireFormat(image, pf8bit);
}

}  // namespace

TDIB GetMinArea(const TDIB& image, int width, int height) {
    RequireGreyOrColour(image);
    // Windows are odd: widths 2 and 3 both reach 1 and cover three pixels, while 0 and 1 cover
    // just the centre column.
    const Reach reach{width / 2, height / 2};
    if (image.PixelFormat() == pf8bit) return ExtremeImage<Smaller, uint8_t>(image, reach);
    // A 24-bit image is first reduced to one grey per pixel, so its result is grey as well, though
    // still stored at 24 bits.
    const PageVector<uint8_t> darkest = Extremes<Smaller, uint8_t>(GrayCopy(image, gcMin), reach);
    return ImageFrom(image, [&](size_t index) { return ColorToValue24(Gray(darkest[index])); });
}

TDIB GetMaxArea(const TDIB& image, int width, int height) {
    const Reach reach{width / 2, height / 2};
    // Without a colour table, the pixel value is compared as one number, not channel by channel.
    return image.Colors() > 0 ? ExtremeImage<Larger, uint8_t>(image, reach)
                              : ExtremeImage<Larger, uint32_t>(image, reach);
}

TDIB GetMinMaxArea(const TDIB& image, int width, int height) {
    const Reach reach{width / 2, height / 2};
    return image.Colors() > 0 ? MidRangeImage<uint8_t>(image, reach) : MidRangeImage<uint32_t>(image, reach);
}

TDIB GetMedArea(const TDIB& image, int width, int height) {
    RequireGreyOrColour(image);
    TDIB result = NewLike(image, image.Width(), image.Height());
    // Must come before the reaches are worked out, as `std::clamp` needs an upper bound not below
    // 1.
    if (image.IsEmpty()) return result;
    // Half the size rounded up, unlike the extremes above: size 5 reaches 3 and so averages up to
    // 7 pixels across.
    const auto reachOf = [](int size, int available) { return std::clamp(size - size / 2, 1, available); };
    const Reach reach{reachOf(width, image.Width()), reachOf(height, image.Height())};
    image.PixelFormat() == pf8bit ? BoxMeans<1>(image, result, reach) : BoxMeans<3>(image, result, reach);
    return result;
}

// Unlike `GetMinArea`, this takes no 24-bit images and repeats full-window results near the edges
// instead of clipping the windows.
TDIB RunningMinArea(const TDIB& image, int width, int height) {
    return RunningExtreme<Smaller>(image, width, height);
}

TDIB RunningMaxArea(const TDIB& image, int width, int height) {
    return RunningExtreme<Larger>(image, width, height);
}

}  // namespace quorio
