// The images that a page draws, each as the bytes of an image file, with the place where it lies.

#pragma once

#include <vector>

#include "pdf/images/image_list_item.h"

namespace quorio::pdf {

/// In the order of drawing.
struct TPDFImageList {
    std::vector<TPDFImageListItem> Items;
};

}  // namespace quorio::pdf
