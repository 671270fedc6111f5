/*
 * Derives single colours that stand for a page: its paper, its ink, its leaning towards a primary
 * colour, and its mean. Paper and ink share one path that branches on the storage depth: the
 * stored white or black value at 1 bit, a grey histogram at 8, and otherwise histograms of hue,
 * saturation and lightness on one side of Otsu's threshold. The leaning and the mean come from
 * walking over all pixels.
 */
#include "image/tone/page_colors.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "image/core/pixel_color.h"
#include "image/core/pixel_maps.h"
#include "image/core/requirements.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/line_sums.h"

namespace quorio {
namespace {

enum class Ground { Back, Fore };

template <class Visitor>
void ForEachColor(const TDIB& image, Visitor visit) {
    std::vector<RGBQUAD> colors(image.Width());
    for (int y = 0; y < image.Height(); ++y) {
        ReadRowColors(image, y, colors);
        for (const RGBQUAD color : colors) visit(color);
    }
}

/// Calls `visit(color, pixels)` for all pixels, in batches of one colour. A page has far fewer batches than pixels.
template <class Visitor>
void ForEachColorBatch(const TDIB& image, Visitor visit) {
    constexpr int kSlotBits = 14;
    constexpr uint32_t kGoldenRatio = 0x9E3779B1;
    struct Batch {
        int Color = 0;
        int64_t Pixels = 0;
    };
    std::vector<Batch> batches(1 << kSlotBits);
    const auto flush = [&](Batch& batch) {
        if (batch.Pixels > 0) visit(Value32ToColor(batch.Color), std::exchange(batch.Pixels, 0));
    };
    ForEachColor(image, [&](RGBQUAD color) {
        const int value = ColorToValue32(color);
        // The product wraps at 32 bits, and its top 14 bits pick one of 16,384 slots.
        Batch& batch = batches[value * kGoldenRatio >> (32 - kSlotBits)];
        // A slot holds one colour at a time. If it has 5 pixels of colour A when B arrives, A is
        // visited with 5, the count drops to 0 and B starts at 1. A colour can therefore be
        // visited more than once, so a visitor has to add up what it gets.
        if (batch.Color != value) flush(batch);
        batch = {value, batch.Pixels + 1};
    });
    // Without this, the colour that each slot still holds would go uncounted.
    for (Batch& batch : batches) flush(batch);
}

/// The lowest of the most frequent levels from `first` to `last`, if it is more frequent than `preferred`.
int ModeOf(const THistoValues& histo, int first = 0, int last = kWhiteLevel, int preferred = 0) {
    const auto* const mode = std::max_element(histo.begin() + first, histo.begin() + last + 1);
    return *mode > histo[preferred] ? static_cast<int>(mode - histo.begin()) : preferred;
}

// Reverses its own copy, so that the first maximum is the highest level. Levels 10 and 200 with
// equal counts move to 245 and 55; 55 is found first, and 255 - 55 gives 200.
int HighestModeOf(THistoValues histo) {
    std::reverse(histo.begin(), histo.end());
    return kWhiteLevel - ModeOf(histo);
}

int GrayOf(const TDIB& image, Ground ground) {
    const THistoValues histo = CalcHisto(image);
    const int threshold = OtsuThreshold(histo);
    // Paper is on the upper side unless the white value is 0, and ink is on the other side.
    const bool isUpperSide = (ground == Ground::Back) != (image.GetWhiteValue() == 0);
    if (isUpperSide) return ModeOf(histo, threshold, kWhiteLevel, kWhiteLevel);
    return ModeOf(histo, 0, threshold, ground == Ground::Back ? kWhiteLevel : 0);
}

// A pixel enters all three histograms or none, so an empty lightness histogram means that the
// others are empty too.
HSLHistos HistosOf(const TDIB& image, LevelRange lightnesses) {
    HSLHistos histos;
    ForEachColorBatch(image, [&](RGBQUAD color, int64_t pixels) {
        const THSL hsl = RGBToHSL(color);
        const int lightness = Round(hsl.Luminosity * kWhiteLevel);
        if (!lightnesses.Contains(lightness)) return;
        histos.Hue[Round(hsl.Hue * kWhiteLevel)] += pixels;
        histos.Saturation[Round(hsl.Saturation * kWhiteLevel)] += pixels;
        histos.Luminosity[lightness] += pixels;
    });
    return histos;
}

HSLHistos HistosOf(const TDIB& image, Ground ground) {
    const int threshold = OtsuThreshold(CalcHisto(image));
    if (ground == Ground::Back) return HistosOf(image, {threshold + 1, kWhiteLevel});

    // Ink of a single tone, as on a rendered page, lies at the threshold and not below it.
    const HSLHistos darker = HistosOf(image, {0, threshold - 1});
    return darker.Luminosity != THistoValues{} ? darker : HistosOf(image, {threshold, threshold});
}

// Joins three separate modes, so the result may be a colour that no pixel has. On a tie in
// lightness, paper takes the lowest level and ink the highest, in both cases the one nearest the
// threshold.
RGBQUAD ColorOf(const TDIB& image, Ground ground) {
    const HSLHistos histos = HistosOf(image, ground);
    const int lightness = ground == Ground::Back ? ModeOf(histos.Luminosity) : HighestModeOf(histos.Luminosity);
    const auto fraction = [](double level) { return level / kWhiteLevel; };
    return HSLToRGB({fraction(ModeOf(histos.Hue)), fraction(ModeOf(histos.Saturation)), fraction(lightness)});
}

int ValueOf(const TDIB& image, Ground ground) {
    switch (image.StorageBits()) {
        case 1: return ground == Ground::Back ? image.GetWhiteValue() : image.GetBlackValue();
        case 8: return GrayOf(image, ground);
        case 16: return ColorToValue16(ColorOf(image, ground));
        case 32: return ColorToValue32(ColorOf(image, ground));
        default: return ColorToValue24(ColorOf(image, ground));
    }
}

}  // namespace

int GetBackGroundColor(const TDIB& image) {
    return ValueOf(image, Ground::Back);
}

int GetBackGroundValue(const TDIB& image) {
    const int color = GetBackGroundColor(image);
    return image.PixelFormat() == pf4bit ? NearestPaletteEntry(image, Value24ToColor(color)) : color;
}

RGBQUAD GetBackGroundRGB(const TDIB& image) {
    const int paper = GetBackGroundColor(image);
    // At 8 bits the number is already a grey level, so it is not converted as a pixel value.
    if (image.PixelFormat() == pf8bit) return Gray(paper);
    return image.PixelFormat() == pf4bit ? Value24ToColor(paper) : ValueToColor(image, paper);
}

int GetForegroundColor(const TDIB& image) {
    return ValueOf(image, Ground::Fore);
}

std::string GetDominantPrimaryColor(const TDIB& image, int tolerance) {
    constexpr std::array kNames{"RED", "GREEN", "BLUE", "CYAN", "MAGENTA", "YELLOW"};
    constexpr int kChannels = 3;
    constexpr double kUncolouredPerVote = 10000;
    const int margin = ClampToByte(tolerance);

    // A channel above both others votes for its own colour, one below both for its complement.
    std::array<int64_t, kNames.size()> votes{};
    // One pixel can vote twice: with levels 200, 100, 20 and a margin of 30, red is 100 above the
    // next and votes RED, while blue is 80 below the next and votes YELLOW. The order of the names
    // matters, as a complement sits three places after its channel.
    ForEachColorBatch(image, [&](RGBQUAD color, int64_t pixels) {
        const std::array<int, kChannels> levels{color.Red, color.Green, color.Blue};
        for (int i = 0; i < kChannels; ++i) {
            const auto [low, high] = std::minmax(levels[(i + 1) % kChannels], levels[(i + 2) % kChannels]);
            if (levels[i] - high > margin) votes[i] += pixels;
            if (low - levels[i] > margin) votes[kChannels + i] += pixels;
        }
    });
    const double uncoloured = 1.0 * image.Width() * image.Height() - std::accumulate(votes.begin(), votes.end(), 0.0);
    auto* const most = std::max_element(votes.begin(), votes.end());
    // Without votes the six zeros tie, which gives "NONE". For 50,000 uncoloured pixels the bar is
    // 5, so it takes 6 votes.
    const bool dominates =
        std::count(votes.begin(), votes.end(), *most) == 1 && *most > Round(uncoloured / kUncolouredPerVote);
    return dominates ? kNames[most - votes.begin()] : "NONE";
}

int GetDominantRGBColor(const TDIB& image) {
    // The means below divide by the number of pixels, which must not be zero.
    RequirePixels(image);
    int64_t red = 0;
    int64_t green = 0;
    int64_t blue = 0;
    ForEachColor(image, [&](RGBQUAD color) {
        red += color.Red;
        green += color.Green;
        blue += color.Blue;
    });
    const int64_t pixels = int64_t{image.Width()} * image.Height();
    const auto mean = [pixels](int64_t sum) { return static_cast<int>(RoundedQuotient(sum, pixels)); };
    return ColorToValue24(Rgb(mean(red), mean(green), mean(blue)));
}

}  // namespace quorio
