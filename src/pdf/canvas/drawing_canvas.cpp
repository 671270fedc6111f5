// The canvas's state, and how it builds, paints and clips to paths.

#include "pdf/canvas/drawing_canvas.h"

#include <cmath>
#include <utility>

#include "base/numbers.h"

namespace quorio::pdf {
namespace {

using enum DEZORoredezModel;
using enum TPDFFillMode;
using platform::FillRule;

/// Two device widths of a pen that differ by less than this move each edge of a line by less than half a grey level.
constexpr double kRoundEnough = 1.0 / 256;

/// PDF numbers its three caps and its three joins as the pen does.
template <class Style>
Style StyleOf(int number) {
    return number == 1 || number == 2 ? static_cast<Style>(number) : Style{};
}

/// A plain line runs through the middle of the pixels that its points name.
void StrokeOnWholePixels(platform::Graphics& graphics, const platform::Path& path, double width, uint32_t color) {
    platform::Pen pen;
    pen.Width = std::max(RoundSaturated(width), 1);
    pen.Cap = platform::LineCap::Round;
    pen.Join = platform::LineJoin::Round;
    platform::Path centred;
    centred.Append(path, Translation(0.5, 0.5));
    graphics.StrokePath(centred, pen, platform::FromColorRef(color));
}

}  // namespace

uint8_t DEZORoredez::AlphaByte(double alpha) {
    return ClampToByte(RoundSaturated(alpha * platform::kOpaque));
}

platform::Argb DEZORoredez::Paint::Argb() const {
    return platform::FromColorRef(Color, AlphaByte(Alpha));
}

// A shading or a tiling pattern fades with the constant alpha of its side, as a plain colour does.
platform::Brush DEZORoredez::Paint::Brush() const {
    if (!Pattern) return Argb();
    platform::Brush brush = CreatePatternBrush(*Pattern, PatternToDevice);
    if (Alpha >= 1) return brush;
    if (auto* gradient = std::get_if<platform::Gradient>(&brush)) {
        for (platform::Argb& stop : gradient->Stops) {
            stop = platform::WithAlpha(stop, AlphaByte(Alpha * platform::AlphaOf(stop) / platform::kOpaque));
        }
    } else if (auto* texture = std::get_if<platform::Texture>(&brush)) {
        texture->Opacity = AlphaByte(Alpha);
    }
    return brush;
}

void DEZORoredez::SetFillColor(uint8_t red, uint8_t green, uint8_t blue) {
    SetFillColor(platform::ToColorRef(platform::MakeArgb(red, green, blue)));
}

void DEZORoredez::SetStrokeColor(uint8_t red, uint8_t green, uint8_t blue) {
    SetStrokeColor(platform::ToColorRef(platform::MakeArgb(red, green, blue)));
}

void DEZORoredez::SetFillPattern(const CanvasPattern* pattern, const TPDFXForm& toDevice) {
    FFill.Pattern = pattern;
    FFill.PatternToDevice = toDevice;
}

void DEZORoredez::SetStrokePattern(const CanvasPattern* pattern, const TPDFXForm& toDevice) {
    FStroke.Pattern = pattern;
    FStroke.PatternToDevice = toDevice;
}

void DEZORoredez::SetLineWidth(double width) {
    const bool enhance = IsIn(pmGDIPlus) && FSettings.EnhanceThinLines != 0 && width <= 1;
    FLineWidth = enhance ? FSettings.EnhanceThinLines : width;
}

void DEZORoredez::SetLineDash(std::span<const double> dashArray, double phase) {
    FLineDashArray.assign(dashArray.begin(), dashArray.end());
    FLineDashPhase = phase;
}

void DEZORoredez::SetFillMode(TPDFFillMode mode) {
    FFillMode = mode;
    if (mode != pfUnknown) FPath.Rule = mode == pfWinding ? FillRule::Winding : FillRule::Alternate;
}

PointF DEZORoredez::DevicePoint(double x, double y) const {
    return IsIn(pmGDI) ? PointF{std::rint(x), std::rint(y)} : PointF{x, y};
}

void DEZORoredez::BeginPath() {
    FPath.Begin();
    FPath.Rule = FFillMode == pfWinding ? FillRule::Winding : FillRule::Alternate;
    if (FHtml5) FHtml5->Call("beginPath");
}

void DEZORoredez::MoveTo(double newX, double newY) {
    FLastEnd = {newX, newY};
    if (FHtml5) return FHtml5->Call("moveTo", {newX, newY});
    FPath.Segments().MoveTo(DevicePoint(newX, newY));
}

void DEZORoredez::AddLineToPath(double endX, double endY) {
    FLastEnd = {endX, endY};
    if (FHtml5) return FHtml5->Call("lineTo", {endX, endY});
    FPath.Segments().LineTo(DevicePoint(endX, endY));
}

void DEZORoredez::AddBezierToPath(double ctAX, double ctAY, double ctBX, double ctBY, double endX, double endY) {
    FLastEnd = {endX, endY};
    if (FHtml5) return FHtml5->Call("bezierCurveTo", {ctAX, ctAY, ctBX, ctBY, endX, endY});
    FPath.Segments().CurveTo(DevicePoint(ctAX, ctAY), DevicePoint(ctBX, ctBY), DevicePoint(endX, endY));
}

// The cubic of the same shape runs two thirds of the way to the control point and back from it. Its points are found
// from the given ones and only then rounded, as any cubic's are.
void DEZORoredez::AddQBezierToPath(double qX, double qY, double endX, double endY) {
    const PointF start = std::exchange(FLastEnd, {endX, endY});
    if (FHtml5) return FHtml5->Call("quadraticCurveTo", {qX, qY, endX, endY});
    const auto twoThirds = [](double from, double to) { return from + (to - from) * 2 / 3; };
    FPath.Segments().CurveTo(DevicePoint(twoThirds(start.X, qX), twoThirds(start.Y, qY)),
                             DevicePoint(twoThirds(endX, qX), twoThirds(endY, qY)), DevicePoint(endX, endY));
}

void DEZORoredez::ClosePath() {
    if (FHtml5) return FHtml5->Call("closePath");
    FPath.Segments().Close();
}

void DEZORoredez::DrawShape(const TPDFGenericShape& shape, const TPDFXForm& matrix) {
    if ((IsIn(pmGDIPlus) || IsIn(pmCairo)) && shape.Outline()) {
        FPath.AddGlyph({shape.Outline(), matrix});
    } else {
        TPDFGenericCanvas::DrawShape(shape, matrix);
    }
}

std::optional<BoxF> DEZORoredez::GetPathBounds() {
    if (!IsIn(pmGDIPlus)) return std::nullopt;
    return FPath.Segments().Bounds().Widened(FLineWidth);
}

void DEZORoredez::FillPath() {
    Fill();
    EndPath();
}

void DEZORoredez::StrokePath() {
    Stroke();
    EndPath();
}

void DEZORoredez::StrokeAndFillPath() {
    // As segments, glyphs are filled exactly where they are stroked; cached ones would be moved to the pixel grid.
    FPath.Segments();
    Fill();
    Stroke();
    EndPath();
}

void DEZORoredez::NullPath() {
    if (IsIn(pmGDIPlus) && !FSettings.ProcessNullPath) FIsClippingPath = false;
    EndPath();
}

void DEZORoredez::DropPath() {
    FPath.End();
}

void DEZORoredez::ForEachCairoSurface(const std::function<void(platform::Graphics&)>& draw) {
    FLayers->Current().Blend = FBlendMode;
    draw(FLayers->Current());
    if (platform::Graphics* punch = FLayers->Punch()) {
        punch->SetClip(FLayers->Current().CurrentClip());
        draw(*punch);
    }
}

// A shading with a box paints only inside it, whatever is filled or stroked with it.
void DEZORoredez::WithinShadingBox(const Paint& paint, platform::Graphics& surface, const std::function<void()>& draw) {
    const auto box = paint.Pattern ? PatternBoxOutline(*paint.Pattern, paint.PatternToDevice) : std::nullopt;
    if (!box) return draw();
    const platform::Clip outer = surface.CurrentClip();
    surface.IntersectClip(*box, FillRule::Winding);
    draw();
    surface.SetClip(outer);
}

void DEZORoredez::Fill() {
    if (IsIn(pmGDIPlus)) {
        WithinShadingBox(FFill, *FGraphics, [&] {
            if (const auto glyphs = FPath.OnlyGlyphs(); !glyphs.empty()) {
                Api().GdipDrawDriverString(*FGraphics, glyphs, FPath.Rule, FFill.Brush());
            } else {
                Api().GdipFillPath(*FGraphics, FPath.Segments(), FPath.Rule, FFill.Brush());
            }
        });
    } else if (IsIn(pmCairo)) {
        ForEachCairoSurface([&](auto& surface) {
            WithinShadingBox(FFill, surface, [&] { surface.FillPath(FPath.Segments(), FPath.Rule, FFill.Brush()); });
        });
    } else if (IsIn(pmGDI)) {
        FGraphics->FillPath(FPath.Segments(), FillRule::Alternate, platform::FromColorRef(FFill.Color));
    } else if (FHtml5) {
        FHtml5->Paint("fill", FFill.Color);
    }
}

void DEZORoredez::Stroke() {
    if (IsIn(pmGDIPlus)) {
        Api().GdipDrawPath(*FGraphics, FPath.Segments(), MakePen(), FStroke.Argb());
    } else if (IsIn(pmCairo)) {
        ForEachCairoSurface([&](auto& surface) {
            WithinShadingBox(FStroke, surface,
                             [&] { surface.StrokePath(FPath.Segments(), MakePen(), FStroke.Brush()); });
        });
    } else if (IsIn(pmGDI)) {
        StrokeOnWholePixels(*FGraphics, FPath.Segments(), FLineWidth, FStroke.Color);
    } else if (FHtml5) {
        FHtml5->Paint("stroke", FStroke.Color);
    }
}

// The pen is round in user space, and so an ellipse on the device wherever the transform stretches one way more than
// another. Where its two widths differ by too little to change a grey level, the pen is drawn round, as wide as the
// transform stretches the x axis, and at least a pixel. No line is drawn thinner than a pixel: an ellipse thinner
// than that across is widened there to a pixel, and one thinner than that both ways is a round pen of a pixel. A
// dashed pen is not widened, since the ellipse measures its dashes in user space and a widened one would measure
// them longer; it is drawn round, as an even one.
platform::Pen DEZORoredez::MakePen() const {
    const platform::Stretches stretches = platform::StretchesOf(FCurrentXForm);
    const bool isThin = !(FLineWidth * stretches.Least >= 1);
    const bool isRound = FLineWidth * (stretches.Most - stretches.Least) < kRoundEnough ||
                         !platform::Inverse(FCurrentXForm) ||
                         (isThin && (!FLineDashArray.empty() || !(FLineWidth * stretches.Most >= 1)));
    const double scale = isRound ? std::hypot(FCurrentXForm.eM11, FCurrentXForm.eM12) : 1;
    platform::Pen pen;
    pen.Width = isRound ? std::max(1.0, FLineWidth * scale) : FLineWidth;
    pen.Cap = StyleOf<platform::LineCap>(FLineCapStyle);
    pen.Join = StyleOf<platform::LineJoin>(FLineJoinStyle);
    pen.MiterLimit = FMiterLimit;
    for (const double length : FLineDashArray) pen.Dashes.push_back(length * scale);
    pen.DashOffset = FLineDashPhase * scale;
    if (!isRound) pen.Shape = platform::StretchedToAtLeast(FCurrentXForm, 1 / FLineWidth);
    return pen;
}

void DEZORoredez::EndPath() {
    if (std::exchange(FIsClippingPath, false) && FPath.Exists()) {
        if (IsIn(pmGDIPlus)) Api().GdipSetClipPath(*FGraphics, FPath.Segments(), FPath.Rule);
        if (IsIn(pmCairo)) FLayers->Current().IntersectClip(FPath.Segments(), FPath.Rule);
    }
    FPath.End();
}

void DEZORoredez::SetClippingPath(TPDFFillMode fillMode) {
    SetFillMode(fillMode);
    FIsClippingPath = true;
}

void DEZORoredez::FillClippingPath() {
    if (IsIn(pmGDIPlus) || IsIn(pmCairo)) {
        FPath.Begin();
        FPath.Segments() = platform::Path::Rectangle(platform::ToBox(Graphics()->CurrentClip().Bounds));
    }
    FillPath();
}

ClipRegion DEZORoredez::GetCurrentClipRegion() const {
    ClipRegion region;
    if (IsIn(pmGDIPlus)) Api().GdipGetClip(*FGraphics, region);
    return region;
}

void DEZORoredez::SetClippingRegion(const ClipRegion& region) {
    if (IsIn(pmGDIPlus)) Api().GdipSetClipRegion(*FGraphics, region);
}

void DEZORoredez::DrawDirectString(const DirectFont& font, char16_t unicodeChar, const TPDFXForm& textMatrix) {
    if (!IsIn(pmGDIPlus)) return;
    const platform::PlacedOutline glyph{font(unicodeChar).Outline(), textMatrix};
    if (glyph.Outline) Api().GdipDrawDriverString(*FGraphics, {&glyph, 1}, FillRule::Winding, FFill.Argb());
}

}  // namespace quorio::pdf
