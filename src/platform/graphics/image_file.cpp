/*
 * Turns BMP, PNG, JPEG, GIF and TIFF data into bitmaps, and bitmaps into BMP, PNG or TIFF data.
 * `DecodeImage` picks a decoder by the first bytes; outside BMP, the decoder reads the codec's
 * description of the picture, makes a bitmap in a format that fits it and has the codec fill its
 * rows. PNG and JPEG colours then pass through the embedded ICC profile if the options ask for it.
 * In the other direction, a bitmap that a codec cannot store as it stands is converted and handed
 * to the same encoder again. `RowsOf` joins both directions, by lending the codecs the bitmap's
 * own memory.
 */
#include "platform/graphics/image_file.h"

#include <algorithm>
#include <array>
#include <functional>

#include "base/numbers.h"
#include "base/stream.h"
#include "codecs/gif.h"
#include "codecs/icc.h"
#include "codecs/jpeg.h"
#include "codecs/png.h"
#include "codecs/tiff.h"
#include "platform/graphics/bmp_file.h"

namespace quorio::platform {
namespace {

using codecs::PixelLayout;
using enum BitmapFormat;

PixelLayout LayoutOf(BitmapFormat format) {
    switch (format) {
        case pf1bit: return PixelLayout::Bits1;
        case pf4bit: return PixelLayout::Bits4;
        case pf8bit: return PixelLayout::Bits8;
        case pf24bit: return PixelLayout::Bgr24;
        case pf32bit: break;
    }
    // Reached for 32 bits and for any format without a case of its own.
    return PixelLayout::Bgra32;
}

/// For any codec's description of a picture.
template <class Info>
TBitmap BitmapFor(const Info& info, BitmapFormat format, AlphaFormat alpha = AlphaFormat::Ignored) {
    TBitmap bitmap(info.Width, info.Height, format, alpha);
    bitmap.SetDpi({static_cast<double>(info.Resolution.X), static_cast<double>(info.Resolution.Y)});
    return bitmap;
}

std::vector<Argb> ToColours(std::span<const codecs::PaletteColour> palette) {
    std::vector<Argb> colours;
    for (const auto& [red, green, blue] : palette) colours.push_back(MakeArgb(red, green, blue));
    return colours;
}

// The byte-order marks of little-endian and big-endian TIFF. Nothing after these two letters is
// looked at here.
bool IsTiff(std::string_view file) {
    return file.starts_with("II") || file.starts_with("MM");
}

TBitmap DecodePng(std::string_view file, const ImageReadOptions& options) {
    codecs::PngDecoder decoder(file);
    const codecs::PngInfo& info = decoder.Info();
    // The cast needs each `BitmapFormat` value to equal its bits per pixel, so that a layout of 8
    // bits becomes `pf8bit`.
    const auto opaqueFormat = static_cast<BitmapFormat>(codecs::BitsPerPixel(info.OpaqueLayout));
    TBitmap bitmap = BitmapFor(info, info.HasTransparency ? pf32bit : opaqueFormat, AlphaFormat::Straight);
    bitmap.SetPalette(ToColours(info.Palette));
    decoder.Decode(RowsOf(bitmap));
    if (options.ManageColours) ApplyIccProfile(bitmap, info.IccProfile);
    return bitmap;
}

TBitmap DecodeGif(std::string_view file) {
    codecs::GifDecoder decoder(file);
    const codecs::GifInfo& info = decoder.Info();
    TBitmap bitmap(info.Width, info.Height, pf8bit);
    std::vector<Argb> colours = ToColours(info.Palette);
    // The file may define fewer colours than the bitmap has entries. Filling up with black gives
    // every index a colour, and must come before the next line: with 4 colours and transparent
    // index 10, `colours[10]` would not exist otherwise.
    colours.resize(bitmap.Palette().size(), kBlack);
    // Transparency stays in the palette entry, so the bitmap remains at 8 bits; `SuitsCodecs`
    // later has it converted before it is encoded as PNG or TIFF.
    if (const auto index = info.TransparentIndex) colours[*index] = WithAlpha(colours[*index], 0);
    bitmap.SetPalette(colours);
    decoder.Decode(RowsOf(bitmap));
    return bitmap;
}

// Expects 0 to mean no ink. Each of the first three inks is inverted to the light it leaves, then
// dimmed by the fourth. Inks 255, 0, 0, 0 give red 0, green 255 and blue 255, which is cyan; a
// fourth ink of 255 gives black whatever the others are.
void ConvertInksWithoutProfile(ByteSpan inks, MutableByteSpan bgr) {
    for (size_t x = 0; x < inks.size() / 4; ++x) {
        const uint8_t* ink = &inks[4 * x];
        const Argb light = Scaled(~MakeArgb(ink[0], ink[1], ink[2]), 255 - ink[3]);
        // The low three bytes of an `Argb` lie in memory as blue, green, red on a little-endian
        // machine, which is the order of a 24-bit row. The inverted alpha is the fourth byte and
        // is dropped.
        std::copy_n(reinterpret_cast<const uint8_t*>(&light), 3, &bgr[3 * x]);
    }
}

TBitmap DecodeCmykJpeg(codecs::JpegDecoder& decoder, std::string_view profile) {
    const codecs::JpegInfo& info = decoder.Info();
    const codecs::PixelBuffer samples(info.Width, info.Height, PixelLayout::Cmyk32);
    decoder.Decode(samples.Rows());
    const auto transform = codecs::IccTransform::ToSrgb(profile);
    TBitmap bitmap = BitmapFor(info, pf24bit);
    for (int y = 0; y < info.Height; ++y) {
        const MutableByteSpan inks = samples.Rows().Row(y);
        // With an Adobe marker the samples are stored inverted, 255 meaning no ink. Both
        // conversions below take 0 for no ink, so this must come first.
        if (info.HasAdobeMarker) std::transform(inks.begin(), inks.end(), inks.begin(), std::bit_not<uint8_t>());
        // A profile for grey or RGB can't read four inks per pixel, so it is passed over as if
        // there were none.
        if (transform && transform->SourceLayout() == PixelLayout::Cmyk32) {
            transform->Convert(inks, bitmap.ScanLine(y));
        } else {
            ConvertInksWithoutProfile(inks, bitmap.ScanLine(y));
        }
    }
    return bitmap;
}

TBitmap DecodeJpeg(std::string_view file, const ImageReadOptions& options) {
    codecs::JpegDecoder decoder(file);
    const codecs::JpegInfo& info = decoder.Info();
    const std::string_view profile = options.ManageColours ? info.IccProfile : std::string_view();
    if (info.Colours == codecs::JpegColours::Cmyk) return DecodeCmykJpeg(decoder, profile);
    TBitmap bitmap = BitmapFor(info, info.Colours == codecs::JpegColours::Grey ? pf8bit : pf24bit);
    decoder.Decode(RowsOf(bitmap));
    ApplyIccProfile(bitmap, profile);
    return bitmap;
}

TBitmap DecodeTiff(std::string_view file, int frame) {
    using enum codecs::TiffPhotometric;
    ViewStream stream(file);
    codecs::TiffReader reader(stream);
    const codecs::TiffPage& page = reader.SelectPage(frame);
    const bool isGrey = page.Photometric == MinIsWhite || page.Photometric == MinIsBlack;
    // Only untiled pages with one grey sample of one bit keep their samples as stored. All others
    // are read as 32-bit colours, whatever their layout.
    if (!isGrey || page.BitsPerSample != 1 || page.SamplesPerPixel != 1 || page.Tiled) {
        TBitmap bitmap = BitmapFor(page, pf32bit, AlphaFormat::Premultiplied);
        reader.ReadColours(RowsOf(bitmap));
        const auto isOpaque = [](Argb pixel) { return AlphaOf(pixel) == kOpaque; };
        // Rows of 32-bit pixels need no padding, so one span from row 0 covers the whole bitmap.
        const std::span pixels(bitmap.Pixels(0).data(), bitmap.Bytes().size() / sizeof(Argb));
        // One pixel that isn't fully opaque keeps the bitmap at 32 bits; otherwise the alpha holds
        // nothing and the smaller format loses no transparency.
        if (std::all_of(pixels.begin(), pixels.end(), isOpaque)) bitmap.SetPixelFormat(isGrey ? pf8bit : pf24bit);
        return bitmap;
    }
    TBitmap bitmap = BitmapFor(page, pf1bit);
    // The samples are copied unchanged, so the palette carries the meaning: here bit 0 must show
    // as white and bit 1 as black.
    if (page.Photometric == MinIsWhite) bitmap.SetPalette(std::array{kWhite, kBlack});
    reader.ReadSamples([&](int y, ByteSpan samples) {
        // The codec's row and the bitmap's row may differ in length through padding; the shorter
        // one sets how much is copied.
        std::copy_n(samples.begin(), std::min(samples.size(), bitmap.RowBytes()), bitmap.ScanLine(y).begin());
    });
    return bitmap;
}

codecs::Dpi WholeDpiOf(const TBitmap& bitmap) {
    return {RoundSaturated(bitmap.Dpi().X), RoundSaturated(bitmap.Dpi().Y)};
}

/// The codecs take a fourth byte for straight alpha, and know no transparent palette entries.
bool SuitsCodecs(const TBitmap& bitmap) {
    return bitmap.PixelFormat() == pf32bit ? bitmap.Alpha() == AlphaFormat::Straight : !bitmap.HasTransparency();
}

TBitmap AsTrueColour(const TBitmap& bitmap) {
    return bitmap.HasTransparency() ? bitmap.Converted(pf32bit, AlphaFormat::Straight) : bitmap.Converted(pf24bit);
}

// Calls itself at most once more: `AsTrueColour` yields either 32 bits with straight alpha or 24
// bits, and both suit the codec. The palette can be passed without alpha because bitmaps with
// transparent entries have been converted by then.
std::string EncodePng(const TBitmap& bitmap) {
    if (!SuitsCodecs(bitmap)) return EncodePng(AsTrueColour(bitmap));
    std::vector<codecs::PaletteColour> palette;
    for (const Argb colour : bitmap.Palette()) palette.push_back({RedOf(colour), GreenOf(colour), BlueOf(colour)});
    return codecs::EncodePng(RowsOf(bitmap), {.Palette = palette, .Resolution = WholeDpiOf(bitmap)});
}

// Accepts the two entries in either order, since a TIFF whose zero is white has white first.
bool IsBlackAndWhite(const TBitmap& bitmap) {
    const auto palette = bitmap.Palette();
    return palette.size() == 2 && std::min(palette[0], palette[1]) == kBlack &&
           std::max(palette[0], palette[1]) == kWhite;
}

std::string EncodeTiff(const TBitmap& bitmap, codecs::TiffCompression compression) {
    // No palette is handed to the TIFF writer, so indexed pixels can stay only if their index is
    // itself a grey level or a black and white bit.
    const bool hasPalette = bitmap.IsIndexed() && !bitmap.IsGreyScale() && !IsBlackAndWhite(bitmap);
    if (hasPalette || !SuitsCodecs(bitmap)) return EncodeTiff(AsTrueColour(bitmap), compression);
    codecs::TiffWriteOptions options;
    options.Compression = compression;
    // `IsIndexed` is tested first because a true-colour bitmap need not have an entry 0. A palette
    // of white, black sets this, and the bits are then written without being inverted.
    options.WhiteIsZero = bitmap.IsIndexed() && bitmap.Palette()[0] == kWhite;
    options.Resolution = WholeDpiOf(bitmap);
    MemoryStream stream;
    codecs::WriteTiffPage(stream, RowsOf(bitmap), options);
    return stream.TakeData();
}

// The second call ends the recursion only because the conversion from grey to one bit leaves a
// palette of exactly black and white.
std::string EncodeGroup4(const TBitmap& bitmap) {
    if (IsBlackAndWhite(bitmap)) return EncodeTiff(bitmap, codecs::TiffCompression::Group4);
    // By way of grey, because two other colours would stay as they are.
    return EncodeGroup4(bitmap.Converted(pf8bit).Converted(pf1bit));
}

// Packs the colours into the layout that the transform reads, one byte of luma or three of colour,
// and puts the results back with their old alpha. In little-endian order the colour 0xFF102030 is
// packed as 30 20 10, that is blue, green, red.
void ConvertColours(const codecs::IccTransform& transform, std::span<Argb> colours) {
    const bool isGrey = transform.SourceLayout() == PixelLayout::Bits8;
    std::string source;
    for (const Argb colour : colours) AppendLE(source, isGrey ? LumaOf(colour) : colour, isGrey ? 1 : 3);
    std::vector<uint8_t> bgr(3 * colours.size());
    transform.Convert(AsBytes(source), bgr);
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i] = MakeArgb(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i], AlphaOf(colours[i]));
    }
}

}  // namespace

