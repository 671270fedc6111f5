/*
 * Sharpens, frames and measures grey images through small windows around each pixel.
 * `FixOutOfFocus` reads from a duplicate while it writes the image, whereas `MyFilter` works in
 * place and depends on its scan order. `Activity` chains the others: `ExpandEdge` adds a mirrored
 * border, `GradientsOf` takes differences inside it, and sums over 3 x 3 gradients are scaled to
 * bytes.
 */
#include "image/measure/focus.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/numbers.h"
#include "base/page_buffers.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

constexpr int kMiddleGray = 128;

/// The first of equals wins, column by column.
template <class Pixels>
int64_t LargestDifference(Pixels pixels, const TRect& window, int value) {
    // The sign is kept because the caller subtracts the result to move away from that pixel.
    // Sixty-four bits hold the difference of any two `int` values.
    int64_t largest = 0;
    for (int x = window.Left; x <= window.Right; ++x) {
        for (int y = window.Top; y <= window.Bottom; ++y) {
            const int64_t difference = int64_t{pixels.Get(x, y)} - value;
            if (std::abs(difference) > std::abs(largest)) largest = difference;
        }
    }
    return largest;
}

/// The line that a mirror shows at `index`; the farthest one where the border is deeper than the picture.
int Mirrored(int index, int count, bool repeatsEdge) {
    if (index < 0)
        index = -index - repeatsEdge;
    else if (index >= count)
        index = 2 * (count - 1) - index + repeatsEdge;
    return std::clamp(index, 0, count - 1);
}

/// For each pixel but the outermost, the sum of its horizontal and vertical central differences.
PageVector<uint16_t> GradientsOf(const TDIB& image) {
    // Needs at least two rows and columns, or the unsigned sizes would wrap. `Activity` passes at
    // least five of each, thanks to its border. A gradient reaches 510, hence the 16-bit items.
    const size_t width = image.Width() - 2;
    PageVector<uint16_t> gradients(width * (image.Height() - 2));
    for (int y = 0; y < image.Height() - 2; ++y) {
        const uint8_t* above = image.Row(y);
        const uint8_t* row = image.Row(y + 1);
        const uint8_t* below = image.Row(y + 2);
        for (size_t x = 0; x < width; ++x) {
            gradients[y * width + x] =
                static_cast<uint16_t>(std::abs(row[x] - row[x + 2]) + std::abs(above[x + 1] - below[x + 1]));
        }
    }
    return gradients;
}

}  // namespace

void FixOutOfFocus(TDIB& image, int width, int height) {
    const TDIB blurred = Duplicate(image);
    // A reach beyond the picture's size would add no pixels to the window, so it is cut here.
    const int reachX = std::min(width / 2, image.Width());
    const int reachY = std::min(height / 2, image.Height());
    VisitPixels(image, [&](auto target) {
        const auto pixels = PixelsOf<decltype(target)::kBits>(blurred);
        const TRect all{0, 0, pixels.Width() - 1, pixels.Height() - 1};
        for (int y = 0; y <= all.Bottom; ++y) {
            for (int x = 0; x <= all.Right; ++x) {
                const int value = pixels.Get(x, y);
                const TRect window = Intersection(all, {x - reachX, y - reachY, x + reachX, y + reachY});
                // A grey of 100 whose most different neighbour is 60 has a difference of -40 and
                // becomes 140.
                target.Set(x, y, ClampToByte(value - LargestDifference(pixels, window, value)));
            }
        }
    });
}

TDIB ExpandEdge(const TDIB& image, int zeroExpand, bool evenExpand, int depth) {
    RequirePixels(image);
    const int margins = CheckedMul(depth, 2);
    TDIB expanded(CheckedAdd(image.Width(), margins), CheckedAdd(image.Height(), margins), pf8bit);
    const bool mirrors = zeroExpand == 0 || zeroExpand > 1;
    // Widened before the negation, since the lowest `int` has no positive counterpart of its own
    // type.
    const auto plainBorder = static_cast<uint8_t>(zeroExpand < 0 ? -int64_t{zeroExpand} : 0);
    VisitPixels(image, [&](auto pixels) {
        for (int y = 0; y < expanded.Height(); ++y) {
            // Border rows look up a source row even when they are filled plainly; `Mirrored`
            // clamps, so that row exists.
            const auto source = pixels.Row(Mirrored(y - depth, pixels.Height(), evenExpand));
            const MutableByteSpan row = expanded.RowBytes(y);
            for (int x = 0; x < std::ssize(row); ++x) {
                const bool isShown = mirrors || image.Contains(x - depth, y - depth);
                row[x] = isShown ? static_cast<uint8_t>(source.Get(Mirrored(x - depth, pixels.Width(), evenExpand)))
                                 : plainBorder;
            }
        }
    });
    return expanded;
}

TDIB Activity(const TDIB& image) {
    // Two border pixels on each side make up for both reductions: a width of 10 grows to 14, its
    // gradients are 12 wide, and the sums of three neighbours are 10 wide again.
    const PageVector<uint16_t> gradients =
        GradientsOf(ExpandEdge(image, /*zeroExpand=*/0, /*evenExpand=*/false, /*depth=*/2));
    const size_t width = image.Width();
    const size_t stride = width + 2;
    PageVector<uint16_t> sums(width * image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int dy = 0; dy < 3; ++dy) {
            const uint16_t* row = &gradients[(y + dy) * stride];
            // Nine gradients of at most 510 add up to 4590, which fits 16 bits.
            for (size_t x = 0; x < width; ++x) sums[y * width + x] += row[x] + row[x + 1] + row[x + 2];
        }
    }

    // A flat image has a highest sum of 0. The table then holds a single 0 and the loop that
    // divides by `highest` does not run. An image without pixels has already thrown in
    // `ExpandEdge`.
    const int highest = *std::max_element(sums.begin(), sums.end());
    std::vector<uint8_t> levels(highest + 1);
    // Exact, so that the most active pixel is 255 whatever the largest sum; a floating-point quotient of the sum and
    // highest / 255 falls short of it for a largest sum of 33, 66 and many more.
    for (int sum = 1; sum <= highest; ++sum) levels[sum] = static_cast<uint8_t>(sum * 255 / highest);
    TDIB activity(image.Width(), image.Height(), pf8bit);
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = activity.Row(y);
        for (size_t x = 0; x < width; ++x) row[x] = levels[sums[y * width + x]];
    }
    return activity;
}

// In place: a pixel's right and lower neighbours are still unchanged when its turn comes.
void MyFilter(TDIB& image) {
    RequireFormat(image, pf8bit);
    for (int y = 0; y < image.Height(); ++y) {
        const MutableByteSpan row = image.RowBytes(y);
        const uint8_t* below = y + 1 < image.Height() ? image.Row(y + 1) : nullptr;
        for (size_t x = 0; x < row.size(); ++x) {
            // Without a right neighbour the pixel's own value stands in, and in the last row
            // `across` is stored alone, so the bottom right pixel keeps its value. Elsewhere a
            // pixel of 100 with 90 to the right and 110 below gives 138 across, then (138 + 100 -
            // 110 + 128) / 2 = 128.
            const uint8_t across = x + 1 < row.size() ? ClampToByte(row[x] - row[x + 1] + kMiddleGray) : row[x];
            row[x] = below ? ClampToByte((across + row[x] - below[x] + kMiddleGray) / 2) : across;
        }
    }
}

}  // namespace quorio
