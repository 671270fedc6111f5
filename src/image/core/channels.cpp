/*
 * Splits a 24-bit image into 8-bit planes, and builds or changes colours from such planes. Hue,
 * saturation and luminosity go through `RGBToHSL` in one shared sampler. The way back passes
 * through `ChannelTriple`, which checks the three planes and hands each pixel's levels to a
 * function that chooses the colour: `AsItIs` keeps them, `WithEstimatedBlue` works out blue for a
 * scanner with only red and green light. The in-place operations check first and then run
 * `RecolorPixels`.
 */
#include "image/core/channels.h"

#include <cstdlib>
#include <numeric>

#include "base/errors.h"
#include "image/core/gray.h"
#include "image/core/pixel_maps.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

void RequireCovers(const TDIB& channel, const TDIB& image) {
    // `RequireSameSize` is reached only when a side is too short, so it supplies the error while a
    // larger channel passes.
    if (channel.Width() < image.Width() || channel.Height() < image.Height()) RequireSameSize(channel, image);
}

void RequireChannelOf(const TDIB& channel, const TDIB& image) {
    RequireFormat(image, pf24bit);
    RequireFormat(channel, pf8bit);
    RequireCovers(channel, image);
}

TDIB GetHSLChannel(const TDIB& image, double THSL::*channel, int xStep = 1, int yStep = 1) {
    RequireFormat(image, pf24bit);
    // Division drops the remainder: a width of 10 with a step of 3 gives 3 levels, from columns 0,
    // 3 and 6, so the last read stays inside the row. A resolution of 300 becomes 100.
    TDIB levels(image.Width() / xStep, image.Height() / yStep, pf8bit, Round(1.0 * image.XResolution() / xStep),
                Round(1.0 * image.YResolution() / yStep));
    for (int y = 0; y < levels.Height(); ++y) {
        const uint8_t* from = image.Row(y * yStep);
        uint8_t* to = levels.Row(y);
        for (int x = 0; x < levels.Width(); ++x) {
            to[x] = ClampToByte(Round(RGBToHSL(ColorAt(from, static_cast<size_t>(x) * xStep)).*channel * 255));
        }
    }
    return levels;
}

/// Three images of one depth, read as the channels of one colour.
class ChannelTriple {
public:
    // A 4-bit level of 15 times 17 gives 255. The factor is taken from red alone, which is enough
    // because the body refuses planes of differing depth.
    ChannelTriple(const TDIB& red, const TDIB& green, const TDIB& third, const std::string& thirdName)
        : FRed(red), FGreen(green), FThird(third), FFactor(red.PixelFormat() == pf4bit ? 17 : 1) {
        if (red.BitCount() != green.BitCount() || red.BitCount() != third.BitCount()) {
            throw EQuorvaleException("R, G and " + thirdName + " channels havent same bit depth !");
        }
    }

    /// Gives each pixel the colour `combine(channels)`; the third channel stands in the place of blue.
    template <class Combine>
    void Fill(TDIB& image, Combine combine) const {
        RequireFormat(image, pf24bit);
        for (const TDIB* channel : {&FRed, &FGreen, &FThird}) RequireCovers(*channel, image);
        RecolorPixels(image, [&](RGBQUAD, int x, int y) {
            const auto level = [&](const TDIB& channel) { return FFactor * channel.GetPixelValue(x, y); };
            return combine(Rgb(level(FRed), level(FGreen), level(FThird)));
        });
    }

    template <class Combine>
    TDIB NewImage(Combine combine) const {
        TDIB image(std::min({FRed.Width(), FGreen.Width(), FThird.Width()}),
                   std::min({FRed.Height(), FGreen.Height(), FThird.Height()}), pf24bit, FRed.XResolution(),
                   FRed.YResolution());
        Fill(image, combine);
        return image;
    }

private:
    // Borrowed, so the images must outlive the triple; here each triple lives for one statement.
    const TDIB& FRed;
    const TDIB& FGreen;
    const TDIB& FThird;
    int FFactor;
};

RGBQUAD AsItIs(RGBQUAD channels) {
    return channels;
}

/// For each share of the weighted grey, the highest blue that has it.
TGrayLut BlueOfShares() {
    TGrayLut blues{};
    std::iota(blues.begin(), blues.end(), 0);
    // Going upwards lets the highest blue win: 5 to 13 all have share 1, so entry 1 becomes 13. No
    // blue has a share above 28, so later entries keep their own index.
    for (int blue = 0; blue < 256; ++blue) blues[BlueWeights[blue]] = static_cast<uint8_t>(blue);
    return blues;
}

