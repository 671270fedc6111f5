/*
 * Counts the pixels of an area row by row into 256 bins, with a separate counting routine for each
 * pixel depth. `CalcHisto` sends 24-bit images straight to `CalcHistoOnPixels`; other depths go
 * through `CalcHistoOnPalette`, which takes the index counts from that same function and regroups
 * them by colour. The remaining functions count hue, saturation and luminosity, find the occupied
 * range and draw the bars.
 */
#include "image/measure/histogram.h"

#include <vector>

#include "image/core/bin_counter.h"
#include "image/core/bit_runs.h"
#include "image/core/drawing.h"
#include "image/core/gray.h"
#include "image/core/pixel_maps.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

void CountBytes(const uint8_t* bytes, int count, BinCounter& counter) {
    counter.AddRow<1>(bytes, count, [](const uint8_t* byte) { return *byte; });
}

// Both ends are included. Columns 3 to 10 are 8 pixels, so 5 set bits leave 3 for bin 0.
void CountBits(const uint8_t* row, int left, int right, BinCounter& counter) {
    const int ones = CountSetBits(row, left, right - left + 1);
    counter.Add(1, ones);
    counter.Add(0, right - left + 1 - ones);
}

void CountNibbles(const uint8_t* row, int left, int right, BinCounter& counter) {
    for (int x = left; x <= right; ++x) counter.Add(PixelRow<4, const uint8_t>{row}.Get(x), 1);
}

}  // namespace

THistoValues CalcHisto(const TDIB& image, const TRect& area, TGrayConversionMode mode) {
    return image.PixelFormat() == pf24bit ? CalcHistoOnPixels(image, area, mode) : CalcHistoOnPalette(image, area);
}

THistoValues CalcHistoOnPalette(const TDIB& image, const TRect& area) {
    THistoValues histo{};
    if (image.StorageBits() > 8) return histo;
    const THistoValues indices = CalcHistoOnPixels(image, area);
    // Entries with equal blue add up in one bin. Pixels whose index lies beyond the colour table
    // are left out.
    for (int index = 0; index < image.Colors(); ++index) histo[image.Palette()[index].Blue] += indices[index];
    return histo;
}

THistoValues CalcHistoOnPixels(const TDIB& image, const TRect& area, TGrayConversionMode mode) {
    // A one-pixel area at any position, not just at the origin, widens to the whole image, so a
    // single pixel cannot be counted by itself.
    const TRect rect = area.Left == area.Right && area.Top == area.Bottom ? image.ImageRect() : area;
    const int bits = image.StorageBits();
    THistoValues histo{};
    // This comes before `RequireInside`, so a reversed area gives zeros even where its corners lie
    // outside the image.
    if (IsEmptyInclusive(rect) || bits == 16 || bits == 32) return histo;
    RequireInside(image, rect);

    const int width = InclusiveWidth(rect);
    BinCounter counter(histo.size());
    std::vector<uint8_t> grays(bits == 24 ? width : 0);
    for (int y = rect.Bottom; y >= rect.Top; --y) {
        const uint8_t* row = image.Row(y);
        switch (bits) {
            case 1: CountBits(row, rect.Left, rect.Right, counter); break;
            case 4: CountNibbles(row, rect.Left, rect.Right, counter); break;
            case 8: CountBytes(row + rect.Left, width, counter); break;
            default:
                // The buffer holds one grey per pixel of the area and is reused for each row. The
                // offset is three bytes per pixel, widened before the multiplication.
                ColorsToGrays(row + ptrdiff_t{3} * rect.Left, grays.data(), width, mode);
                CountBytes(grays.data(), width, counter);
        }
    }
    for (size_t level = 0; level < histo.size(); ++level) histo[level] = counter.Count(level);
    return histo;
}

HSLHistos CalcHSLHisto(const TDIB& image) {
    HSLHistos histos;
    std::vector<RGBQUAD> colors(image.Width());
    for (int y = 0; y < image.Height(); ++y) {
        ReadRowColors(image, y, colors);
        for (const RGBQUAD color : colors) {
            const THSL hsl = RGBToHSL(color);
            // The bin is not checked, so each component must lie between 0 and 1; 0.2 goes to bin
            // 51.
            ++histos.Hue[Round(hsl.Hue * 255)];
            ++histos.Saturation[Round(hsl.Saturation * 255)];
            ++histos.Luminosity[Round(hsl.Luminosity * 255)];
        }
    }
    return histos;
}

void FindHistoBounds(const THistoValues& histo, int limit, int& first, int& last) {
    const auto exceeds = [limit](int64_t count) { return count > limit; };
    const auto* const lowest = std::find_if(histo.begin(), histo.end(), exceeds);
    if (lowest == histo.end()) return;
    first = static_cast<int>(lowest - histo.begin());
    // The distance from `rend()` is one more than the index: for level 200 it is 201, hence the
    // final subtraction.
    last = static_cast<int>(histo.rend() - std::find_if(histo.rbegin(), histo.rend(), exceeds)) - 1;
}

void DrawHistoNormalized(TDIB& image, const THistoValues& histo) {
    const double scale =
        CheckedRatio(image.Width(), static_cast<double>(*std::max_element(histo.begin(), histo.end())));
    const int black = image.GetBlackValue();
    BlankAll(image);
    // Levels below the bottom of a low image are not drawn, and rows from 256 on stay blank.
    for (int level = 0; level < std::min<int>(image.Height(), histo.size()); ++level) {
        if (histo[level] <= 0) continue;
        // At width 100 and a highest count of 50 the scale is 2: a count of 30 ends at column 60,
        // and the highest is cut from 100 to 99.
        const int end = std::min(Trunc(static_cast<double>(histo[level]) * scale), image.Width() - 1);
        DrawLine(image, 0, level, end, level, black);
    }
}

}  // namespace quorio
