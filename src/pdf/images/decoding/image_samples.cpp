/*
 * Unpacks the samples of an image into an `ImageSamples` and turns that into a bitmap, with a mask
 * where a colour key applies. Single components are stored as palette indices, RGB as BGR pixels,
 * and other spaces as bytes side by side in an 8-bit bitmap that is wider than the image.
 * `DecodeSamples` runs the whole path, from `UnpackSamples` to `Colourise`. The mask has to be
 * made before the colours, because `ToBitmap` alters the storage or moves it out.
 */
#include "pdf/images/decoding/image_samples.h"

#include <algorithm>
#include <array>
#include <bit>

#include "base/byte_reader.h"
#include "base/limits.h"
#include "base/numbers.h"
#include "codecs/icc.h"
#include "platform/graphics/image_file.h"

namespace quorio::pdf {
namespace {

using enum platform::BitmapFormat;
using platform::Argb;
using platform::TBitmap;

constexpr int kRgb = 3;
constexpr int kCmyk = 4;
constexpr int kMaxByte = 255;

int MaxValue(int bits) {
    // The highest sample as stored: 1, 3, 15 or 255. Samples of 16 bits also give 255, since
    // `WidenRow` keeps just their high byte.
    return (1 << std::min(bits, 8)) - 1;
}

TBitmap StorageFor(int width, int height, int components, int bits) {
    if (components == kRgb) return {width, height, pf24bit};
    // Checked in 64 bits, so that the `int` product below cannot overflow; a very negative width
    // is raised to -1 there for the same reason.
    if (int64_t{width} * components > kMaxImageBytes) throw ELimitError("The image is too large");
    return {std::max(width, -1) * components, height, components == 1 && bits == 1 ? pf1bit : pf8bit};
}

/// One byte for each sample of a row of 1, 2, 4 or 16 bits, times `factor`, for as long as both rows last.
void WidenRow(ByteSpan packed, int bits, int factor, MutableByteSpan samples) {
    const size_t count = std::min(samples.size(), packed.size() * 8 / bits);
    if (bits == 16) {
        // The high byte comes first in the data, and the low one is dropped. `factor` is not
        // needed, as it is 1 for this depth.
        for (size_t i = 0; i < count; ++i) samples[i] = packed[2 * i];
    } else {
        for (size_t i = 0; i < count; ++i)
            samples[i] = static_cast<uint8_t>(platform::IndexAt(packed, bits, i) * factor);
    }
}

void SwapFirstAndThird(MutableByteSpan row) {
    for (size_t i = 0; i + 2 < row.size(); i += kRgb) std::swap(row[i], row[i + 2]);
}

/// What a stored sample is multiplied by.
int StorageFactor(const ImageSamples& samples) {
    // A single component stays an index for the palette. Several are spread over 0 to 255, by 255,
    // 85 or 17 for 1, 2 or 4 bits, so a 4-bit 15 is stored as 255.
    return samples.Components == 1 ? 1 : kMaxByte / MaxValue(samples.Bits);
}

/// For each stored byte, whether it lies in the range.
std::array<bool, 256> KeyedValues(double low, double high, const ImageSamples& samples) {
    const auto stored = [&](double value) {
        // The key is given in units of the original samples and must follow them into storage. At
        // 16 bits, the range 512 to 767 shrinks to the single high byte 2.
        return samples.Bits == 16 ? std::floor(value / 256) : value * StorageFactor(samples);
    };
    std::array<bool, 256> keyed{};
    for (int value = 0; value <= kMaxByte; ++value) {
        // In a complemented 1-bit image the sample 0 is stored as 1, so the answer is filed under
        // the flipped bit.
        keyed[value ^ int{samples.Complemented}] = value >= stored(low) && value <= stored(high);
    }
    return keyed;
}

/// A single range holds for all components.
std::optional<TBitmap> ColourKeyMask(const ImageSamples& samples, std::span<const double> key) {
    const size_t components = samples.Components;
    const size_t ranges = key.size() / 2;
    // An empty key has 0 ranges and leaves here too, before the modulo below could divide by it.
    if (ranges != 1 && ranges < components) return std::nullopt;
    std::vector<std::array<bool, 256>> keyed;
    for (size_t i = 0; i < components; ++i) {
        // `minmax` accepts a pair in either order. With one range, `i % 1` is 0 for each
        // component.
        const auto [low, high] = std::minmax(key[2 * (i % ranges)], key[2 * (i % ranges) + 1]);
        keyed.push_back(KeyedValues(low, high, samples));
    }

    TBitmap mask(samples.Width(), samples.Height(), pf1bit);
    std::vector<uint8_t> scratch;
    for (int y = 0; y < mask.Height(); ++y) {
        const uint8_t* sample = samples.Row(y, scratch).data();
        const MutableByteSpan bits = mask.ScanLine(y);
        for (int x = 0, width = mask.Width(); x < width; ++x) {
            bool transparent = true;
            // Runs on after a mismatch, because `sample` has to pass all the components of the
            // pixel to reach the next one.
            for (const auto& values : keyed) transparent &= values[*sample++];
            // A set bit is an opaque pixel, leftmost in the highest bit: x = 10 sets 0x20 in byte
            // 1.
            if (!transparent) bits[x / 8] |= 0x80 >> x % 8;
        }
    }
    return mask;
}

// Evaluates the colour of each value that storage can hold, at most 256, so the pixels themselves
// stay untouched. The space must have a converter and one component.
std::vector<Argb> PaletteFor(const ImageSamples& samples, const ImageDictionary& image) {
    const int maxValue = MaxValue(samples.Bits);
    const int factor = image.ColorSpace.IsIndexed() ? 1 : kMaxByte / maxValue;
    std::vector<Argb> palette;
    for (int value = 0; value <= maxValue; ++value) {
        // A reversed decode array and complemented storage cancel each other out. With just one of
        // them, a 2-bit grey value of 1 stands for 2 and becomes 2 * 85 = 170.
        const int sample = image.Inverted != samples.Complemented ? maxValue - value : value;
        palette.push_back(image.ColorSpace.ColourOf(std::array{static_cast<uint8_t>(sample * factor)}));
    }
    return palette;
}

/// Remembers the colours of recent pixels: a tint transform takes long, and most pictures repeat themselves. A pixel's
/// components are its key, packed eight to a word.
class ColourCache {
public:
    ColourCache(const ImageColorSpace& space, int64_t pixelCount, size_t components)
        : FSpace(space),
          FWords(CeilDiv(std::max<size_t>(components, 1), sizeof(uint64_t))),
          FColours(SlotCount(pixelCount, FWords), platform::kTransparent),
          FKeys(FColours.size() * FWords) {}

