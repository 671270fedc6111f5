/*
 * Scales an image by first working out, for columns and rows separately, which old lines each new
 * one draws on, and then filling a second image from these tables. `ScaleNearest` takes one old
 * line for each new one, `ScaleByMeans` a range of them. `Scale` picks the routine for the stored
 * depth and swaps the result in at the end; `Resample` derives the new size from the resolutions
 * and leaves the rest to `Scale`.
 */
#include "image/core/scale.h"

#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "image/core/pixel_view.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

/// For each new column or row, the old one that it repeats.
std::vector<int> NearestLines(int oldSize, int newSize) {
    const double step = 1.0 * oldSize / newSize;
    std::vector<int> lines(newSize);
    // Rounding can run past the end: from 2 lines to 5 the step is 0.4, and the last new line
    // gives 1.6, so 2, which is brought back to 1.
    for (int i = 0; i < newSize; ++i) lines[i] = std::min(Round(step * i), oldSize - 1);
    return lines;
}

template <int Bits>
void ScaleNearest(const TDIB& source, TDIB& target) {
    const std::vector<int> columns = NearestLines(source.Width(), target.Width());
    const std::vector<int> rows = NearestLines(source.Height(), target.Height());
    for (int y = 0; y < target.Height(); ++y) {
        // When enlarging, neighbouring rows often repeat the same old row, and the finished one is
        // copied instead of being picked out pixel by pixel again.
        if (y > 0 && rows[y] == rows[y - 1]) {
            std::memcpy(target.Row(y), target.Row(y - 1), target.UsedBytesPerLine());
            continue;
        }
        const auto from = PixelsOf<Bits>(source).Row(rows[y]);
        const auto to = PixelsOf<Bits>(target).Row(y);
        int x = 0;
        for (const int column : columns) to.Set(x++, from.Get(column));
    }
}

struct LineRange {
    int First;
    int Last;

    int64_t Count() const { return Last - First + 1; }
};

/// For each new column or row, the old ones that it covers. When enlarging they overlap, which smooths the steps.
std::vector<LineRange> CoveredLines(int oldSize, int newSize) {
    const double step = 1.0 * oldSize / newSize;
    const double reach = newSize > oldSize ? 0.5 : -1;
    std::vector<LineRange> ranges(newSize);
    for (int i = 0; i < newSize; ++i) {
        const int first = Trunc(step * i);
        // The lower bound keeps at least one line in each range, so the mean never divides by 0.
        ranges[i] = {first, std::clamp(Trunc(step * (i + 1) + reach), first, oldSize - 1)};
    }
    return ranges;
}

template <int Bits>
void ScaleByMeans(const TDIB& source, TDIB& target) {
    // A row of colours is read as a row of 8-bit samples, several to a pixel.
    constexpr int kSampleBits = Bits > 16 ? 8 : Bits;  // NOLINT(bugprone-branch-clone): alike only at 8 bits
    constexpr int kSamples = Bits / kSampleBits;
    const std::vector<LineRange> columns = CoveredLines(source.Width(), target.Width());
    const int samplesPerRow = source.Width() * kSamples;
    std::vector<uint64_t> sums;

    int y = 0;
    for (const LineRange rows : CoveredLines(source.Height(), target.Height())) {
        // The rows of a box are added up once for the whole width, and the boxes then only add
        // these sums across.
        sums.assign(samplesPerRow, 0);
        for (int row = rows.First; row <= rows.Last; ++row) {
            const PixelRow<kSampleBits, const uint8_t> from{source.Row(row)};
            for (int i = 0; i < samplesPerRow; ++i) sums[i] += from.Get(i);
        }
        const PixelRow<kSampleBits> to{target.Row(y++)};
        int written = 0;
        for (const LineRange box : columns) {
            for (int sample = 0; sample < kSamples; ++sample) {
                uint64_t sum = 0;
                for (int x = box.First; x <= box.Last; ++x) sum += sums[x * kSamples + sample];
                // A box of 2 columns and 3 rows divides its sum by 6.
                to.Set(written++, static_cast<int>(RoundedQuotient(sum, box.Count() * rows.Count())));
            }
        }
    }
}

}  // namespace

void Scale(TDIB& image, int newWidth, int newHeight, bool interpolate) {
    if (newWidth == image.Width() && newHeight == image.Height()) return;
    if (image.IsEmpty() || newWidth < 1 || newHeight < 1) throw ERangeError("Unable to scale from or to an empty size");
    TDIB scaled = NewLike(image, newWidth, newHeight);
    // Turns the depth known at run time into the template argument. The old pixels are only read
    // here, so a failure up to this point leaves the image unchanged.
    VisitDepth(image.StorageBits(),
               [&](auto bits) { (interpolate ? ScaleByMeans<bits()> : ScaleNearest<bits()>)(image, scaled); });
    image.ReplaceContent(std::move(scaled));
}

void Resample(TDIB& image, int newXResolution, int newYResolution, bool interpolate) {
    // Taken before the pixels change, so that a resolution that no header holds leaves the image as it was.
    const int horizontal = DpiToPelsPerMeter(newXResolution);
    const int vertical = DpiToPelsPerMeter(newYResolution);
    // A width of 1000 at 200 dpi becomes 1500 at 300. The factor 1.0 makes the product a double,
    // which an `int` might not hold.
    Scale(image, Round(CheckedRatio(1.0 * image.Width() * newXResolution, image.XResolution())),
          Round(CheckedRatio(1.0 * image.Height() * newYResolution, image.YResolution())), interpolate);
    // Set last, because the sizes above need the old resolution, and a failing `Scale` must not
    // leave old pixels with a new one.
    image.SetPelsPerMeter(horizontal, vertical);
}

}  // namespace quorio
