// Remembers the pixels of small outlines, because a page shows the same few glyphs thousands of times and copying a
// mask is many times faster than rasterising it.
//
// A mask is made for each outline, size and fraction of a pixel. Along the baseline glyphs are placed to a quarter or
// half of a pixel, which keeps their spacing even; an upright baseline is moved to a whole pixel, which keeps them
// sharp.
//
// A document's pages show the same glyphs too, so a renderer may hand one cache to the drawings of all its pages. A
// cache serves one drawing at a time.
//
// Documents show the same glyphs as well: a host that opens a file anew for each page meets the same embedded fonts
// each time, and documents made by one program embed the same fonts. So the masks themselves are kept once for the
// whole process, found by what decides their pixels: the outline at its size, its fill rule and its fraction of a
// pixel. Caches of every document and thread take them from there, and a mask is rasterised only for an outline that
// no drawing has met lately.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/path.h"

namespace quorio::platform {

/// An outline that never changes, and where it is to appear.
struct PlacedOutline {
    std::shared_ptr<const Path> Outline;
    Matrix ToDevice;
};

class GlyphCache {
public:
    GlyphCache() = default;
    /// A copy would find its recent glyphs in the original.
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// The columns of a row of a mask from its first pixel of ink to just after its last; empty for a row of none.
    struct InkedColumns {
        int Begin = 0;
        int End = 0;
    };

    struct PlacedMask {
        const TBitmap* Coverage;             ///< 8 bits a pixel; valid until the next `Find`, as are the rows
        std::span<const InkedColumns> Rows;  ///< one for each row of `Coverage`
        TPoint Corner;
    };

    /// Nothing for an outline that is too large, or too far away, to be worth a mask.
    std::optional<PlacedMask> Find(const PlacedOutline& glyph, FillRule rule);

    /// The pixels of an outline at one fraction of a pixel. Never changed once made, so threads may share it.
    struct Mask {
        TBitmap Coverage;
        std::vector<InkedColumns> Rows;
    };

private:
    /// The matrix has no translation. Holding the outline keeps its address from being reused. `Mixture` is the other
    /// fields mixed, worked out once for the table of recent glyphs and the map alike.
    struct Key {
        std::shared_ptr<const Path> Outline;
        Matrix Linear;
        FillRule Rule;
        uint64_t Mixture;

        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    /// One outline at one size.
    struct Glyph {
        Path Outline;
        TRect Bounds;   ///< around the outline at any fraction of a pixel
        TPoint Phases;  ///< how many positions a pixel has in each direction; 0 when no masks are kept
        std::vector<std::shared_ptr<const Mask>> Masks;
    };

    static Glyph Measure(const Key& key);
    /// Made or taken from the process's store; an empty one for an outline that touches no pixel.
    static std::shared_ptr<const Mask> MaskOf(const Glyph& glyph, FillRule rule, size_t phase, PointF fraction);
    Glyph& GlyphOf(const PlacedOutline& glyph, FillRule rule);
    void Forget();

    using Glyphs = std::unordered_map<Key, Glyph, KeyHash>;
    Glyphs FGlyphs;
    /// The glyphs asked for lately, by the mixture of their key. Most lookups end here, which spares them the map's
    /// search and copying the key's owner of the outline.
    std::array<Glyphs::value_type*, 1024> FRecent{};
    size_t FBytes = 0;
};

/// Paints `colour` through a mask onto the part `visible` of a 32-bit bitmap, which holds the rows from `firstRow` on
/// of the surface that the mask and `visible` are placed on. Pixels of the same rows just past the mask or outside
/// `visible` may be read and written back as they were, so nothing else may use the bitmap meanwhile.
void PaintMask(TBitmap& target, const TRect& visible, const GlyphCache::PlacedMask& mask, Argb colour,
               int firstRow = 0);

}  // namespace quorio::platform
