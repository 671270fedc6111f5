/*
 * Paints a page's annotations, one pass per call, so that a page needs both passes to be complete.
 * DrawPageAnnotations walks /Annots and gives the dictionaries to an AnnotationPainter, which
 * drops those that the pass, the flags or the settings rule out. Appearances and stamps run
 * through a ContentInterpreter whose matrix leads from their own space to the device, while link
 * borders go straight to the canvas. The painter holds references only, so the context, the page
 * and the matrix must outlive it.
 */
#include "pdf/render/annotations.h"

#include <algorithm>
#include <cmath>

#include "pdf/render/resource_cache.h"
#include "pdf/render/stamps.h"

namespace quorio::pdf {
namespace {

// Values of bits in /F. The standard counts bits from 1, so these are bits 2, 3 and 6.
constexpr int kHiddenFlag = 2;
constexpr int kPrintFlag = 4;
constexpr int kNoViewFlag = 32;

class AnnotationPainter {
public:
    AnnotationPainter(const RenderContext& context, const TPDFDictionary& page, const TPDFXForm& toDevice)
        : FContext(context), FObjects(context.Renderer.Objects), FPage(page), FToDevice(toDevice) {}

    // An /AP dictionary settles the matter even if nothing in it can be drawn: such a link gets no
    // border and such a stamp no built-in drawing.
    void Draw(const TPDFDictionary& annotation, AnnotationPass pass) const {
        const std::string subtype = FObjects.Name(&annotation, "Subtype");
        const auto rect = FObjects.Box(annotation.GetRaw("Rect"));
        // Both comparisons must agree: a highlight is drawn in the Highlights pass alone, anything
        // else in the other pass alone.
        if (!rect || (subtype == "Highlight") != (pass == AnnotationPass::Highlights) || !IsWanted(annotation)) return;

        if (const auto* appearances = FObjects.Get<TPDFDictionary>(&annotation, "AP")) {
            DrawAnnotationAppearance(NormalAppearance(annotation, *appearances), *rect);
        } else if (subtype == "Link") {
            DrawLinkBorder(annotation, *rect);
        } else if (subtype == "Stamp") {
            DrawStamp(FObjects.Name(&annotation, "Name"), *rect);
        }
    }

private:
    // /FT marks a form field, which follows a setting of its own; RenderFormFieldsOnly turns off
    // the rest.
    bool IsWanted(const TPDFDictionary& annotation) const {
        const TGDIPlusSettings& settings = FContext.Renderer.GDIPlusSettings;
        const bool isChosen = annotation.Has("FT") ? settings.RenderFormFields
                                                   : settings.RenderAnnotations && !settings.RenderFormFieldsOnly;
        const int flags = FObjects.Integer(&annotation, "F").value_or(0);
        if (!isChosen || (flags & kHiddenFlag)) return false;
        const bool isPrinting = FContext.Renderer.Destination == TPDFRenderDest::rdPrinter;
        // Print counts on paper only and NoView on other destinations only. Flags of 0 show on
        // screen but do not print, 4 does both, and 36 prints without showing.
        return isPrinting ? (flags & kPrintFlag) != 0 : (flags & kNoViewFlag) == 0;
    }

    /// The entry as it stands. Where there is one for each state, as in a check box, AS chooses.
    TPDFObject* NormalAppearance(const TPDFDictionary& annotation, const TPDFDictionary& appearances) const {
        const auto* states = FObjects.Get<TPDFDictionary>(&appearances, "N");
        if (!states) return appearances.GetRaw("N");
        const auto* state = FObjects.Get<TPDFName>(&annotation, "AS");
        // When AS is no name, what it holds is itself tried as the appearance.
        return state ? states->GetRaw(state->Name()) : annotation.GetRaw("AS");
    }

    // The bounds of the transformed BBox are stretched onto the rectangle, in both directions
    // independently, so the proportions may change.
    void DrawAnnotationAppearance(TPDFObject* appearance, const BoxF& rect) const {
        const auto* stream = FObjects.Get<TPDFStream>(appearance);
        const auto box = stream ? FObjects.Box(stream->Dictionary()->GetRaw("BBox")) : std::nullopt;
        if (!box) return;
        const TPDFXForm matrix = FObjects.Matrix(stream->Dictionary()->GetRaw("Matrix"));
        const auto toUnitSquare = platform::Inverse(platform::OntoBox(platform::TransformedBounds(*box, matrix)));
        // A box without width or height cannot be inverted, and nothing is drawn.
        if (!toUnitSquare) return;

        const ClipScope clip(FContext.Canvas, rect, FToDevice);
        // Applied from left to right: form space, unit square, rectangle, device. With a BBox of 0
        // 0 100 50, no Matrix and a Rect of 200 300 400 400, the point (50, 25) becomes (0.5, 0.5)
        // and then (300, 350) on the page.
        const TPDFGraphicsState state(matrix * *toUnitSquare * platform::OntoBox(rect) * FToDevice);
        auto* resources = As<TPDFDictionary>(FObjects.GetInheritedValue(&FPage, "Resources"));
        ContentInterpreter(FContext, state, resources).RunStream(appearance);
    }

