// What the renderer's image-list destination notes of each image that it meets.

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pdf/canvas/xform.h"
#include "pdf/objects/object.h"

namespace quorio::pdf {

/// The file format of an image's bytes.
enum class TPDFImageListItemType : uint8_t { nitUnknown, nitJPEG, nitBMP, nitTIFF, nitPNG };

struct TPDFImageListItem {
    TPDFImageListItemType ImageType = TPDFImageListItemType::nitUnknown;
    int PixelWidth = 0;
    int PixelHeight = 0;
    int BitsPerPixel = 0;
    int ColorSpaceType = 0;
    std::string ImageData;
    std::array<PointF, 4> Corners{};
    TPDFIndRef* ImageRef = nullptr;  ///< borrowed from the document's store; null for an inline image
    int ImageID = 0;
    std::string FormatDesc0;  ///< the compact description
    std::string FormatDesc1;  ///< the readable one
};

}  // namespace quorio::pdf