TBitmap DecodeImage(std::string_view file, const ImageReadOptions& options) {
    // TIFF comes first as the one format here with several pages. For anything else a frame other
    // than 0 is refused before the format is looked at, so even unknown data then gets the message
    // about one page.
    if (IsTiff(file)) return DecodeTiff(file, options.Frame);
    if (options.Frame != 0) throw codecs::ECodecError("The image has only one page");
    if (file.starts_with("BM")) return DecodeBmp(file);
    if (file.starts_with("\x89PNG")) return DecodePng(file, options);
    if (file.starts_with("\xFF\xD8")) return DecodeJpeg(file, options);
    if (file.starts_with("GIF")) return DecodeGif(file);
    throw codecs::ECodecError("Unknown image format");
}

int CountImageFrames(std::string_view file) {
    if (!IsTiff(file)) return 1;
    ViewStream stream(file);
    return codecs::TiffReader(stream).CountPages();
}

std::string EncodeImage(const TBitmap& bitmap, ImageEncoder encoder) {
    switch (encoder) {
        case ImageEncoder::Bmp: return EncodeBmp(bitmap);
        case ImageEncoder::Png: return EncodePng(bitmap);
        case ImageEncoder::Tiff: return EncodeTiff(bitmap, codecs::TiffCompression::Lzw);
        case ImageEncoder::TiffGroup4: return EncodeGroup4(bitmap);
        case ImageEncoder::None: break;
    }
    throw codecs::ECodecError("No image encoder was chosen");
}

