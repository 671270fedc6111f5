// The part of a surface that may be painted: a rectangle of whole pixels, narrowed by paths. Every drawing pays for
// every path, so beyond `kMaxNestingDepth` of them a path narrows only the rectangle, to its bounds.
//
// A clip is a small value. Its paths form a shared list that is linked towards the oldest, so saving and restoring a
// clip copies no path. Most clips on real pages are rectangles and have no paths at all, which lets glyphs and images
// be written straight into the pixels.

#pragma once

#include <memory>

#include "base/rect.h"
#include "platform/graphics/path.h"

namespace quorio::platform {

struct ClipPath {
    Path Outline;
    FillRule Rule = FillRule::Winding;
    std::shared_ptr<const ClipPath> Parent;
    size_t Depth = 1;  ///< the length of the list that starts here
};

struct Clip {
    TRect Bounds;  ///< half-open
    std::shared_ptr<const ClipPath> Paths;

    bool IsRectangle() const { return !Paths; }

    /// A rectangle keeps every pixel that it touches, so that clips which abut leave no seam.
    /// A path that is not finite clips nothing.
    Clip Intersected(const Path& path, FillRule rule) const;

    bool operator==(const Clip&) const = default;
};

}  // namespace quorio::platform
