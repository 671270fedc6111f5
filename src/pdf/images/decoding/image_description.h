// Short texts that describe an image's dictionary, for lists of the images on a page.
//
//     compact    W:640;H:480;BPC:8;CS:RGB;C:JPEG;M:Soft;MW:640;MH:480;MBPC:8;MC:Flate;
//     readable   640x480 24-bit JPEG RGB SoftMask 640x480 8-bit Flate

#pragma once

#include <string>
#include <string_view>

#include "pdf/images/decoding/image_context.h"

namespace quorio::pdf {

struct ColorSpaceDescription {
    std::string Text;   ///< such as "RGB" or "Indexed[ICC[CMYK]]"
    int CompCount = 1;  ///< above 1 only for the device and calibrated spaces
};

ColorSpaceDescription ColorSpaceDesc(TPDFObject* space, const ImageContext& context);

/// Borrows the dictionary and the text of the mask's description, which must outlive it.
struct DescribedImage {
    TPDFDictionary* Dictionary = nullptr;
    bool IsMask = false;        ///< a mask is described without its colours
    std::string_view MaskDesc;  ///< the description of the image's own mask, in the same form
};

std::string CompactFormatDesc(const DescribedImage& image, const ImageContext& context);

/// `bitsPerComponent` is the depth at which the image was decoded.
std::string ReadableFormatDesc(const DescribedImage& image, int bitsPerComponent, const ImageContext& context);

}  // namespace quorio::pdf