// Returns false, with the bitmap untouched, if the profile gives no transform or one for four
// inks. True means that the colours are now sRGB, even where nothing had to change.
bool ApplyIccProfile(TBitmap& bitmap, std::string_view profile) {
    const auto transform = codecs::IccTransform::ToSrgb(profile);
    if (!transform || transform->SourceLayout() == PixelLayout::Cmyk32) return false;
    if (transform->ChangesNothing()) return true;
    // Converting the palette recolours every pixel at once; the indices stay as they are.
    if (bitmap.IsIndexed()) {
        std::vector<Argb> palette(bitmap.Palette().begin(), bitmap.Palette().end());
        ConvertColours(*transform, palette);
        bitmap.SetPalette(palette);
        return true;
    }
    // Rows already in the transform's layout are converted in place. Others, such as 32-bit rows,
    // go through `colours`, which keeps their alpha.
    const bool fitsTransform = LayoutOf(bitmap.PixelFormat()) == transform->SourceLayout();
    std::vector<Argb> colours(bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y) {
        if (fitsTransform) {
            transform->Convert(bitmap.ScanLine(y), bitmap.ScanLine(y));
            continue;
        }
        bitmap.ReadColours(y, 0, colours);
        ConvertColours(*transform, colours);
        bitmap.WriteColours(y, colours);
    }
    return true;
}

// The view borrows the bitmap's memory and notes its format at the time of the call, so it must be
// taken anew after a change of format and must not outlive the bitmap.
codecs::PixelRows RowsOf(TBitmap& bitmap) {
    return {bitmap.Bytes().data(), static_cast<ptrdiff_t>(bitmap.Stride()), bitmap.Width(), bitmap.Height(),
            LayoutOf(bitmap.PixelFormat())};
}

codecs::ConstPixelRows RowsOf(const TBitmap& bitmap) {
    // The cast only reuses the function above; the result is narrowed to read-only rows before a
    // caller gets it.
    return RowsOf(const_cast<TBitmap&>(bitmap));
}

}  // namespace quorio::platform