    /// The clip cuts off the outer half of the line, so that it stays within the rectangle.
    void DrawLinkBorder(const TPDFDictionary& link, const BoxF& rect) const {
        const TPDFGraphicsState state = BorderStyleOf(link);
        // Width 0 means no border here, whereas a PDF stroke of width 0 is the thinnest line the
        // device can draw.
        if (state.LineWidth == 0) return;
        DEZORoredez& canvas = FContext.Canvas;
        const ClipScope clip(canvas, rect, FToDevice);
        state.ApplyStrokeState(canvas);
        canvas.BeginPath();
        AddRectangleToPath(canvas, {rect.Left, rect.Top}, {rect.Right, rect.Bottom}, FToDevice);
        canvas.StrokePath();
    }

    TPDFGraphicsState BorderStyleOf(const TPDFDictionary& link) const {
        TPDFGraphicsState state(FToDevice);
        if (auto* colour = FObjects.Get<TPDFArray>(&link, "C")) {
            state.Stroke.Color = DeviceColor(FContext.Cache.ColorManager, FObjects.Numbers(colour));
            if (colour->Count() == 0) state.LineWidth = 0;
        }
        TPDFObject* dashes = nullptr;
        // /BS takes precedence over /Border as a whole: with a /BS that lacks a width, the default
        // stays and /Border is not asked.
        if (const auto* style = FObjects.Get<TPDFDictionary>(&link, "BS")) {
            state.LineWidth = FObjects.Number(style->GetRaw("W")).value_or(state.LineWidth);
            dashes = style->GetRaw("D");
        } else if (const auto* border = FObjects.Get<TPDFArray>(&link, "Border")) {
            // The first two items are corner radii, which are not used. [0 0 2 [3 2]] gives a line
            // of width 2 with dashes of 3 and gaps of 2.
            state.LineWidth = FObjects.Number(border->GetItem(2)).value_or(state.LineWidth);
            dashes = border->GetItem(3);
            // A fourth item that is not an array turns the border off.
            if (dashes && !FObjects.Get<TPDFArray>(dashes)) state.LineWidth = 0;
        }
        // Dash lengths become whole numbers: 2.6 turns into 3.
        for (const double length : FObjects.Numbers(dashes)) state.DashArray.push_back(std::rint(length));
        return state;
    }

    /// As large as it fits, in the middle of the rectangle.
    void DrawStamp(std::string_view name, const BoxF& rect) const {
        // The smaller ratio wins: a rectangle twice as wide and three times as high as the drawing
        // gives a scale of 2, with space left above and below.
        const double scale = std::min(rect.Width() / kStampWidth, rect.Height() / kStampHeight);
        // The drawing's middle goes to the origin first, so that scaling keeps it there and the
        // last step can put it on the rectangle's middle.
        const TPDFXForm toPage = Translation(-kStampWidth / 2.0, -kStampHeight / 2.0) * Scaling(scale, scale) *
                                 Translation((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
        ContentInterpreter(FContext, TPDFGraphicsState(toPage * FToDevice), nullptr).RunText(GetStampAppearance(name));
    }

    const RenderContext& FContext;
    const ObjectReader& FObjects;
    const TPDFDictionary& FPage;
    const TPDFXForm& FToDevice;
};

}  // namespace

void DrawPageAnnotations(const RenderContext& context, const TPDFDictionary& page, const TPDFXForm& toDevice,
                         AnnotationPass pass) {
    const ObjectReader& objects = context.Renderer.Objects;
    const auto* annotations = objects.Get<TPDFArray>(&page, "Annots");
    if (!annotations) return;
    const AnnotationPainter painter(context, page, toDevice);
    // Array order is painting order, so later annotations cover earlier ones.
    for (TPDFObject* item : annotations->Items()) {
        // Only items that are indirect references are drawn.
        if (const auto* annotation = objects.Get<TPDFDictionary>(As<TPDFIndRef>(item))) painter.Draw(*annotation, pass);
    }
}

}  // namespace quorio::pdf
