// The images that a page draws, each as the bytes of an image file, with the place where it lies.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pdf/canvas/xform.h"

namespace quorio::pdf {

class TPDFIndRef;
enum class TPDFImageListItemType;

struct TPDFImageListItem {
    TPDFImageListItemType ImageType{};
    int PixelWidth = 0;
    int PixelHeight = 0;
    int BitsPerPixel = 0;
    int ColorSpaceType = 0;
    std::string ImageData;
    std::array<PointF, 4> Corners;   ///< in the page's user space: upper left, upper right, lower right, lower left
    TPDFIndRef* ImageRef = nullptr;  ///< null for an inline image
    int ImageID = 0;                 ///< left to the owner of the list
    std::string FormatDesc0;
    std::string FormatDesc1;
};

/// In the order of drawing.
struct TPDFImageList {
    std::vector<TPDFImageListItem> Items;
};

}  // namespace quorio::pdf