    Argb ColourOf(ByteSpan components) {
        std::array<uint64_t, kMostWords> key{};
        const size_t words = FWords;
        // A pixel that does not fit the key is converted directly; `SlotCount` has set aside no
        // slots in that case.
        if (words > kMostWords) return FSpace.ColourOf(components);
        uint64_t hash = 0;
        for (size_t word = 0, next = 0; word < words; ++word) {
            for (const size_t end = std::min(next + sizeof(uint64_t), components.size()); next < end; ++next)
                key[word] = key[word] << 8 | components[next];
            hash = (hash ^ key[word]) * kScatter;
        }
        // The shift leaves the top 14 bits, enough for the 1 << 14 slots at most, and these depend
        // on all the lower bits of the product. The mask works because the slot count is a power
        // of two.
        const size_t slot = (hash >> kHashShift) & (FColours.size() - 1);
        uint64_t* stored = &FKeys[slot * words];
        // The test for a free slot is needed because unused keys are zero and would match a pixel
        // whose components are all 0. A different pixel in the same slot is simply replaced.
        if (FColours[slot] == platform::kTransparent || !std::equal(stored, stored + words, key.begin())) {
            std::copy_n(key.begin(), words, stored);
            FColours[slot] = FSpace.ColourOf(components);
        }
        return FColours[slot];
    }

private:
    static constexpr int64_t kMostSlots = 1 << 14;
    static constexpr size_t kMostWords = 8;                   // 64 components, twice the inks that a space may name
    static constexpr uint64_t kScatter = 0x9E3779B97F4A7C15;  // 2^64 over the golden ratio
    static constexpr int kHashShift = 50;

    static size_t SlotCount(int64_t pixelCount, size_t words) {
        // 5000 pixels get 8192 slots, and large pictures stop at 16384. The lower bound of 1 keeps
        // the slot mask valid.
        return words > kMostWords ? 0
                                  : std::bit_ceil(static_cast<size_t>(std::clamp<int64_t>(pixelCount, 1, kMostSlots)));
    }

