// The resolution from which layout analysis derives its distances. Many files state none.

#pragma once

#include "image/core/axis.h"
#include "image/core/dib.h"

namespace quorio {

/// The dots per inch along an axis; those of a screen when the image has none.
inline int UsableResolution(const TDIB& image, Axis axis) {
    constexpr int kScreenResolution = 96;
    const int dpi = axis == Axis::Horizontal ? image.XResolution() : image.YResolution();
    return dpi < 1 ? kScreenResolution : dpi;
}

}  // namespace quorio
