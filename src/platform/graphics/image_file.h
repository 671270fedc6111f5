// Image files of the common formats to and from bitmaps: BMP, PNG, JPEG, GIF and TIFF are read, and recognised by
// their content; BMP, PNG and TIFF are written. Failures throw.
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

TBitmap DecodeImage(std::string_view file, const ImageReadOptions& options = {});

int CountImageFrames(std::string_view file);

enum class ImageEncoder {
    None,
    Bmp,
    Png,
    Tiff,
    TiffGroup4,  ///< black and white; other pictures are cut at half brightness
};

std::string EncodeImage(const TBitmap& bitmap, ImageEncoder encoder);

/// Converts the colours from a grey or RGB profile to sRGB. False, with nothing changed, for any other profile.
bool ApplyIccProfile(TBitmap& bitmap, std::string_view profile);

/// The bitmap's rows as the codecs read and write them.
codecs::PixelRows RowsOf(TBitmap& bitmap);
codecs::ConstPixelRows RowsOf(const TBitmap& bitmap);

}  // namespace quorio::platform
