// Places an image in a box at its natural size, or scaled or turned to fit.

#pragma once

#include <cstdint>

#include "pdf/canvas/generic_canvas.h"

namespace quorio::pdf {

enum class DEZORoredezHorzAlign : uint8_t { haLeft, haCenter, haRight };
enum class DEZORoredezVertAlign : uint8_t { vaTop, vaCenter, vaBottom };
enum class DEZORoredezRotateAspect : uint8_t { raNone, raClockwise, raAntiClockwise };

struct DEZORoredezImageAlign {
    bool ShrinkLargeImages = false;
    bool ExpandSmallImages = false;
    DEZORoredezHorzAlign HorizontalAlignment{};
    DEZORoredezVertAlign VerticalAlignment{};

    /// These two place an image that is smaller than the box and is not expanded.
    DEZORoredezHorzAlign SmallHorizontalAlignment{};
    DEZORoredezVertAlign SmallVerticalAlignment{};

    /// How to turn a landscape image for a portrait box, or the other way round.
    DEZORoredezRotateAspect RotateMatchAspec{};
};

/// The image's size, the box and the result are in the same unit.
ImageCorners FitImageToBox(double width, double height, const BoxF& box, const DEZORoredezImageAlign& alignment);

}  // namespace quorio::pdf
