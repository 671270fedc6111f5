/*
 * Compares or cleans a filled-in page against its empty master. `RemoveForm` lays the master over
 * the page at an offset and whitens the page wherever the master has ink, with some room around
 * it. `GraySimilarity` leaves both unchanged and rates how evenly their grey levels differ.
 */
#include "image/filters/form_removal.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/bit_plane.h"
#include "image/core/drawing.h"
#include "image/core/requirements.h"
#include "image/measure/histogram.h"

namespace quorio {

void RemoveForm(TDIB& image, const TDIB& master, int dx, int dy) {
    RequireFormat(image, pf1bit);
    RequireFormat(master, pf1bit);
    // Half a millimetre, 6 pixels at 300 dpi, to allow for print that is slightly displaced.
    // Without a resolution only the printed pixels themselves are cleared.
    const int reach = std::max(Round(master.XResolution() / kMillimetresPerInch / 2), 0);
    const int width = std::min(image.Width(), master.Width());
    const int height = std::min(image.Height(), master.Height());
    const TRect overlap = Intersection({0, 0, width, height}, {dx, dy, CheckedAdd(dx, width), CheckedAdd(dy, height)});
    if (IsEmptyHalfOpen(overlap)) return;

    const BitPlane print = BitPlane::Ink(master);
    const int white = image.GetWhiteValue();
    for (int y = overlap.Top + reach; y < overlap.Bottom - reach; ++y) {
        print.ForEachRun(y - dy, [&](int runLeft, int runRight) {
            // Runs are clipped by `reach` so that the widened box still ends inside the overlap.
            // With `dx` 5 and a reach of 6, a run from 10 to 20 covers 15 to 25 in the image and
            // clears columns 9 to 31.
            const int left = std::max(runLeft + dx, overlap.Left + reach);
            const int right = std::min(runRight + dx, overlap.Right - reach - 1);
            if (left <= right) FillRect(image, {left - reach, y - reach, right + reach, y + reach}, white);
        });
    }
}

double GraySimilarity(const TDIB& image, const TDIB& master) {
    constexpr int kNoDifference = 128;
    RequireFormat(image, pf8bit);
    RequireSameDepthAndRoom(image, master);
    RequirePixels(image);
    THistoValues differences{};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x)
            ++differences[ClampToByte(image.Row(y)[x] - master.Row(y)[x] + kNoDifference)];
    }

    const int64_t pixels = int64_t{image.Width()} * image.Height();
    int64_t sum = 0;
    for (int level = 0; level < 256; ++level) sum += level * differences[level];
    const int64_t mean = sum / pixels;
    int64_t scatter = 0;
    // The scatter is taken around the mean, so a page that is evenly lighter than its master still
    // gets 100. If half the pixels are 64 lighter and half 64 darker, the mean is 128 and the
    // result 100 - 4096 / 16384 * 100 = 75. `widest` is at least 64, so it cannot make the divisor
    // zero.
    for (int level = 0; level < 256; ++level) scatter += (level - mean) * (level - mean) * differences[level];
    const int64_t widest = std::max(mean, kNoDifference - mean);
    return 100 - static_cast<double>(scatter) / static_cast<double>(pixels * widest * widest) * 100;
}

}  // namespace quorio
