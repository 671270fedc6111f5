/*
 * Sorts colours into bins of hue, saturation and value, and turns bins back into colours to
 * compare, rank and paint them. A bin's index counts hue fastest, then saturation, then value, so
 * the conversions depend on the sizes that `CalcHSVqBinCount` stores in the histogram. For
 * painting, the fullest bins are chosen, converted to RGB and laid out as rows of swatches, with a
 * position that moves on from one swatch to the next.
 */
#include "image/core/hsv_histogram.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

#include "base/numbers.h"
#include "image/core/pixel_color.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

constexpr int kSwatchSize = 10;
constexpr int kSwatchStripWidth = 28;

// Rounds the quotient up, so that a narrower last bin covers the remainder: 360 / 50 gives 7, and
// as 7 * 50 = 350 falls short, the result is 8. A width of 36 divides evenly and gives 10.
int BinsAcross(double range, double width) {
    const int whole = Trunc(CheckedRatio(range, width));
    return CheckedAdd(whole, whole * width < range);
}

void FillSquare(TDIB& image, TPoint corner, int size, RGBQUAD color) {
    // The rectangle includes both edges, hence the - 1: size 10 covers X to X + 9.
    const TRect square = ClipToImage(image, {corner.X, corner.Y, corner.X + size - 1, corner.Y + size - 1});
    for (int y = square.Top; y <= square.Bottom; ++y) {
        for (int x = square.Left; x <= square.Right; ++x) SetPixelRGB(image, x, y, color);
    }
}

}  // namespace

void InitHSVqHisto(THSVqHisto& histo) {
    histo = {};
    histo.values.resize(CalcHSVqBinCount(histo));
}

// Also stores the three sizes in the histogram, so it must run again after a change of bin widths
// and before any index is converted. It does not resize `values`; the caller does that with the
// result.
int CalcHSVqBinCount(THSVqHisto& histo) {
    histo.sizeH = BinsAcross(360, histo.hQ);
    histo.sizeS = BinsAcross(1, histo.sQ);
    histo.sizeV = BinsAcross(1, histo.vQ);
    return CheckedMul(CheckedMul(histo.sizeH, histo.sizeS), histo.sizeV);
}

// Both take a little off each component, so that the top of its range falls into the last bin and not beyond it.
THSVq RGBToHSVq(RGBQUAD color) {
    const auto binOf = [](double component, double width) {
        // At a width of 0.1, a component of 1 gives 0.99 / 0.1 = 9.9 and so bin 9, the last of
        // ten. Components up to 0.01 are kept whole, so none turns negative.
        return Trunc((component > 0.01 ? component - 0.01 : component) / width);
    };
    // The widths are those of a default histogram; for a histogram with other widths, use
    // `HSVToHSVq`.
    const THSVqHisto defaults;
    const THSV hsv = RGBToHSV(color);
    return {binOf(hsv.Hue, defaults.hQ), binOf(hsv.Saturation, defaults.sQ), binOf(hsv.Value, defaults.vQ)};
}

THSVq HSVToHSVq(const THSVqHisto& histo, const THSV& color) {
    const auto binOf = [](double component, double width) { return Trunc(CheckedRatio(component - 0.001, width)); };
    return {binOf(color.Hue, histo.hQ), binOf(color.Saturation, histo.sQ), binOf(color.Value, histo.vQ)};
}

int RGBToBinIndex(const THSVqHisto& histo, RGBQUAD color) {
    const THSVq bin = RGBToHSVq(color);
    // With ten bins of hue and ten of saturation, bin (3, 2, 5) has index 3 + 10 * (2 + 10 * 5) =
    // 523. The sum is formed in 64 bits and only then narrowed.
    return Narrow<int>(bin.Hue + histo.sizeH * (bin.Saturation + int64_t{histo.sizeS} * bin.Value));
}

// Undoes the index: 523 with sizes of ten leaves hue 3 and row 52, which splits into saturation 2
// and value 5. The value is not wrapped, so an index past the last bin gives a value bin beyond
// `sizeV`.
THSVq BinIndexToHSVq(const THSVqHisto& histo, int index) {
    const int row = CheckedDiv(index, histo.sizeH);
    return {CheckedMod(index, histo.sizeH), CheckedMod(row, histo.sizeS), CheckedDiv(row, histo.sizeS)};
}

// A bin is represented by its upper edge, not its middle: saturation bin 2 at width 0.1 gives 0.3.
// `HSVToHSVq` takes 0.001 off and so finds bin 2 again. The limits keep the last bins below 360
// degrees and below 1.
THSV HSVqToHSV(const THSVqHisto& histo, const THSVq& bin) {
    const auto belowOne = [](double component) { return component >= 1 ? 0.99 : component; };
    return {std::min((bin.Hue + 1.0) * histo.hQ, 359.99), belowOne((bin.Saturation + 1.0) * histo.sQ),
            belowOne((bin.Value + 1.0) * histo.vQ)};
}

RGBQUAD BinIndexToRGB(const THSVqHisto& histo, int index) {
    return HSVToRGB(HSVqToHSV(histo, BinIndexToHSVq(histo, index)));
}

double HSVqDistance(const THSVqHisto& histo, const THSVq& first, const THSVq& second) {
    const double valueStep = static_cast<double>(first.Value) - second.Value;
    // Two bins of the lowest saturation count as greys, whose hue is ignored: value bins 2 and 5
    // are 9 apart. Other pairs get a colour difference, which is on a different scale.
    if (first.Saturation == 0 && second.Saturation == 0) return valueStep * valueStep;
    return RGBDeltaE94(HSVToRGB(HSVqToHSV(histo, first)), HSVToRGB(HSVqToHSV(histo, second)));
}

