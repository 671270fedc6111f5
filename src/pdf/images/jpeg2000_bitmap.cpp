/*
 * Loads a bitmap from JPEG 2000 data and writes it back. Loading goes through `LoadFromString`,
 * which picks between a decoding to colours and one to inks; the stream version adds only the
 * positioning around it.
 */
#include "pdf/images/jpeg2000_bitmap.h"

#include "base/scope_exit.h"
#include "platform/graphics/image_file.h"

namespace quorio::pdf {
namespace {

using platform::BitmapFormat;
using platform::RowsOf;
using platform::TBitmap;

constexpr size_t kSignatureSize = 8;

TBitmap DecodeColours(const codecs::Jpeg2000Decoder& decoder) {
    const codecs::Jpeg2000Info& info = decoder.Info();
    // Relies on the values of `BitmapFormat` being bits per pixel.
    const auto format = static_cast<BitmapFormat>(codecs::BitsPerPixel(info.Layout));
    TBitmap picture(info.Width, info.Height, format, platform::AlphaFormat::Straight);
    decoder.Decode(RowsOf(picture));
    return picture;
}

TBitmap DecodeInks(const codecs::Jpeg2000Decoder& decoder) {
    TBitmap picture(decoder.Info().Width, decoder.Info().Height, BitmapFormat::pf32bit);
    codecs::PixelRows rows = RowsOf(picture);
    rows.Layout = codecs::PixelLayout::Cmyk32;
    decoder.Decode(rows);
    for (int y = 0; y < picture.Height(); ++y) {
        // The decoder writes cyan, magenta, yellow, black; the swap reverses each pixel, so bytes
        // 10 20 30 40 become 40 30 20 10.
        for (uint32_t& pixel : picture.Pixels(y)) pixel = __builtin_bswap32(pixel);
    }
    return picture;
}

}  // namespace

bool TJpeg2000Bitmap::CanLoadFromStream(Stream& stream) {
    const ScopeExit restore([&stream, start = stream.Position()] { stream.Seek(start); });
    return codecs::Jpeg2000KindOf(stream.ReadUpTo(kSignatureSize)) != codecs::Jpeg2000Kind::None;
}

size_t TJpeg2000Bitmap::LoadFromString(std::string_view data) {
    const codecs::Jpeg2000Decoder decoder(data, {.AllowTruncated = true});
    const bool hasInks = FUseCMYK && decoder.Info().Layout == codecs::PixelLayout::Bgra32;
    // The assignment follows a complete decoding, so one that throws leaves the old picture.
    TBitmap::operator=(hasInks ? DecodeInks(decoder) : DecodeColours(decoder));
    return decoder.Consumed();
}

void TJpeg2000Bitmap::LoadFromStream(Stream& stream) {
    // The whole rest is read, as the picture's length is known only after decoding; then the
    // stream goes back to the picture's end.
    const int64_t start = stream.Position();
    const size_t consumed = LoadFromString(stream.ReadToEnd());
    stream.Seek(start + static_cast<int64_t>(consumed));
}

void TJpeg2000Bitmap::SaveToStream(Stream& stream) const {
    const auto write = [&](const TBitmap& picture) {
        stream.Write(
            codecs::EncodeJpeg2000(RowsOf(picture), {.Lossless = LosslessCompression, .Quality = CompressionQuality}));
    };
    if (IsIndexed()) {
        write(Converted(BitmapFormat::pf24bit));
    } else {
        write(*this);
    }
}

}  // namespace quorio::pdf
