/*
 * Changes an image's depth by running short chains of single steps. `SetPixelFormat` picks a list
 * for the wanted depth and `TakeSteps` walks it once, so the order of a list is the path through
 * the depths. The steps defined here check their source depth, build a new image by pixel value,
 * colour-table entry or whole row, and hand it to `ReplaceContent`. Rows between 1 and 8 bits have
 * their own routines, which handle eight pixels at a time.
 */
#include "image/core/conversion.h"

#include <cstring>

#include "base/errors.h"
#include "image/core/bit_runs.h"
#include "image/core/palette.h"
#include "image/core/pixel_maps.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

struct Step {
    TPixelFormat Source;
    void (*Convert)(TDIB&);
};

void TrueColorToWeightedGray(TDIB& image) {
    TrueColorToGray256(image, gcWeighed);
}

constexpr Step kDropSpareByte{pf32bit, TrueColor32ToTrueColor};
constexpr Step kDropColor{pf24bit, TrueColorToWeightedGray};
constexpr Step kWidenMono{pf1bit, MonoToGray256};
constexpr Step kWidenGray16{pf4bit, Gray16ToGray256};

/// Takes each step that starts from the depth which the image has by then.
void TakeSteps(TDIB& image, std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        // The depth is read afresh each time: asked for 1 bit, a 32-bit image becomes 24-bit, then
        // 8-bit, then mono.
        if (image.PixelFormat() == step.Source) step.Convert(image);
    }
}

TDIB WithSixteenGrays(TDIB image) {
    // Index 15 gives 255, so the sixteen entries run evenly from black to white.
    for (int index = 0; index < image.Colors(); ++index) image.Palette()[index] = Gray(17 * index);
    return image;
}

/// The top bits of up to eight bytes. The multiplication moves each of them to its place in the highest byte.
uint8_t TopBits(const uint8_t* bytes, size_t count) {
    uint64_t word = 0;
    // Bytes beyond `count` stay 0, so a short last group pads its bits with 0 and nothing past the
    // row is read.
    std::memcpy(&word, bytes, count);
    // On a little-endian machine the first byte is the lowest in the word and ends as the highest
    // bit: 200, six zeros and 130 give 0x81.
    return static_cast<uint8_t>((word >> 7 & 0x0101010101010101) * 0x8040201008040201 >> 56);
}

void PackRow(const uint8_t* grays, uint8_t* bits, size_t width) {
    const size_t wholeBytes = width / 8;
    for (size_t i = 0; i < wholeBytes; ++i) bits[i] = TopBits(grays + 8 * i, 8);
    if (width % 8 != 0) bits[wholeBytes] = TopBits(grays + 8 * wholeBytes, width % 8);
}

void UnpackRow(const uint8_t* bits, uint8_t* grays, size_t width) {
    const auto unpack = [=](size_t i, size_t count) {
        const uint64_t levels = kBitsAsBytes[bits[i]] * 255;
        // Only `count` bytes are written, so a width of 10 ends after two levels of the second
        // group.
        std::memcpy(grays + 8 * i, &levels, count);
    };
    for (size_t i = 0; i < width / 8; ++i) unpack(i, 8);
    if (width % 8 != 0) unpack(width / 8, width % 8);
}

}  // namespace

