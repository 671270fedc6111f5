// Brings a path within the range of coordinates that a fixed-point rasteriser can handle.
//
// What lies outside a box is pressed onto the box's border. That changes no winding number inside the box, so fills
// and clips come out the same; and when the box is wider than the surface by more than a pen's reach, so do strokes.

#pragma once

#include "platform/graphics/path.h"

namespace quorio::platform {

enum class PathUse { Area, Line };

/// The path must be finite.
Path CutToBox(const Path& path, const BoxF& box, PathUse use);

}  // namespace quorio::platform
