#include "platform/graphics/clip.h"

#include "base/limits.h"

namespace quorio::platform {

Clip Clip::Intersected(const Path& path, FillRule rule) const {
    if (!path.IsFinite()) return *this;
    const TRect bounds = Intersection(Bounds, TouchedPixels(path.Bounds()));
    if (IsEmptyHalfOpen(bounds)) return {};

    // Every drawing pays for every path, so those beyond the limit clip only by their bounds.
    const size_t depth = Paths ? Paths->Depth + 1 : 1;
    if (path.AsRectangle() || depth > kMaxNestingDepth) return {bounds, Paths};
    return {bounds, std::make_shared<const ClipPath>(ClipPath{path, rule, Paths, depth})};
}

}  // namespace quorio::platform
