// One glyph of a TrueType font's "glyf" table.
//
// A simple glyph is a set of closed contours of points, each on the curve or a quadratic control
// point. A composite glyph is a list of other glyphs, each moved and scaled.

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorio::pdf {

/// A point in font units.
struct TPDFTTPoint {
    int X = 0;
    int Y = 0;
    bool onCurve = false;
};

/// One component of a composite glyph.
struct TPDFTTComposite {
    int flags = 0;
    int glyphIndex = 0;
    int argument1 = 0, argument2 = 0;
    double xscale = 1, yscale = 1, scale01 = 0, scale10 = 0;
    size_t indexOffset = 0;  ///< Where `glyphIndex` is stored, counted from the glyph's first byte.

    /// Whether the arguments are an x and a y offset; otherwise they are point numbers.
    bool HasOffset() const;
    /// Whether the whole glyph takes its origin from this component.
    bool LendsMetrics() const;
};

/// A glyph has points, or components, or (when it is blank) neither.
struct TPDFTTglyfTable {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::vector<uint16_t> endPtsOfContours;  ///< Indexes into `Points`; they never descend.
    std::vector<TPDFTTPoint> Points;
    std::vector<TPDFTTComposite> Composites;
};

/// Parses the bytes of one glyph. Contours that are damaged give a blank glyph; a list of
/// components is kept as far as it is whole.
TPDFTTglyfTable ReadGlyph(std::string_view data);

}  // namespace quorio::pdf