double BinDistance(const THSVqHisto& histo, int first, int second) {
    return HSVqDistance(histo, BinIndexToHSVq(histo, first), BinIndexToHSVq(histo, second));
}

double HSVToBinDistance(const THSVqHisto& histo, const THSV& color, int index) {
    return HSVqDistance(histo, HSVToHSVq(histo, color), BinIndexToHSVq(histo, index));
}

std::vector<int> GetDominantBins(const THSVqHisto& histo, int count) {
    std::map<int, int, std::greater<>> firstBinOfCount;
    for (int bin = 0; bin < std::ssize(histo.values); ++bin) {
        // `emplace` keeps the first bin for a count and drops later ones with the same count.
        // Counts 5, 9, 5, 0 yield bins 1 and 0, so the result can be shorter than asked for even
        // when more bins are filled.
        if (histo.values[bin] > 0) firstBinOfCount.emplace(histo.values[bin], bin);
    }
    std::vector<int> bins;
    for (const auto& [pixels, bin] : firstBinOfCount) {
        if (std::ssize(bins) < count) bins.push_back(bin);
    }
    return bins;
}

void DrawColorSwatches(TDIB& image, TPoint& position, std::span<const RGBQUAD> colors, const TRect& area, int gap,
                       int size) {
    const int pitch = CheckedAdd(size, gap);
    for (const RGBQUAD color : colors) {
        // A swatch that does not fit in the image is skipped whole, but still takes up its place
        // in the layout.
        if (CheckedAdd(position.X, size) < image.Width() && CheckedAdd(position.Y, size) < image.Height())
            FillSquare(image, position, size, color);
        position.X = CheckedAdd(position.X, pitch);
        // Wraps before the next swatch would cross the right side; the bottom of the area is not
        // looked at. The caller gets back the position for the next swatch and can continue there.
        if (CheckedAdd(position.X, size) > area.Right) position = {area.Left, CheckedAdd(position.Y, pitch)};
    }
}

void DrawHSVSwatches(TDIB& image, TPoint& position, std::span<const THSV> colors, const TRect& area, int gap,
                     int size) {
    std::vector<RGBQUAD> converted(colors.size());
    std::transform(colors.begin(), colors.end(), converted.begin(), HSVToRGB);
    DrawColorSwatches(image, position, converted, area, gap, size);
}

void DrawDominantColors(const THSVqHisto& histo, TDIB& image, const TRect& area) {
    // The area may reach beyond the image, but its sides and its number of pixels must be counted in an `int`.
    const int room = CheckedMul(CheckedSub(area.Right, area.Left), CheckedSub(area.Bottom, area.Top)) /
                     ((kSwatchSize + 1) * (kSwatchSize + 1));
    std::vector<RGBQUAD> colors;
    // `room` is only an estimate from the number of pixels. A strip of 28 x 100 gives 2800 / 121 =
    // 23 colours, but two to a row over nine rows make 18; the rest run past the bottom of the
    // image and are skipped.
    for (const int bin : GetDominantBins(histo, room)) colors.push_back(BinIndexToRGB(histo, bin));
    TPoint position{CheckedAdd(area.Left, 1), CheckedAdd(area.Top, 1)};
    DrawColorSwatches(image, position, colors, area, 1, kSwatchSize);
}

TDIB AppendDominantColors(const THSVqHisto& histo, const TDIB& image, const TDIB* mask) {
    const int right = CheckedAdd(image.Width(), kSwatchStripWidth);
    // The strip on the right lies outside the source, so it keeps the 0xFF fill as the swatches'
    // background.
    TDIB widened = CopyImageIntoRect(image, mask, {0, 0, right, image.Height()});
    DrawDominantColors(histo, widened, {image.Width(), 0, right, image.Height()});
    return widened;
}

TDIB HSVqPaletteChart(const THSVqHisto& histo) {
    constexpr int kSquare = 2;
    constexpr int kBlock = 10 * kSquare + 1;  // ten squares and a gap, across as well as down
    constexpr int kDpi = 100;
    const int bins = static_cast<int>(histo.values.size());
    TDIB chart(10 * kBlock + 1, (bins / 1000 + (bins > 0)) * kBlock + 1, pf24bit, kDpi, kDpi);
    BlankAll(chart);
    // Maps 0 to 99 to a pixel offset, with a gap after every ten squares. Bin 1234 goes to x =
    // place(34) = 1 + 63 + 8 = 72 and y = place(12) = 1 + 21 + 4 = 26.
    const auto place = [&](int index) { return 1 + index / 10 * kBlock + index % 10 * kSquare; };
    for (int bin = 0; bin < bins; ++bin)
        FillSquare(chart, {place(bin % 100), place(bin / 100)}, kSquare, BinIndexToRGB(histo, bin));
    return chart;
}

TDIB CopyImageIntoRect(const TDIB& source, const TDIB* mask, const TRect& area) {
    // Only the size of `area` matters: the copy starts at the source's top left corner wherever
    // the area lies.
    TDIB canvas = NewLike(source, CheckedSub(area.Right, area.Left), CheckedSub(area.Bottom, area.Top));
    FillAll(canvas, 0xFF);
    const TRect copied = ClipToImage(source, {0, 0, canvas.Width() - 1, canvas.Height() - 1});
    // Checked before the loop, which reads the mask at every copied position.
    if (mask) RequireInside(*mask, copied);
    for (int y = 0; y <= copied.Bottom; ++y) {
        for (int x = 0; x <= copied.Right; ++x) {
            // A mask value of 0 lets the pixel through; elsewhere the fill stays.
            if (!mask || mask->GetPixelValue(x, y) == 0) canvas.SetPixelValue(x, y, source.GetPixelValue(x, y));
        }
    }
    return canvas;
}

}  // namespace quorio
