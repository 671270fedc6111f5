// The samples of an image between decoding and colouring. Every codec yields them in this form, so that decode arrays,
// colour keys and colour spaces are each dealt with once.
//
// They are kept in a bitmap that is already the finished picture in the common cases. One component is stored as it
// is, in 1 or 8 bits, and needs only a palette. Three are the bytes of a 24-bit bitmap, the first at the place of red.
// Any other number lie side by side in an 8-bit bitmap that is so many times as wide. Several components are always
// scaled to a byte.

#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "codecs/pixel_rows.h"
#include "pdf/images/decoding/image_colour_space.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

/// What an image's dictionary says about its samples.
struct ImageDictionary {
    int Width = 0;
    int Height = 0;
    int BitsPerComponent = 0;
    ImageColorSpace ColorSpace;     ///< grey for an image mask
    bool Inverted = false;          ///< the decode array runs from high to low
    bool IsMask = false;            ///< of another image
    std::vector<double> ColourKey;  ///< the lowest and highest transparent value of each component
};

struct ImageSamples {
    /// All zeros. Throws `ERangeError` for a negative size and `ELimitError` for one that is too large. `components`
    /// must be 1 or more, as every colour space has: the width is counted from the stored bytes by dividing by it.
    ImageSamples(int width, int height, int components, int bits);

    int Width() const { return Components == 3 ? Storage.Width() : Storage.Width() / Components; }
    int Height() const { return Storage.Height(); }

    /// For a codec to decode 1, 3 or 4 components of 8 bits into: a view of `Storage`.
    codecs::PixelRows Rows();

    /// One byte for each sample of the row, in the order of the components. It points into `Storage` or into
    /// `scratch`, and lasts until either changes.
    ByteSpan Row(int y, std::vector<uint8_t>& scratch) const;

    int Components;
    int Bits;                   ///< the depth that the samples had: 1, 2, 4, 8 or 16, of which the high byte is kept
    bool Complemented = false;  ///< 1-bit samples are stored the other way round, as the bilevel codecs give them
    platform::TBitmap Storage;
};

struct ColouredImage {
    platform::TBitmap Bitmap;
    std::optional<platform::TBitmap> KeyMask;  ///< black where the colour key makes the image transparent

    /// The format in which the picture is handed out as a file.
    platform::BitmapFormat FileFormat = platform::BitmapFormat::pf24bit;
};

/// Reads rows of packed samples, as an image stream holds them. Samples that are missing are 0. Throws as the
/// constructor of `ImageSamples` does.
ImageSamples UnpackSamples(std::string_view data, int width, int height, int components, int bits);

/// Applies the colour space, the decode direction and the colour key. An unknown space gives a black picture. What
/// the space's `ColourOf` throws passes on.
ColouredImage Colourise(ImageSamples samples, const ImageDictionary& image);

/// The picture of data without an image codec. Throws as `UnpackSamples` and `Colourise` do.
ColouredImage DecodeSamples(std::string_view data, const ImageDictionary& image);

/// Converts a 24-bit bitmap from an RGB profile.
void ApplyICCProfile(platform::TBitmap& bitmap, const codecs::IccTransform& profile);

/// Complements every byte of the pixels.
void InvertBits(platform::TBitmap& bitmap);

}  // namespace quorio::pdf
