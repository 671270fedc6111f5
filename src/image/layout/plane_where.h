// A plane of the pixels that pass a test, where `BitPlane::Matching` and its single value do not do.

#pragma once

#include "image/core/bit_plane.h"
#include "image/core/pixel_view.h"

namespace quorio {

template <class Test>
BitPlane PlaneWhere(const TDIB& image, Test isWanted) {
    BitPlane plane(image.Width(), image.Height());
    VisitPixels(image, [&](auto pixels) {
        for (int y = 0; y < pixels.Height(); ++y) {
            const auto row = pixels.Row(y);
            for (int x = 0; x < pixels.Width(); ++x) {
                if (isWanted(row.Get(x))) plane.Set(x, y);
            }
        }
    });
    return plane;
}

}  // namespace quorio
