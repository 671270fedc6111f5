/*
 * Holds a path in two forms, segments and placed glyphs, and turns glyphs into segments only when
 * segments are asked for.
 */
#include "pdf/canvas/canvas_path.h"

namespace quorio::pdf {

void CanvasPath::Begin() {
    End();
    FBegun = true;
}

void CanvasPath::End() {
    FSegments.Clear();
    FGlyphs.clear();
    FBegun = false;
}

void CanvasPath::Append(const CanvasPath& other) {
    // `Segments()` first converts this path's own glyphs, while those of `other` are still added
    // as glyphs below.
    if (!other.FSegments.IsEmpty()) Segments().Append(other.FSegments);
    FGlyphs.insert(FGlyphs.end(), other.FGlyphs.begin(), other.FGlyphs.end());
    FBegun = FBegun || other.FBegun;
}

std::span<const platform::PlacedOutline> CanvasPath::OnlyGlyphs() const {
    if (!FSegments.IsEmpty()) return {};
    return FGlyphs;
}

platform::Path& CanvasPath::Segments() {
    for (const auto& [outline, toDevice] : FGlyphs) FSegments.Append(*outline, toDevice);
    FGlyphs.clear();
    return FSegments;
}

}  // namespace quorio::pdf
