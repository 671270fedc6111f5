// The path that a canvas is building.
//
// Glyphs are not copied into it point by point. It only notes which outline goes where, so that plain filled text can
// be painted from the glyph cache; they become segments when the path is stroked or clipped to. Their outlines are
// shared, not borrowed. Nothing here throws.

#pragma once

#include <vector>

#include "platform/graphics/glyph_cache.h"
#include "platform/graphics/path.h"

namespace quorio::pdf {

class CanvasPath {
public:
    platform::FillRule Rule = platform::FillRule::Alternate;

    /// Empties the path. One that has begun exists even while it is empty, and then clips everything away.
    void Begin();
    void End();
    bool Exists() const { return FBegun || !FSegments.IsEmpty() || !FGlyphs.empty(); }

    void AddGlyph(platform::PlacedOutline glyph) { FGlyphs.push_back(std::move(glyph)); }
    void Append(const CanvasPath& other);

    /// The glyphs, when the path holds nothing else.
    std::span<const platform::PlacedOutline> OnlyGlyphs() const;

    /// The whole path as segments, to be read or continued. The glyphs become segments for good. The path is this one's
    /// own, for as long as it lives.
    platform::Path& Segments();

private:
    platform::Path FSegments;
    std::vector<platform::PlacedOutline> FGlyphs;
    bool FBegun = false;
};

}  // namespace quorio::pdf
