/*
 * Gathers a glyph's outline from an installed face: `GetCharacterGlyphs` finds the face and the
 * glyph, and `Append` turns each segment into part of a contour. Contours pile up over several
 * calls until `Clear`.
 */
#include "pdf/fonts/truetype/vector_converter.h"

#include "platform/fonts/installed_face.h"

namespace quorio::pdf {
namespace {

using platform::InstalledFace;
using platform::OutlineSegment;

PointF ToPoint(platform::OutlinePoint point) {
    return {point.X, point.Y};
}

// A Move must come first, since lines and curves extend the last contour and `back()` needs one.
void Append(TFontCurveCollection& contours, const OutlineSegment& segment) {
    const PointF end = ToPoint(segment.End);
    switch (segment.Type) {
        case OutlineSegment::Kind::Move: contours.push_back({end}); break;
        case OutlineSegment::Kind::Line: contours.back().Segments.emplace_back(TFontLine{end}); break;
        case OutlineSegment::Kind::Curve:
            contours.back().Segments.emplace_back(
                TFontSpline{ToPoint(segment.ControlA), ToPoint(segment.ControlB), end});
            break;
    }
}

}  // namespace

void TTTFToVectorConverter::GetCharacterGlyphs(int charCode, CodeKind kind) {
    const bool isCharacter = kind == CodeKind::Character;
    const InstalledFace* face =
        isCharacter ? InstalledFace::FindForCharacter(FFont, charCode) : InstalledFace::Find(FFont);
    if (!face) return;
    const int glyph = isCharacter ? face->GlyphIndex(charCode) : charCode;
    FCharWidth = face->GlyphWidth(glyph);
    // Glyph 0 stands for a missing character, so only its width is kept; asked for by index, it is
    // drawn.
    if (isCharacter && glyph == 0) return;
    for (const OutlineSegment& segment : face->GlyphOutline(glyph, FFont.Style)) Append(FCurveCollection, segment);
}

}  // namespace quorio::pdf
