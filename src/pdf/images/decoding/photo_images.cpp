#include "pdf/images/decoding/photo_images.h"

#include "base/numbers.h"
#include "codecs/jpeg.h"
#include "codecs/jpeg2000.h"
#include "platform/graphics/image_file.h"

namespace quorio::pdf {
namespace {

using enum platform::BitmapFormat;
using platform::TBitmap;

constexpr int kRgb = 3;
constexpr int kCmyk = 4;

bool Fits(const ImageColorSpace& space, int components) {
    return space.ColourOf && space.Components == components;
}

/// A colour file for a space of one special component holds that component as its brightness.
int JpegComponents(const codecs::JpegInfo& info, const ImageColorSpace& space) {
    if (info.Colours == codecs::JpegColours::Unknown) throw codecs::ECodecError("Unknown JPEG colour space");
    return info.Components == kRgb && Fits(space, 1) && !space.IsDevice() ? 1 : info.Components;
}

/// The codec scales samples to a byte, which an index must not be.
void RestoreIndices(ImageSamples& samples, int precision) {
    const int maxIndex = (1 << precision) - 1;
    for (uint8_t& sample : samples.Storage.Bytes())
        sample = static_cast<uint8_t>(RoundedQuotient(sample * maxIndex, 255));
}

ColouredImage DecodeWithOpacity(const codecs::Jpeg2000Decoder& decoder) {
    // A page takes an image's opacity from its soft mask, so the fourth byte is kept but not heeded.
    TBitmap bitmap(decoder.Info().Width, decoder.Info().Height, pf32bit);
    decoder.Decode(platform::RowsOf(bitmap));
    return {std::move(bitmap), std::nullopt, pf32bit};
}

}  // namespace

std::string_view JpegFileOf(std::string_view data) {
    return data.substr(data.starts_with("\n\xFF\xD8") ? 1 : 0);
}

std::optional<ColouredImage> DecodeDCT(std::string_view data, ImageDictionary image, const ImageContext& context) try {
    codecs::JpegDecoder decoder(JpegFileOf(data));
    const codecs::JpegInfo& info = decoder.Info();
    ImageSamples samples(info.Width, info.Height, JpegComponents(info, image.ColorSpace), 8);
    codecs::JpegDecodeOptions options;
    options.AllowTruncated = true;
    decoder.Decode(samples.Rows(), options);

    if (!Fits(image.ColorSpace, samples.Components)) {
        image.ColorSpace = DeviceSpace(samples.Components, context);
        if (samples.Components == kCmyk) image.Inverted = info.HasAdobeMarker;
    }
    const bool hasOwnProfile =
        !info.IccProfile.empty() && !image.IsMask && image.ColorSpace.IsDevice() && samples.Components != kCmyk;
    auto profileOfSpace = std::exchange(image.ColorSpace.Profile, nullptr);
    ColouredImage picture = Colourise(std::move(samples), image);
    if (hasOwnProfile && platform::ApplyIccProfile(picture.Bitmap, info.IccProfile)) return picture;
    if (profileOfSpace) ApplyICCProfile(picture.Bitmap, *profileOfSpace);
    return picture;
} catch (const codecs::ECodecError&) {
    return std::nullopt;
}

std::optional<ColouredImage> DecodeJPX(std::string_view data, ImageDictionary image, const ImageContext& context) try {
    // An Indexed space of the image takes the place of the file's own palette, as in other readers.
    const codecs::Jpeg2000Decoder decoder(data, {.AllowTruncated = true, .KeepIndices = image.ColorSpace.IsIndexed()});
    const codecs::Jpeg2000Info& info = decoder.Info();
    const int components = codecs::BitsPerPixel(info.Layout) / 8;
    if (components == kCmyk && !Fits(image.ColorSpace, kCmyk)) return DecodeWithOpacity(decoder);

    ImageSamples samples(info.Width, info.Height, components, 8);
    decoder.Decode(samples.Rows());
    if (!Fits(image.ColorSpace, components)) image.ColorSpace = DeviceSpace(components, context);
    if (image.ColorSpace.IsIndexed() && info.Precision < 8) RestoreIndices(samples, info.Precision);
    image.ColorSpace.Profile = nullptr;
    image.Inverted &= image.IsMask;
    ColouredImage picture = Colourise(std::move(samples), image);
    if (image.ColorSpace.Name == "DeviceGray") picture.FileFormat = pf8bit;
    return picture;
} catch (const codecs::EJpeg2000Unsupported&) {
    throw;  // the decoder says why
} catch (const codecs::ECodecError&) {
    return std::nullopt;
}

}  // namespace quorio::pdf