void SetPixelFormat(TDIB& image, TPixelFormat format) {
    // An 8-bit image asked for 8 bits returns here, so its colour table is not touched.
    if (format == image.PixelFormat()) return;
    switch (format) {
        case pf1bit:
            return TakeSteps(image, {kDropSpareByte, kDropColor, {pf8bit, Gray256ToMono}, {pf4bit, Gray16ToMono}});
        case pf4bit:
            return TakeSteps(image, {kDropSpareByte, kDropColor, {pf8bit, Gray256ToGray16}, {pf1bit, MonoToGray16}});
        case pf8bit:
            TakeSteps(image, {kDropSpareByte, kDropColor, {pf16bit, TwoByteToGray256}, kWidenMono, kWidenGray16});
            return FixGrayPalette(image);
        case pf16bit:
            return TakeSteps(image,
                             {{pf24bit, TrueColorToTwoByte}, kWidenMono, kWidenGray16, {pf8bit, Gray256ToTwoByte}});
        case pf24bit:
            // A 4-bit image goes straight through its table and keeps its colours; by way of 8
            // bits, `Gray16ToGray256` would average them.
            return TakeSteps(image,
                             {kDropSpareByte, kWidenMono, {pf4bit, Gray16ToTrueColor}, {pf8bit, Gray256ToTrueColor}});
        default: throw EQuorvaleException("Function not available :-(");
    }
}

void TrueColor32ToTrueColor(TDIB& image) {
    RequireFormat(image, pf32bit);
    // Red and blue change places: pure red is 0xFF0000 in 32 bits and 0x0000FF in 24.
    image.ReplaceContent(MapValues<32, 24>(image, [](int value) { return ColorToValue24(Value32ToColor(value)); }));
}

void TrueColorToTwoByte(TDIB& image) {
    RequireFormat(image, pf24bit);
    image.ReplaceContent(MapValues<24, 16>(image, [](int value) { return ColorToValue16(Value24ToColor(value)); }));
}

void TwoByteToGray256(TDIB& image) {
    RequireFormat(image, pf16bit);
    image.ReplaceContent(MapValues<16, 8>(image, [](int value) { return value & 0xFF; }));
}

void Gray256ToTrueColor(TDIB& image) {
    RequireFormat(image, pf8bit);
    image.ReplaceContent(MapEntries<8, 24>(image, ColorToValue24));
}

void Gray256ToTwoByte(TDIB& image) {
    RequireFormat(image, pf8bit);
    image.ReplaceContent(MapEntries<8, 16>(image, ColorToValue16));
}

void Gray16ToTrueColor(TDIB& image) {
    RequireFormat(image, pf4bit);
    image.ReplaceContent(MapEntries<4, 24>(image, ColorToValue24));
}

void Gray16ToGray256(TDIB& image) {
    RequireFormat(image, pf4bit);
    image.ReplaceContent(
        MapEntries<4, 8>(image, [](RGBQUAD color) { return (color.Red + color.Green + color.Blue) / 3; }));
}

void Gray256ToMono(TDIB& image) {
    RequireFormat(image, pf8bit);
    image.ReplaceContent(MapRows(image, pf1bit, PackRow));
}

void Gray16ToMono(TDIB& image) {
    RequireFormat(image, pf4bit);
    image.ReplaceContent(MapValues<4, 1>(image, [](int value) { return value != 0; }));
}

void Gray256ToGray16(TDIB& image) {
    RequireFormat(image, pf8bit);
    // Level 200 becomes index 12, whose entry is grey 204.
    image.ReplaceContent(WithSixteenGrays(MapValues<8, 4>(image, [](int value) { return value >> 4; })));
}

void MonoToGray256(TDIB& image) {
    RequireFormat(image, pf1bit);
    image.ReplaceContent(MapRows(image, pf8bit, UnpackRow));
}

void MonoToGray16(TDIB& image) {
    RequireFormat(image, pf1bit);
    image.ReplaceContent(WithSixteenGrays(MapValues<1, 4>(image, [](int value) { return 15 * value; })));
}

void ConvertToSepia(TDIB& image, uint8_t depth) {
    SetPixelFormat(image, pf24bit);
    if (image.PixelFormat() != pf24bit) return;
    RecolorPixels(image, [depth](RGBQUAD color, int, int) {
        const int gray = ColorToGray(color, gcAverage);
        // With a depth of 20, grey 100 becomes (140, 120, 100). Only the raised channels can pass
        // 255, so only they are clamped.
        return Rgb(ClampToByte(gray + 2 * depth), ClampToByte(gray + depth), gray);
    });
}

}  // namespace quorio