/// Where the three scans agree the pixel is grey; elsewhere blue is the brightness that they leave unexplained.
RGBQUAD WithEstimatedBlue(RGBQUAD channels, const TGrayLut& blueOfShares) {
    constexpr int kGrayTolerance = 28;
    const int red = channels.Red;
    const int green = channels.Green;
    const int both = ClampToByte(RoundedQuotient(channels.Blue * 11, 10));
    if (std::abs(red - green) < kGrayTolerance && std::abs(green - both) < kGrayTolerance) return Rgb(red, green, both);
    // The weights add up to 100, so this is never negative. Levels 100, 60 and a third scan of 60
    // give 66 for `both`, a grey of 73 and 27 unexplained, which the table turns into blue 249.
    const int unexplained = std::max({red, green, both}) - RoundedQuotient(30 * red + 59 * green + 11 * both, 100);
    return Rgb(red, green, unexplained > 0 ? blueOfShares[unexplained] : 0);
}

}  // namespace

TDIB GetRedChannel(const TDIB& image) {
    return GrayCopy(image, gcRedComponent);
}

TDIB GetGreenChannel(const TDIB& image) {
    return GrayCopy(image, gcGreenComponent);
}

TDIB GetBlueChannel(const TDIB& image) {
    return GrayCopy(image, gcBlueComponent);
}

void GetRGBChannels(const TDIB& image, TDIB& red, TDIB& green, TDIB& blue) {
    for (const TDIB* channel : {&red, &green, &blue}) RequireChannelOf(*channel, image);
    // Only the part under `image` is written; the margin of a larger plane keeps its content.
    for (int y = 0; y < image.Height(); ++y) {
        ColorsToGrays(image.Row(y), red.Row(y), image.Width(), gcRedComponent);
        ColorsToGrays(image.Row(y), green.Row(y), image.Width(), gcGreenComponent);
        ColorsToGrays(image.Row(y), blue.Row(y), image.Width(), gcBlueComponent);
    }
}

TDIB GetHue(const TDIB& image) {
    return GetHSLChannel(image, &THSL::Hue);
}

TDIB GetHueByte(const TDIB& image) {
    return GetHue(image);
}

TDIB GetLuminosity(const TDIB& image) {
    return GetHSLChannel(image, &THSL::Luminosity);
}

TDIB GetSaturation(const TDIB& image, int xStep, int yStep) {
    // Steps below 1 count as 1, which also keeps the sampler from dividing by 0.
    return GetHSLChannel(image, &THSL::Saturation, std::max(xStep, 1), std::max(yStep, 1));
}

void GetHSLChannels(const TDIB& image, TDIB& hue, TDIB& saturation, TDIB& luminosity) {
    // `hue` and `saturation` must not be `image` itself, since the next call would read the
    // replaced plane.
    hue = GetHue(image);
    saturation = GetSaturation(image);
    luminosity = GetLuminosity(image);
}

void Desaturate(TDIB& image) {
    RequireFormat(image, pf24bit);
    RecolorPixels(image, [](RGBQUAD color, int, int) { return Gray(ColorToGray(color, gcMax)); });
}

void Saturate(TDIB& image) {
    RequireFormat(image, pf24bit);
    RecolorPixels(image, [](RGBQUAD color, int, int) {
        const THSL old = RGBToHSL(color);
        // Grey 128 becomes (255, 1, 1), but black and white stay, as no saturation changes
        // luminosity 0 or 1.
        return HSLToRGB({old.Hue, 1, old.Luminosity});
    });
}

void SetLuminosity(TDIB& image, const TDIB& luminosity) {
    RequireChannelOf(luminosity, image);
    RecolorPixels(image, [&](RGBQUAD color, int x, int y) {
        const THSL old = RGBToHSL(color);
        // A pixel without saturation stays grey and takes the level itself: 100 gives (100, 100,
        // 100).
        return HSLToRGB({old.Hue, old.Saturation, luminosity.Row(y)[x] / 255.0});
    });
}

void SetRGBChannels(TDIB& image, const TDIB& red, const TDIB& green, const TDIB& blue) {
    ChannelTriple(red, green, blue, "B").Fill(image, AsItIs);
}

TDIB NewColorImageFromChannels(const TDIB& red, const TDIB& green, const TDIB& blue) {
    return ChannelTriple(red, green, blue, "B").NewImage(AsItIs);
}

TDIB NewColorImageFromPR2Channels(const TDIB& red, const TDIB& green, const TDIB& redGreen) {
    const TGrayLut blueOfShares = BlueOfShares();
    return ChannelTriple(red, green, redGreen, "RG").NewImage([&](RGBQUAD channels) {
        return WithEstimatedBlue(channels, blueOfShares);
    });
}

}  // namespace quorio
