// Collects the outlines of glyphs of an installed face, as lines and cubic curves in thousandths of the em with y
// growing upwards. They serve to draw substitute glyphs and to write the glyph procedures of Type 3 fonts.

#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "pdf/canvas/xform.h"
#include "platform/fonts/font_request.h"

namespace quorio::pdf {

struct TFontLine {
    PointF EndPoint;
};

struct TFontSpline {
    PointF ControlA;
    PointF ControlB;
    PointF EndPoint;
};

/// Whoever draws a contour closes it after its last segment.
struct FontContour {
    PointF StartPoint;
    std::vector<std::variant<TFontLine, TFontSpline>> Segments;
};

using TFontCurveCollection = std::vector<FontContour>;

class TTTFToVectorConverter {
public:
    enum class CodeKind { Character, GlyphIndex };

    explicit TTTFToVectorConverter(platform::TFont font = {}) : FFont(std::move(font)) {}

    const platform::TFont& Font() const { return FFont; }
    void SetFont(platform::TFont font) { FFont = std::move(font); }

    /// Appends the contours of one glyph, and sets `CharWidth`. A character that the face lacks is taken from a face
    /// that has it; one that no face has only sets the width, and when no face can be read at all nothing changes.
    void GetCharacterGlyphs(int charCode, CodeKind kind = CodeKind::Character);

    const TFontCurveCollection& CurveCollection() const { return FCurveCollection; }
    void Clear() { FCurveCollection.clear(); }

    /// The advance of the glyph that was asked for last.
    int CharWidth() const { return FCharWidth; }

private:
    platform::TFont FFont;
    TFontCurveCollection FCurveCollection;
    int FCharWidth = 0;
};

}  // namespace quorio::pdf
