/*
 * Changes contrast, brightness, gamma and colour balance, mostly through tables of 256 levels. A
 * curve becomes a table in TableOf, and the table is then applied to the image, so callers can
 * also compute a table alone or build one upon another. Colour images are treated either channel
 * by channel or through their luminosity. Colour equalization is the exception: it computes a new
 * level for each pixel from its surroundings, in two passes over a channel.
 */
#include "image/tone/contrast.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/channels.h"
#include "image/core/requirements.h"
#include "image/measure/histogram.h"

namespace quorio {
namespace {

constexpr double kMiddleGray = 127.5;

[[noreturn]] void ThrowOtherDepthRequired() {
    throw EQuorvaleException("This operation require different bit per pixel bitmap !");
}

template <class Curve>
TGrayLut TableOf(Curve curve) {
    // Curves may leave the range of a byte; the clamping here is what cuts them to 0 and 255.
    TGrayLut table;
    for (int level = 0; level < 256; ++level) table[level] = ClampToByte(RoundSaturated(curve(level)));
    return table;
}

/// `low` becomes black and `high` white. When they are not in order, whatever lies above `high` is white.
TGrayLut Stretching(int low, int high) {
    // From 50 to 200, level 100 becomes 50 * 255 / 150 = 85, and levels below 50 turn negative and
    // are clamped to 0. With both ends at 100, level 100 is black and 101 white.
    return TableOf([&](int level) {
        return low < high ? (1.0 * level - low) * 255 / (1.0 * high - low) : level > high ? 255 : 0;
    });
}

template <class Change>
void ChangeEachChannel(TDIB& image, Change change) {
    if (image.PixelFormat() == pf8bit) return change(image);
    if (image.PixelFormat() != pf24bit) ThrowOtherDepthRequired();
    // The image is written after all three channels have been changed, so an exception from
    // `change` leaves it as it was.
    TDIB channels[] = {GetRedChannel(image), GetGreenChannel(image), GetBlueChannel(image)};
    for (TDIB& channel : channels) change(channel);
    SetRGBChannels(image, channels[0], channels[1], channels[2]);
}

/// How many levels from that end it takes to hold `pixels`, less one.
template <class Iterator>
int LevelsToHold(Iterator bin, int64_t pixels) {
    int levels = 0;
    // For bins 5, 0, 10 and 12 pixels, the running total is 5, 5, 15 and the result 2. The limit
    // of 255 keeps the iterator on the last bin when `pixels` exceeds the total.
    for (int64_t held = *bin; held < pixels && levels < 255; held += *++bin) ++levels;
    return levels;
}

/// False, and no change, when the two percentiles meet.
bool StretchPercentiles(TDIB& grey, double percentile) {
    const THistoValues histo = CalcHisto(grey);
    // A percentile of 0 asks for no pixels, which gives the ends 0 and 255 and a table that
    // changes nothing.
    const int64_t pixels = Round64(1.0 * grey.Width() * grey.Height() * percentile / 100);
    const int low = LevelsToHold(histo.begin(), pixels);
    const int high = 255 - LevelsToHold(histo.rbegin(), pixels);
    if (high > low) ApplyLUT(grey, Stretching(low, high));
    return high > low;
}

/// Calls `visit(dx, dy)` for the offset of each pixel that (x, y) is compared with, and perhaps for (0, 0).
template <class Visitor>
void ForEachCompared(const TDIB& channel, int method, int x, int y, Visitor visit) {
    // Methods other than 0 and 1 follow eight rays to the edges. Method 0 visits the whole channel
    // for each pixel, so its time grows with the square of the pixel count; method 1 visits a
    // square around the pixel.
    if (method != 0 && method != 1) {
        for (const auto [dx, dy] : {TPoint{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}) {
            for (int i = 1; channel.Contains(x + i * dx, y + i * dy); ++i) visit(i * dx, i * dy);
        }
        return;
    }
    // A width of 1000 gives a reach of 100, and one of 20 is raised from 2 to 3.
    const int reach = std::clamp(RoundedQuotient(channel.Width(), 10), 3, 255);
    const TRect area =
        method == 0 ? channel.ImageRect() : ClipToImage(channel, {x - reach, y - reach, x + reach, y + reach});
    for (int row = area.Top; row <= area.Bottom; ++row) {
        for (int column = area.Left; column <= area.Right; ++column) visit(column - x, row - y);
    }
}

void EqualizeChannel(TDIB& channel, int method, double slope) {
    // Holds the scaled difference of two levels at index 255 + difference, from -255 to 255.
    std::vector<int> contrastOf;
    for (int difference = -255; difference <= 255; ++difference) contrastOf.push_back(Round(slope * difference));
    // The last entry scales the sums below. A slope so small that 255 times it rounds to 0 would
    // leave nothing to divide by.
    if (contrastOf.back() == 0) throw EZeroDivide();

    // Results are collected for the whole channel before a level is written, because later pixels
    // are compared with the original levels.
    std::vector<double> lightness;
    for (int y = 0; y < channel.Height(); ++y) {
        for (int x = 0; x < channel.Width(); ++x) {
            double contrast = 0;
            double most = 0;
            ForEachCompared(channel, method, x, y, [&](int dx, int dy) {
                if (dx == 0 && dy == 0) return;
                const double distance = std::sqrt(1.0 * dx * dx + 1.0 * dy * dy);
                contrast += contrastOf[255 + channel.Row(y)[x] - channel.Row(y + dy)[x + dx]] / distance;
                most += contrastOf.back() / distance;
            });
            // Near pixels weigh more, and dividing by the weighted maximum evens out how many
            // pixels were compared. A channel of one pixel has no comparison and gets 0.
            lightness.push_back(most == 0 ? 0 : contrast / most);
        }
    }

    // The maximum starts at 0, so a channel of one uniform level has none above it and is left
    // unchanged.
    const double lightest =
        std::accumulate(lightness.begin(), lightness.end(), 0.0, [](double a, double b) { return std::max(a, b); });
    auto next = lightness.begin();
    for (int y = 0; y < channel.Height() && lightest > 0; ++y) {
        // The values are read in the order in which they were stored, row by row. A lightness of 0
        // lands on middle grey, minus a quarter of the lightest gives 64, and from half the
        // lightest on the level is 255.
        for (uint8_t& level : channel.RowBytes(y))
            level = ClampToByte(RoundSaturated(*next++ * 255 / lightest + kMiddleGray));
    }
}

}  // namespace

TGrayLut CalcStretchContrastLUT(const TDIB& image, int maxPixelsToDelete) {
    const THistoValues histo = CalcHisto(image);
    // A negative argument stands for the number of pixels in a square centimetre, 13950 at a
    // resolution of 300 both ways. The limit is then halved until the fullest bin exceeds it: with
    // a fullest bin of 5000 it goes from 13950 over 6975 to 3487.
    int limit = maxPixelsToDelete >= 0
                    ? maxPixelsToDelete
                    : Round(image.XResolution() / kCentimetresPerInch * image.YResolution() / kCentimetresPerInch);
    while (limit > 0 && limit >= *std::max_element(histo.begin(), histo.end())) limit /= 2;
    int first = 0;
    int last = 255;
    FindHistoBounds(histo, limit, first, last);
    return Stretching(first, last);
}

void StretchContrast(TDIB& image, int maxPixelsToDelete) {
    ApplyLUT(image, CalcStretchContrastLUT(image, maxPixelsToDelete));
}

TGrayLut CalcContrastLUT1(double percentage) {
    // 40 percent cuts 51 levels from each end, so 51 to 204 is stretched. A negative percentage
    // moves the ends outside the range and flattens the image: -40 maps 0 to 36 and 255 to 219. At
    // 110 percent the ends cross, and levels above 115 become white.
    const int cut = Round(percentage * 255 / 100 / 2);
    return Stretching(cut, CheckedSub(255, cut));
}

TGrayLut CalcContrastLUT2(double percentage) {
    // Level 127 is the fixed point. With 50 percent, 147 becomes 157, so middle greys move little.
    return TableOf([&](int level) { return percentage * (level - 127) / 100 + level; });
}

void ChangeContrast(TDIB& image, double percentage, bool preserveGrays) {
    ApplyLUT(image, preserveGrays ? CalcContrastLUT2(percentage) : CalcContrastLUT1(percentage));
}

TGrayLut CalcBrightnessLUT(double percentage) {
    return CalcBrightnessLUTOnLUT(Stretching(0, 255), percentage);
}

TGrayLut CalcBrightnessLUTOnLUT(const TGrayLut& lut, double percentage) {
    // The change is proportional to the table's value: 20 percent turns 100 into 120, while 0
    // stays 0.
    return TableOf([&](int level) { return percentage * lut[level] / 100 + lut[level]; });
}

void ChangeBrigthness(TDIB& image, double percentage) {
    ApplyLUT(image, CalcBrightnessLUT(percentage));
}

TGrayLut CalcGammaLUT(double gamma) {
    // A gamma of 2 takes the square root, which lifts level 64 to 128 and leaves 0 and 255 in
    // place.
    return TableOf([power = CheckedRatio(1, gamma)](int level) { return 255 * std::pow(level / 255.0, power); });
}

void ChangeGamma(TDIB& image, double gamma) {
    ApplyLUT(image, CalcGammaLUT(gamma));
}

TGrayLut CalcEqualizeContrastLUT(const TDIB& image) {
    if (image.Colors() == 0 && image.PixelFormat() != pf24bit) ThrowOtherDepthRequired();
    THistoValues upTo = CalcHisto(image);
    // Each entry becomes the number of pixels at or below its level. If that is a quarter of the
    // image, the level is mapped to 64.
    std::partial_sum(upTo.begin(), upTo.end(), upTo.begin());
    return TableOf([&](int level) {
        return CheckedRatio(static_cast<double>(upTo[level]) * 255, 1.0 * image.Width() * image.Height());
    });
}

void EqualizeContrast(TDIB& image) {
    ApplyLUT(image, CalcEqualizeContrastLUT(image));
}

void ApplyLUTOnPalette(TDIB& image, const TGrayLut& lut) {
    // The index of an entry, not its former colour, selects the new grey. Entries beyond the
    // image's colours are not written.
    std::transform(lut.begin(), lut.begin() + image.Colors(), image.Palette().begin(), Gray);
}

void AutoContrast(TDIB& image, double extremePercentile) {
    if (image.PixelFormat() == pf8bit) StretchPercentiles(image, extremePercentile);
    if (image.PixelFormat() != pf24bit) return;
    TDIB lightness = GetLuminosity(image);
    // The luminosity is written back just when stretching changed it. Depths other than 8 and 24
    // bits pass through without an error.
    if (StretchPercentiles(lightness, extremePercentile)) SetLuminosity(image, lightness);
}

void AutoContrastMultiChannel(TDIB& image, double extremePercentile) {
    if (image.PixelFormat() == pf24bit)
        ChangeEachChannel(image, [&](TDIB& channel) { AutoContrast(channel, extremePercentile); });
}

void AutoWhiteBalance(TDIB& image) {
    ChangeEachChannel(image, [](TDIB& channel) {
        int low = 0;
        int high = 255;
        FindHistoBounds(CalcHisto(channel), 0, low, high);
        // A single level has no range to stretch, and a channel that already spans 0 to 255 needs
        // no change.
        if (low == high || (low == 0 && high == 255)) return;
        const TGrayLut stretched = Stretching(low, high);
        const TGrayLut centred =
            TableOf([middle = RoundedQuotient(low + high, 2)](int level) { return level + kMiddleGray - middle; });
        // Averages a full stretch with a plain shift of the middle to grey, which softens the
        // correction. For a channel from 50 to 150, level 150 is stretched to 255 and shifted to
        // about 178, giving 216.
        ApplyLUT(channel, TableOf([&](int level) { return (stretched[level] + centred[level]) / 2; }));
    });
}

void AutoColorEqualization(TDIB& image, int method, double slope) {
    ChangeEachChannel(image, [&](TDIB& channel) { EqualizeChannel(channel, method, slope); });
}

}  // namespace quorio