    const ImageColorSpace& FSpace;
    // These members are initialised in this order: `FColours` is sized from `FWords`, and `FKeys`
    // from both.
    size_t FWords;
    std::vector<Argb> FColours;  ///< transparent marks a free slot, since all colours are opaque
    std::vector<uint64_t> FKeys;
};

TBitmap ConvertEachPixel(const ImageSamples& samples, const ImageColorSpace& space) {
    TBitmap bitmap(samples.Width(), samples.Height(), pf24bit);
    const size_t components = samples.Components;
    ColourCache cache(space, int64_t{bitmap.Width()} * bitmap.Height(), components);
    std::vector<uint8_t> scratch;
    std::vector<Argb> colours(bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const ByteSpan row = samples.Row(y, scratch);
        for (size_t x = 0; x < colours.size(); ++x)
            colours[x] = cache.ColourOf(row.subspan(x * components, components));
        bitmap.WriteColours(y, colours);
    }
    return bitmap;
}

TBitmap ToBitmap(ImageSamples samples, const ImageDictionary& image) {
    const ImageColorSpace& space = image.ColorSpace;
    TBitmap& storage = samples.Storage;
    // Without a converter the samples are ignored, and the result is a 1-bit bitmap of the right
    // size.
    if (!space.ColourOf) return {samples.Width(), samples.Height(), pf1bit};
    if (samples.Components == 1) {
        // The palette takes care of the decode array, the complement and any profile, so no pixel
        // is rewritten.
        storage.SetPalette(PaletteFor(samples, image));
        return std::move(storage);
    }
    // Must come before the conversions, since the decode array applies to samples and not to
    // colours. The bytes already span 0 to 255, so flipping the bits gives 255 minus the value.
    if (image.Inverted) InvertBits(storage);
    if (space.Name != "DeviceRGB") return ConvertEachPixel(samples, space);
    if (space.Profile) ApplyICCProfile(storage, *space.Profile);
    return std::move(storage);
}

}  // namespace

ImageSamples::ImageSamples(int width, int height, int components, int bits)
    : Components(components), Bits(bits), Storage(StorageFor(width, height, components, bits)) {}

codecs::PixelRows ImageSamples::Rows() {
    codecs::PixelRows rows = platform::RowsOf(Storage);
    // The storage is an 8-bit bitmap four times as wide as the image; this describes the same
    // memory as whole CMYK pixels.
    if (Components == kCmyk) rows = {rows.Top, rows.Stride, Width(), Height(), codecs::PixelLayout::Cmyk32};
    return rows;
}

// Gives one byte per component in the order of the colour space, whatever the storage. The result
// may point into `scratch`, so it holds until the next call with the same buffer.
ByteSpan ImageSamples::Row(int y, std::vector<uint8_t>& scratch) const {
    const ByteSpan row = Storage.ScanLine(y);
    if (Storage.PixelFormat() == pf8bit) return row;
    if (Components == kRgb) {
        scratch.assign(row.begin(), row.end());
        SwapFirstAndThird(scratch);
    } else {
        scratch.resize(Width());
        WidenRow(row, 1, 1, scratch);
    }
    return scratch;
}

ImageSamples UnpackSamples(std::string_view data, int width, int height, int components, int bits) {
    if (bits != 1 && bits != 2 && bits != 4 && bits != 16) bits = 8;
    ImageSamples samples(width, height, components, bits);
    const bool staysPacked = bits == 8 || samples.Storage.PixelFormat() == pf1bit;
    // Each row starts on a whole byte: 5 pixels of 3 components at 4 bits are 60 bits and take 8
    // bytes.
    const auto rowBytes = CeilDiv<size_t>(static_cast<size_t>(width) * components * bits, 8);
    ByteReader reader(data);
    // Data that ends early leaves the remaining rows as the bitmap was created. The test of
    // `width` also keeps a negative one, which made `rowBytes` huge, from being used.
    for (int y = 0; width > 0 && y < height && !reader.AtEnd(); ++y) {
        const ByteSpan packed = AsBytes(reader.TakeUpTo(rowBytes));
        const MutableByteSpan row = samples.Storage.ScanLine(y);
        if (staysPacked) {
            std::copy(packed.begin(), packed.end(), row.begin());
        } else {
            WidenRow(packed, bits, StorageFactor(samples), row);
        }
        if (components == kRgb) SwapFirstAndThird(row);
    }
    return samples;
}

ColouredImage Colourise(ImageSamples samples, const ImageDictionary& image) {
    if (samples.Storage.IsEmpty()) return {};
    std::optional<TBitmap> keyMask = ColourKeyMask(samples, image.ColourKey);
    return {ToBitmap(std::move(samples), image), std::move(keyMask)};
}

ColouredImage DecodeSamples(std::string_view data, const ImageDictionary& image) {
    const ImageColorSpace& space = image.ColorSpace;
    ColouredImage picture =
        Colourise(UnpackSamples(data, image.Width, image.Height, space.Components, image.BitsPerComponent), image);
    if (space.Name == "DeviceGray" && image.BitsPerComponent == 1) {
        // Such a page is handed out with the usual palette, black at 0, whatever its decode array.
        picture.FileFormat = pf1bit;
        // Swapping the bits together with the palette leaves the picture looking the same: a 0
        // that the inverted palette showed as white becomes a 1, which is white in the usual one.
        if (image.Inverted) InvertBits(picture.Bitmap);
        picture.Bitmap.SetPalette(std::array{platform::kBlack, platform::kWhite});
    }
    return picture;
}

void ApplyICCProfile(TBitmap& bitmap, const codecs::IccTransform& profile) {
    // Converts each line in place. The pixels have to be BGR, as `ReadRgbProfile` keeps no
    // transform for another layout.
    for (int y = 0; y < bitmap.Height(); ++y) profile.Convert(bitmap.ScanLine(y), bitmap.ScanLine(y));
}

void InvertBits(TBitmap& bitmap) {
    for (uint8_t& byte : bitmap.Bytes()) byte = static_cast<uint8_t>(~byte);
}

}  // namespace quorio::pdf
