// Image files of the common formats to and from bitmaps: BMP, PNG, JPEG, GIF and TIFF are read, and recognised by
// their content; BMP, PNG and TIFF are written. Failures throw `codecs::ECodecError`, for data that a codec cannot read
// as for "Unknown image format", and `ELimitError` for a picture too large for a bitmap; a BMP file also throws as
// `DecodeBmp` says.
//
// A picture stays as small as it is in its file: two colours remain one bit, and a palette keeps its order.

#pragma once

#include <string>
#include <string_view>

#include "codecs/pixel_rows.h"
#include "platform/graphics/bitmap.h"

namespace quorio::platform {

struct ImageReadOptions {
    int Frame = 0;               ///< the page of a TIFF file, from 0
    bool ManageColours = false;  ///< convert from the ICC profile of a JPEG or PNG file
};

/// A frame other than the first of a file that is no TIFF throws "The image has only one page".
TBitmap DecodeImage(std::string_view file, const ImageReadOptions& options = {});

int CountImageFrames(std::string_view file);

enum class ImageEncoder {
    None,
    Bmp,
    Png,
    Tiff,
    TiffGroup4,  ///< black and white; other pictures are cut at half brightness
};

/// `ImageEncoder::None` throws "No image encoder was chosen".
std::string EncodeImage(const TBitmap& bitmap, ImageEncoder encoder);

/// Converts the colours from a grey or RGB profile to sRGB. False, with nothing changed, for any other profile and for
/// a damaged one.
bool ApplyIccProfile(TBitmap& bitmap, std::string_view profile);

/// The bitmap's rows as the codecs read and write them, all laid, which view the bitmap's memory as `Bytes` does.
codecs::PixelRows RowsOf(TBitmap& bitmap);
codecs::ConstPixelRows RowsOf(const TBitmap& bitmap);

}  // namespace quorio::platform
