/*
 * Draws a glyph as a path in thousandths of the em. BuildGlyphShape sets the starting matrix, and
 * ShapeBuilder walks the glyph and its components recursively, adding their contours to one shared
 * shape. All levels of the walk draw on the same allowance of work.
 */
#include "pdf/fonts/truetype/glyph_shape.h"

#include <optional>
#include <span>

#include "pdf/canvas/xform.h"

namespace quorio::pdf {
namespace {

// Stops a glyph that contains itself, directly or through others.
constexpr int kMaxComponentDepth = 16;

/// How much work one glyph may take with all its components, counted in points; enough for the largest simple glyph.
constexpr ptrdiff_t kMaxGlyphWork = 1 << 17;
// Charged for each glyph fetched, even a blank one, so at most 131072 / 64 = 2048 glyphs are
// visited.
constexpr ptrdiff_t kLookupWork = 64;

PointF Midpoint(PointF first, PointF second) {
    return platform::Between(first, second, 0.5);
}

TPDFXForm ComponentMatrix(const TPDFTTComposite& component) {
    // The left factor acts first, so the offset is not scaled by the component's own scale.
    const TPDFXForm scale{component.xscale, component.scale01, component.scale10, component.yscale, 0, 0};
    return component.HasOffset() ? scale * Translation(component.argument1, component.argument2) : scale;
}

/// The left side bearing says where a glyph begins, wherever its points lie. In most fonts the two agree.
int BearingShift(const TPDFTrueTypeParser& font, int glyphIndex) {
    const int lender = font.MetricsGlyph(glyphIndex);
    const auto metric = font.GetHorizontalMetric(lender);
    // A bearing of 50 with an xMin of 30 moves the glyph 20 units to the right.
    return metric ? metric->leftSideBearing - font.GetGlyphData(lender).xMin : 0;
}

class ShapeBuilder {
public:
    explicit ShapeBuilder(const TPDFTrueTypeParser& font) : FFont(font) {}

    void AddGlyph(int glyphIndex, const TPDFXForm& matrix, int depth) {
        if (depth > kMaxComponentDepth || FWorkLeft <= 0) return;
        const TPDFTTglyfTable glyph = FFont.GetGlyphData(glyphIndex);
        FWorkLeft -= kLookupWork + std::ssize(glyph.Points) + std::ssize(glyph.Composites);
        BuildSimpleGlyphOutline(glyph, matrix);
        for (const TPDFTTComposite& component : glyph.Composites) {
            AddGlyph(component.glyphIndex, ComponentMatrix(component) * matrix, depth + 1);
        }
    }

    TPDFGenericShape TakeShape() { return std::move(FShape); }

private:
    void BuildSimpleGlyphOutline(const TPDFTTglyfTable& glyph, const TPDFXForm& matrix) {
        size_t first = 0;
        for (const size_t last : glyph.endPtsOfContours) {
            // Ends may repeat: after 3, 3, 7 the second contour is empty and is skipped, and the
            // third takes points 4 to 7. AddContour relies on having at least one point.
            if (first <= last) AddContour(std::span(glyph.Points).subspan(first, last + 1 - first), matrix);
            first = last + 1;
        }
    }

    void AddContour(std::span<const TPDFTTPoint> points, const TPDFXForm& matrix) {
        const auto place = [&](const TPDFTTPoint& point) {
            return PointF{static_cast<double>(point.X), static_cast<double>(point.Y)} * matrix;
        };
        // The path must start on the curve. If neither end point lies on it, the start is the
        // point implied midway between them.
        PointF start = Midpoint(place(points.front()), place(points.back()));
        if (points.front().onCurve) {
            start = place(points.front());
            points = points.subspan(1);
        } else if (points.back().onCurve) {
            start = place(points.back());
            points = points.first(points.size() - 1);
        }

        FShape.MoveTo(start.X, start.Y);
        std::optional<PointF> control;
        for (const TPDFTTPoint& stored : points) {
            const PointF point = place(stored);
            if (control) {
                // Two control points in a row imply a curve point halfway: on (0,0), off (0,10),
                // off (10,10) gives a curve to (5,10), and then one back to (0,0).
                AddCurve(*control, stored.onCurve ? point : Midpoint(*control, point));
            } else if (stored.onCurve) {
                FShape.AddLineToPath(point.X, point.Y);
            }
            control = stored.onCurve ? std::nullopt : std::optional(point);
        }
        if (control) AddCurve(*control, start);
        FShape.ClosePath();
    }

    void AddCurve(PointF control, PointF end) { FShape.AddQBezierToPath(control.X, control.Y, end.X, end.Y); }

    const TPDFTrueTypeParser& FFont;
    TPDFGenericShape FShape;
    ptrdiff_t FWorkLeft = kMaxGlyphWork;
};

}  // namespace

TPDFGenericShape BuildGlyphShape(const TPDFTrueTypeParser& font, int glyphIndex) {
    const double scale = double{kThousandthsPerEm} / font.GetHeadTable().unitsPerEm;
    ShapeBuilder builder(font);
    // The shift is in font units, so it comes before the scaling.
    builder.AddGlyph(glyphIndex, Translation(BearingShift(font, glyphIndex), 0) * Scaling(scale, scale), 0);
    return builder.TakeShape();
}

}  // namespace quorio::pdf
