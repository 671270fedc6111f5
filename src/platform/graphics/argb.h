// Colours of the graphics layer, and the arithmetic of laying one over another.
//
// An `Argb` is 0xAARRGGBB, which in memory is blue, green, red, alpha: a pixel of a 32-bit bitmap. Documents and device
// contexts use 0x00BBGGRR instead; `FromColorRef` and `ToColorRef` translate.
//
// Blending works on premultiplied colours, whose channels are already scaled by their alpha, and on two channels at a
// time: every other byte of the word is masked out, which leaves each channel room for a 16-bit product.

#pragma once

#include <algorithm>
#include <cstdint>

namespace quorio::platform {

using Argb = uint32_t;

inline constexpr uint8_t kOpaque = 255;
inline constexpr Argb kTransparent = 0;
inline constexpr Argb kBlack = 0xFF000000;
inline constexpr Argb kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kEvenChannels = 0x00FF00FF;

constexpr Argb MakeArgb(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = kOpaque) {
    return Argb{alpha} << 24 | Argb{red} << 16 | Argb{green} << 8 | blue;
}
constexpr Argb MakeGrey(uint8_t level) {
    return MakeArgb(level, level, level);
}

constexpr uint8_t AlphaOf(Argb colour) {
    return static_cast<uint8_t>(colour >> 24);
}
constexpr uint8_t RedOf(Argb colour) {
    return static_cast<uint8_t>(colour >> 16);
}
constexpr uint8_t GreenOf(Argb colour) {
    return static_cast<uint8_t>(colour >> 8);
}
constexpr uint8_t BlueOf(Argb colour) {
    return static_cast<uint8_t>(colour);
}

constexpr Argb WithAlpha(Argb colour, uint8_t alpha) {
    return (colour & ~kBlack) | Argb{alpha} << 24;
}

constexpr Argb FromColorRef(uint32_t colorRef, uint8_t alpha = kOpaque) {
    return MakeArgb(BlueOf(colorRef), GreenOf(colorRef), RedOf(colorRef), alpha);
}
constexpr uint32_t ToColorRef(Argb colour) {
    return FromColorRef(colour, 0);
}

/// The brightness by the weights of BT.601; a grey keeps its level.
constexpr uint8_t LumaOf(Argb colour) {
    return static_cast<uint8_t>((77 * RedOf(colour) + 150 * GreenOf(colour) + 29 * BlueOf(colour) + 128) >> 8);
}

/// All four channels times `factor` / 255, rounded.
constexpr Argb Scaled(Argb colour, uint32_t factor) {
    const auto scale = [factor](uint32_t channels) {
        const uint32_t product = (channels & kEvenChannels) * factor + 0x00800080;
        return (product + (product >> 8 & kEvenChannels)) >> 8 & kEvenChannels;
    };
    return scale(colour) | scale(colour >> 8) << 8;
}

constexpr Argb Premultiplied(Argb colour) {
    return Scaled(colour | kBlack, AlphaOf(colour));
}

constexpr Argb Unpremultiplied(Argb colour) {
    const int alpha = AlphaOf(colour);
    if (alpha == 0 || alpha == kOpaque) return colour;
    const auto restore = [alpha](int channel) {
        return static_cast<uint8_t>(std::min((channel * kOpaque + alpha / 2) / alpha, 255));
    };
    return MakeArgb(restore(RedOf(colour)), restore(GreenOf(colour)), restore(BlueOf(colour)), AlphaOf(colour));
}

/// The premultiplied `source` laid over the premultiplied `backdrop`.
constexpr Argb Over(Argb source, Argb backdrop) {
    return source + Scaled(backdrop, kOpaque - AlphaOf(source));
}

inline constexpr uint32_t kWholeShare = 256;

/// A level from 0 to 255 as a share from 0 to `kWholeShare`.
constexpr uint32_t ShareOf(uint8_t level) {
    return level + (level >> 7);
}

/// `share` / `kWholeShare` of the way from one colour to the other.
constexpr Argb Mixed(Argb from, Argb to, uint32_t share) {
    const auto mix = [share](uint32_t first, uint32_t second) {
        const uint32_t sum = (first & kEvenChannels) * (kWholeShare - share) + (second & kEvenChannels) * share;
        return (sum + 0x00800080) >> 8 & kEvenChannels;
    };
    return mix(from, to) | mix(from >> 8, to >> 8) << 8;
}

}  // namespace quorio::platform
