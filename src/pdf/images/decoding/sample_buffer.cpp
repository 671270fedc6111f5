/*
 * Chooses a sample shape from the presence of a mask, the bitmap's depth and its palette. Without
 * a mask, indexed pixels keep their packed bytes; other bitmaps, and pictures with a mask, are
 * read as colours and split into 8-bit channels. With a mask, large 1-bit pictures are reduced
 * before that widening, and both images get one size before they are joined. A stencil keeps its
 * bits and gets a palette whose colour can be filled in later.
 */
#include "pdf/images/decoding/sample_buffer.h"

#include <algorithm>
#include <array>

namespace quorio::pdf {
namespace {

using namespace platform;

constexpr int kRgb = 3;

/// The longest side of a 1-bit picture that is to be widened to 32 bits.
constexpr int64_t kMaxBilevelSide = 6000;

/// Of an indexed or 24-bit bitmap.
TEngineImage CopyOfPixels(const TBitmap& bitmap) {
    const int components = bitmap.IsIndexed() ? 1 : kRgb;
    TEngineImage image(bitmap.Width(), bitmap.Height(), components, bitmap.BitsPerPixel() / components);
    for (int y = 0; y < bitmap.Height(); ++y) {
        // The bitmap sets the number of bytes, which must not exceed the stride of the new row; 10
        // pixels of 1 bit have a stride of 2.
        std::copy_n(bitmap.ScanLine(y).begin(), bitmap.RowBytes(), image.GetRowPointer(y).begin());
    }
    return image;
}

std::vector<uint8_t> PaletteBytes(std::span<const Argb> colours) {
    std::vector<uint8_t> bytes;
    for (const Argb colour : colours) {
        bytes.insert(bytes.end(), {BlueOf(colour), GreenOf(colour), RedOf(colour), AlphaOf(colour)});
    }
    return bytes;
}

TBitmap Limited(const TBitmap& bitmap) {
    const int64_t longer = std::max(bitmap.Width(), bitmap.Height());
    if (bitmap.BitsPerPixel() != 1 || longer <= kMaxBilevelSide) return bitmap;
    // Both sides shrink by the same ratio: 12000 by 3000 becomes 6000 by 1500. A very short side
    // would come out as 0, which `SetSizeScale` ignores, hence the lower bound.
    const auto reduced = [&](int side) { return std::max(static_cast<int>(side * kMaxBilevelSide / longer), 1); };
    TEngineImage bits = CopyOfPixels(bitmap);
    bits.SetSizeScale(reduced(bitmap.Width()), reduced(bitmap.Height()));
    TBitmap smaller(bits.Width(), bits.Height(), BitmapFormat::pf1bit);
    smaller.SetPalette(bitmap.Palette());
    for (int y = 0; y < bits.Height(); ++y) {
        std::copy_n(bits.GetRowPointer(y).begin(), smaller.RowBytes(), smaller.ScanLine(y).begin());
    }
    return smaller;
}

/// One 8-bit component for each of the channels.
template <size_t Count>
TEngineImage ChannelsOf(const TBitmap& bitmap, const std::array<int, Count>& shifts) {
    TEngineImage image(bitmap.Width(), bitmap.Height(), Count, 8);
    std::vector<Argb> colours(bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y) {
        bitmap.ReadColours(y, 0, colours);
        auto sample = image.GetRowPointer(y).begin();
        for (const Argb colour : colours) {
            for (const int shift : shifts) *sample++ = static_cast<uint8_t>(colour >> shift);
        }
    }
    return image;
}

constexpr int kBlueShift = 0;
constexpr int kGreenShift = 8;
constexpr int kRedShift = 16;

TEngineImage WithOpacity(const TBitmap& bitmap, const TBitmap& mask) {
    TEngineImage colours = ChannelsOf(Limited(bitmap), std::array{kRedShift, kGreenShift, kBlueShift});
    TEngineImage opacity = ChannelsOf(Limited(mask), std::array{kBlueShift});
    // `AddComponentFromImage` ignores an image of another size, so the sizes must agree first.
    // Width alone decides which image changes, and that one takes both sides of the other.
    if (colours.Width() < opacity.Width()) {
        colours.SetSizeScale(opacity.Width(), opacity.Height());
    } else {
        opacity.SetSizeScale(colours.Width(), colours.Height());
    }
    colours.AddComponentFromImage(opacity);
    return colours;
}

}  // namespace

void SampleBuffer::FillStencilColor(uint32_t color) {
    const auto colour = PaletteBytes(std::array{FromColorRef(color)});
    // Three of the four bytes are copied, so each entry keeps its opacity and the unpainted bit
    // stays transparent.
    for (size_t entry = 0; entry < Palette.size(); entry += sizeof(Argb))
        std::copy_n(colour.begin(), kRgb, &Palette[entry]);
}

SampleBuffer MakeSampleBuffer(const TBitmap& bitmap, const TBitmap* mask) {
    using enum SampleFormat;
    if (mask != nullptr) return {Rgba, WithOpacity(bitmap, *mask), {}};
    if (!bitmap.IsIndexed()) return {Bgr, ChannelsOf(bitmap, std::array{kBlueShift, kGreenShift, kRedShift}), {}};
    if (bitmap.IsGreyScale()) return {Grey, CopyOfPixels(bitmap), {}};
    const auto palette = bitmap.Palette();
    if (bitmap.BitsPerPixel() > 1) return {Indexed, CopyOfPixels(bitmap), PaletteBytes(palette)};

    const bool isNegative = palette[0] == kWhite && palette[1] == kBlack;
    if (!isNegative && (palette[0] != kBlack || palette[1] != kWhite)) {
        return {TwoColours, CopyOfPixels(bitmap), PaletteBytes(palette)};
    }
    // No palette goes with this format, so bit 0 must mean black; pixels with white first are
    // complemented to fit.
    SampleBuffer buffer{BlackAndWhite, CopyOfPixels(bitmap), {}};
    if (isNegative) buffer.Image.Invert();
    return buffer;
}

SampleBuffer MakeStencilBuffer(const TBitmap& stencil, int paintedBit) {
    std::array<Argb, 2> palette{kTransparent, kTransparent};
    // The bit serves as an index and must be 0 or 1.
    palette[paintedBit] = kBlack;
    return {SampleFormat::TwoColours, CopyOfPixels(stencil), PaletteBytes(palette)};
}

}  // namespace quorio::pdf
