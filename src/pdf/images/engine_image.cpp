/*
 * Keeps samples packed in one byte vector and reaches them through an accessor that is chosen once
 * per operation for the current depth. Operations that change the shape build a second image, fill
 * it row by row and move it into place at the end, so an exception on the way leaves the old one
 * intact. The others write into the existing bytes. Row access goes through `GetRowPointer`, whose
 * empty span for a row outside the image is what the reading and writing methods test. BMP output
 * is put together from a header block and padded copies of the rows.
 */
#include "pdf/images/engine_image.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/limits.h"
#include "base/numbers.h"
#include "platform/graphics/bmp_file.h"

namespace quorio::pdf {
namespace {

constexpr int kPaletteEntryBytes = 3;

bool IsDepth(int bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

/// Access to the samples of a row at one depth.
template <int Depth>
struct Samples {
    static constexpr int kMax = (1 << Depth) - 1;

    // Below 16 bits, the byte is found first and the sample is then shifted down to its low end.
    // At depth 2, index 5 lies in byte 1 and is shifted by 8 - 2 - 2 = 4.
    static int Get(ByteSpan row, size_t index) {
        if constexpr (Depth == 16) {
            return row[2 * index] << 8 | row[2 * index + 1];
        } else {
            return row[index / (8 / Depth)] >> Shift(index) & kMax;
        }
    }

    static void Set(MutableByteSpan row, size_t index, int value) {
        if constexpr (Depth == 16) {
            row[2 * index] = static_cast<uint8_t>(value >> 8);
            row[2 * index + 1] = static_cast<uint8_t>(value);
        } else {
            uint8_t& byte = row[index / (8 / Depth)];
            // The old bits are cleared before the new ones go in, and the value is masked so that
            // it cannot spill into its neighbours: 5 at depth 2 is stored as 1.
            byte = static_cast<uint8_t>((byte & ~(kMax << Shift(index))) | (value & kMax) << Shift(index));
        }
    }

    static int Shift(size_t index) { return 8 - Depth - static_cast<int>(index * Depth % 8); }
};

/// Chooses the depth once, outside the caller's loop.
template <class Action>
void VisitDepth(int depth, Action action) {
    // The default stands for 16 bits, so a depth must have passed `IsDepth` before it gets here;
    // the constructor sees to that.
    switch (depth) {
        case 1: return action(Samples<1>{});
        case 2: return action(Samples<2>{});
        case 4: return action(Samples<4>{});
        case 8: return action(Samples<8>{});
        default: return action(Samples<16>{});
    }
}

void CopyWhatFits(ByteSpan source, MutableByteSpan target) {
    std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}

struct BmpLayout {
    int Components;
    bool SwapRedAndBlue;
};

// BMP stores blue first, so the formats with red first ask for a swap. The 1-bit format has no
// layout, and `GenerateBitmap` then writes nothing.
std::optional<BmpLayout> LayoutOf(TEngineImageBitmapFormat format) {
    using enum TEngineImageBitmapFormat;
    switch (format) {
        case bf24BitRGB: return BmpLayout{3, true};
        case bf24BitBGR: return BmpLayout{3, false};
        case bf8BitGray: return BmpLayout{1, false};
        case bf32BitRGBA: return BmpLayout{4, true};
        case bf1BitGray: break;
    }
    return std::nullopt;
}

/// Everything that precedes the pixels in the BMP file of an image of 8-bit components.
std::string BmpHeaders(const TEngineImage& image, size_t pixelBytes) {
    constexpr uint32_t kInfoHeaderSize = 40;
    constexpr uint32_t kAlphaInfoHeaderSize = 108;
    constexpr uint32_t kBitFields = 3;
    constexpr uint32_t kPixelsPerMetre = 2835;
    constexpr uint32_t kChannelMasks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    constexpr uint32_t kSystemColourSpace = 0x57696E20;

    const bool hasAlpha = image.Components() == 4;
    const uint32_t infoSize = hasAlpha ? kAlphaInfoHeaderSize : kInfoHeaderSize;
    // BMP has no plain grey format: one 8-bit component is an index, and needs a palette of 256
    // entries of 4 bytes in front of the pixels.
    const uint32_t greys = image.Components() == 1 ? 256 : 0;
    const uint32_t pixelOffset = platform::kBmpFileHeaderSize + infoSize + 4 * greys;

    std::string headers(platform::kBmpSignature);
    AppendU32LE(headers, Narrow<uint32_t>(pixelOffset + pixelBytes));
    AppendU32LE(headers, 0);  // reserved
    AppendU32LE(headers, pixelOffset);
    AppendU32LE(headers, infoSize);
    AppendU32LE(headers, image.Width());
    // A positive height announces the bottom row first, which is the order in which
    // `GenerateBitmap` writes.
    AppendU32LE(headers, image.Height());
    AppendU16LE(headers, 1);  // planes
    AppendU16LE(headers, 8 * image.Components());
    AppendU32LE(headers, hasAlpha ? kBitFields : 0);
    AppendU32LE(headers, pixelBytes);
    AppendU32LE(headers, kPixelsPerMetre);
    AppendU32LE(headers, kPixelsPerMetre);
    AppendU32LE(headers, greys);
    AppendU32LE(headers, 0);  // important colours
    // Only the longer header has room for the masks that give the fourth byte a meaning. The
    // fields set so far take 60 of its 108 bytes, and `resize` fills the rest with zeros.
    if (hasAlpha) {
        for (const uint32_t mask : kChannelMasks) AppendU32LE(headers, mask);
        AppendU32LE(headers, kSystemColourSpace);
        headers.resize(platform::kBmpFileHeaderSize + infoSize);
    }
    for (uint32_t grey = 0; grey < greys; ++grey) AppendU32LE(headers, grey << 16 | grey << 8 | grey);
    return headers;
}

}  // namespace

TEngineImage::TEngineImage(int width, int height, int components, int bitsPerComponent) {
    if (width > 0 && height > 0 && components > 0 && IsDepth(bitsPerComponent)) {
        // Dividing first avoids overflow and leaves room for the padding. If 10 bytes were allowed
        // for 3 rows, each could have 3 bytes or 24 bits; 80 / 3 would admit 26 bits, which need a
        // fourth byte.
        const int64_t maxRowBits = kMaxImageBytes / height * 8;
        if (int64_t{width} * components > maxRowBits / bitsPerComponent) throw ELimitError("The image is too large.");
        FWidth = width;
        FHeight = height;
        FComponents = components;
        FBitsPerComponent = bitsPerComponent;
        // `SamplesPerRow` reads the width and the components, so they must be set by now. Ten
        // pixels of three 1-bit components are 30 bits, hence 4 bytes.
        FStride = static_cast<int>(CeilDiv(SamplesPerRow() * bitsPerComponent, 8));
    }
    // When the arguments were refused, the member defaults still hold and this makes a single zero
    // byte.
    FImageData.resize(static_cast<size_t>(FStride) * FHeight);
}

MutableByteSpan TEngineImage::GetRowPointer(int row) {
    if (row < 0 || row >= FHeight) return {};
    return GetDataPointer().subspan(static_cast<size_t>(row) * FStride, FStride);
}

ByteSpan TEngineImage::GetRowPointer(int row) const {
    // The cast is harmless because the other overload changes nothing itself and its result
    // becomes read-only here.
    return const_cast<TEngineImage&>(*this).GetRowPointer(row);
}

void TEngineImage::SetFromPointer(ByteSpan source) {
    CopyWhatFits(source, FImageData);
}

void TEngineImage::GetRowValues(int row, std::vector<int>& values) const {
    const ByteSpan bytes = GetRowPointer(row);
    // With no values the loop below does not run, so the empty span of a row outside the image is
    // not read.
    values.resize(bytes.empty() ? 0 : SamplesPerRow());
    VisitDepth(FBitsPerComponent, [&](auto samples) {
        for (size_t i = 0; i < values.size(); ++i) values[i] = samples.Get(bytes, i);
    });
}

void TEngineImage::SetRowValues(int row, std::span<const int> values) {
    const MutableByteSpan bytes = GetRowPointer(row);
    if (bytes.empty() || values.size() != SamplesPerRow()) return;
    // This byte may hold samples too, but the loop rewrites every one of them.
    bytes.back() = 0;  // the padding bits
    VisitDepth(FBitsPerComponent, [&](auto samples) {
        for (size_t i = 0; i < values.size(); ++i) samples.Set(bytes, i, values[i]);
    });
}

void TEngineImage::SetValue(int x, int y, int component, int value) {
    const MutableByteSpan bytes = GetRowPointer(y);
    if (bytes.empty() || x < 0 || x >= FWidth || component < 0 || component >= FComponents || value > MaxValue())
        return;
    // Components lie side by side: with three of them, component 1 of pixel 2 is sample 7.
    const size_t index = static_cast<size_t>(x) * FComponents + component;
    VisitDepth(FBitsPerComponent, [&](auto samples) { samples.Set(bytes, index, value); });
}

void TEngineImage::SetBitsPerComponent(int bitsPerComponent, bool rescale) {
    if (bitsPerComponent == FBitsPerComponent || !IsDepth(bitsPerComponent)) return;
    TEngineImage result(FWidth, FHeight, FComponents, bitsPerComponent);
    // Each possible old value is converted once, at most 65536 of them. From 4 to 8 bits, 7
    // becomes 7 * 255 / 15 = 119 with rescaling and stays 7 without; from 4 to 2 bits without it,
    // 9 is cut to 3. Equal depths have returned above, so the largest product is 65535 * 255,
    // which fits an `int`.
    std::vector<int> converted(MaxValue() + 1);
    for (int value = 0; value <= MaxValue(); ++value) {
        converted[value] =
            rescale ? RoundedQuotient(value * result.MaxValue(), MaxValue()) : std::min(value, result.MaxValue());
    }
    std::vector<int> values;
    for (int y = 0; y < FHeight; ++y) {
        GetRowValues(y, values);
        for (int& value : values) value = converted[value];
        result.SetRowValues(y, values);
    }
    *this = std::move(result);
}

void TEngineImage::ApplyPalette(ByteSpan palette) {
    if (palette.size() % kPaletteEntryBytes != 0) return;
    TEngineImage result(FWidth, FHeight, kPaletteEntryBytes, 8);
    std::vector<int> indices;
    for (int y = 0; y < FHeight; ++y) {
        GetRowValues(y, indices);
        const MutableByteSpan target = result.GetRowPointer(y);
        for (int x = 0; x < FWidth; ++x) {
            const size_t entry = static_cast<size_t>(indices[x]) * kPaletteEntryBytes;
            // The palette's size is a multiple of three, so an entry that begins inside it also
            // ends inside it. With 6 bytes, index 1 is copied and index 2 leaves the zeros of the
            // new image.
            if (entry < palette.size())
                std::copy_n(&palette[entry], kPaletteEntryBytes, &target[x * kPaletteEntryBytes]);
        }
    }
    *this = std::move(result);
}

void TEngineImage::AddComponentFromImage(const TEngineImage& other) {
    const bool sameShape =
        other.FWidth == FWidth && other.FHeight == FHeight && other.FBitsPerComponent == FBitsPerComponent;
    if (!sameShape || other.FComponents != 1) return;
    TEngineImage result(FWidth, FHeight, CheckedAdd(FComponents, 1), FBitsPerComponent);
    VisitDepth(FBitsPerComponent, [&, width = FWidth, components = FComponents](auto samples) {
        for (int y = 0; y < FHeight; ++y) {
            const ByteSpan own = GetRowPointer(y);
            const ByteSpan added = other.GetRowPointer(y);
            const MutableByteSpan target = result.GetRowPointer(y);
            // Both counters run on through the whole row. With three components of its own, pixel
            // 2 reads samples 6 to 8, writes them to 8 to 10 and gets the added one at 11.
            size_t from = 0;
            size_t to = 0;
            for (int x = 0; x < width; ++x) {
                for (int i = 0; i < components; ++i) samples.Set(target, to++, samples.Get(own, from++));
                samples.Set(target, to++, samples.Get(added, x));
            }
        }
    });
    *this = std::move(result);
}

void TEngineImage::Invert() {
    for (uint8_t& byte : FImageData) byte = static_cast<uint8_t>(~byte);
    if (FBitsPerComponent == 1) return;
    // Complementing has turned the padding round as well, and it is cleared again except at 1 bit,
    // which returned above. Three 2-bit samples leave 2 bits, so the last byte is masked with
    // 0xFC.
    const auto paddingBits = static_cast<int>(size_t{8} * FStride - SamplesPerRow() * FBitsPerComponent);
    for (int y = 0; y < FHeight; ++y) GetRowPointer(y).back() &= static_cast<uint8_t>(0xFF << paddingBits);
}

void TEngineImage::SetSizeScale(int width, int height, TEngineImageTransformMethod /*method*/) {
    if (width < 1 || height < 1) return;
    TEngineImage result(width, height, FComponents, FBitsPerComponent);
    std::vector<size_t> firstSamples(width);
    // The division comes before the multiplication by the components, so that each position is the
    // start of a pixel. Stretching 4 columns to 6 takes columns 0, 0, 1, 2, 2 and 3.
    for (int x = 0; x < width; ++x) firstSamples[x] = int64_t{FWidth} * x / width * FComponents;

    const auto sourceRow = [&](int y) { return static_cast<int>(int64_t{FHeight} * y / height); };
    VisitDepth(FBitsPerComponent, [&, components = FComponents](auto samples) {
        for (int y = 0; y < height; ++y) {
            const MutableByteSpan target = result.GetRowPointer(y);
            // When stretching downwards repeats a source row, the finished row above is copied
            // instead of being picked out sample by sample.
            if (y > 0 && sourceRow(y) == sourceRow(y - 1)) {
                CopyWhatFits(result.GetRowPointer(y - 1), target);
                continue;
            }
            const ByteSpan source = GetRowPointer(sourceRow(y));
            size_t to = 0;
            for (const size_t first : firstSamples) {
                for (int i = 0; i < components; ++i) samples.Set(target, to++, samples.Get(source, first + i));
            }
        }
    });
    *this = std::move(result);
}

void TEngineImage::SetSizeTruncatePad(int width, int height) {
    if (width < 1 || height < 1) return;
    TEngineImage result(width, height, FComponents, FBitsPerComponent);
    // Whole bytes are copied, so a 1-bit row cut from 16 pixels to 10 keeps the other six in its
    // padding bits.
    for (int y = 0; y < std::min(height, FHeight); ++y) CopyWhatFits(GetRowPointer(y), result.GetRowPointer(y));
    *this = std::move(result);
}

void TEngineImage::GenerateBitmap(Stream& out, TEngineImageBitmapFormat format) const {
    const std::optional<BmpLayout> layout = LayoutOf(format);
    if (!layout || layout->Components != FComponents || FBitsPerComponent != 8) return;
    // BMP rows fill a multiple of 4 bytes: a stride of 10 becomes 12. The copies below do not
    // reach the extra bytes, which stay zero.
    std::vector<uint8_t> row(CeilDiv<size_t>(FStride, 4) * 4);
    out.Write(BmpHeaders(*this, row.size() * FHeight));
    for (int y = FHeight - 1; y >= 0; --y) {
        CopyWhatFits(GetRowPointer(y), row);
        if (layout->SwapRedAndBlue) {
            // The swap is done in the copy, so the buffer keeps its own order; a fourth component
            // stays where it is.
            for (int i = 0; i < FStride; i += FComponents) std::swap(row[i], row[i + 2]);
        }
        out.Write(row);
    }
}

}  // namespace quorio::pdf
